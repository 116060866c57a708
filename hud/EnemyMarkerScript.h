#pragma once
// One off-screen marker: an arrow and a skull at the border of the screen that point toward a car
// out of sight. The interface root places it; its animator's "Disable" hides it.

#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "interfaces/hud/IEnemyMarkerScript.h"

class EnemyMarkerScript : public IEnemyMarkerScript {
public:
    static void Describe(engine::TypeBuilder<EnemyMarkerScript>& type);

    engine::Ref<engine::Animator> animator;              // bool "Disable": true hides the marker
    engine::Ref<engine::RectTransform> rotatableImage;   // the arrow, turned toward the marker's direction
    engine::Ref<engine::RectTransform> markerTransform;  // the rect that is placed
    engine::Ref<engine::Image> ArrowImage;
    // Handed out to a car. Never cleared, so each marker serves one car a match.
    bool InUse = false;

    void ChangeDisableParamaterValue(bool val) override;
    // Does nothing; there for an animation event to call.
    void NotInUse() {}
};
