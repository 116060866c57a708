#pragma once
// The bridge of a stage's last map: it opens the first time the user's car is on its trigger once the
// boss fight has begun, and lets the car through.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

class BridgeOpeningScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BridgeOpeningScript>& type);

    engine::Ref<engine::Animator> BridgeAnimator;  // opens on "Opening"
    bool Open = false;
    engine::Ref<engine::Collider> Collider;  // switched off once open

    // Also on a map without wave rules, where it never opens.
    void TriggerStayStep(engine::Collider& other) override;
};
