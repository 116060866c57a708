#pragma once
// Two small scene helpers: ThrowPlayer flings its own body upward each time it is switched on, and
// TeleportScript moves a collider of the "Player" layer that enters its trigger to a target point.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ThrowPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ThrowPlayer>& type);

    // Of the throw: along the object's own up, and along the world's.
    static constexpr float kOwnUpSpeed = 100.0f;
    static constexpr float kWorldUpSpeed = 10.0f;

    void EnableStep() override;
};

class TeleportScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TeleportScript>& type);

    engine::Ref<engine::SceneObject> target;

    void TriggerEnterStep(engine::Collider& other) override;
};
