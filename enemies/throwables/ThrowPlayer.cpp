/*
 * Sets a launch velocity on enabling and moves entering "Player" objects to a destination, both
 * doing nothing when the body or destination is absent.
 */
#include "enemies/throwables/ThrowPlayer.h"

#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

void ThrowPlayer::EnableStep() {
    if (engine::RigidBody* body = GetComponent<engine::RigidBody>()) {
        // The velocity is replaced, not added to: an upright object gets 110 upward, one lying on
        // its side 100 sideways and 10 upward.
        body->SetVelocity(Owner().Up() * kOwnUpSpeed + engine::axis::Up * kWorldUpSpeed);
    }
}

void ThrowPlayer::Describe(engine::TypeBuilder<ThrowPlayer>& /*type*/) {}

void TeleportScript::TriggerEnterStep(engine::Collider& other) {
    const engine::SceneObject* destination = target.Get();
    if (destination != nullptr && Hazards::OnLayer(other.Owner(), "Player")) {
        other.Owner().SetPosition(destination->Position());
    }
}

void TeleportScript::Describe(engine::TypeBuilder<TeleportScript>& type) {
    type.Field("target", &TeleportScript::target, engine::Required);
}
