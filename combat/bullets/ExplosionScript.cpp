/*
 * Carries one blast from setup to damage. Initialize stores the values and shows the marker,
 * EnableAnimation sets off its count-down, and Explode deals the damage and then forgets the
 * owner, so each blast needs its own Initialize before Explode.
 */
#include "combat/bullets/ExplosionScript.h"

#include "combat/cars/NewCarClass.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"

void ExplosionScript::WakeStep() {
    if (engine::SceneObject* particles = explosionParticles.Get()) {
        particles->SetActive(false);
    }
}

void ExplosionScript::Initialize(float damage, float radius, NewCarClass* explosionOwner) {
    Damage = damage;
    Radius = radius;
    ExplosionOwner = explosionOwner;
    // The scale is the radius itself, while Explode reaches further: radius 4 gives a scale of 4
    // and hurts cars within 1.5 * 4 = 6 units.
    Owner().SetLocalScale(engine::Vec3{radius});
    // Switched on last, so that the object starts with this blast's values and not an earlier
    // one's.
    Owner().SetActive(true);
}

void ExplosionScript::EnableAnimation() {
    if (engine::Animator* marker = markerAnimation.Get()) {
        marker->SetBool("Explode", true);
    }
}

void ExplosionScript::Explode() {
    if (IGameManager::Instance() == nullptr) {
        return;
    }
    const engine::Vec3 position = Owner().Position();
    PoolingManager* pools = PoolingManager::OfMatch();
    if (pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudio(AudioType::Explosion1, position);
        }
    }
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapSphere(position, kReach * Radius, playerLayer)) {
        // The component is looked up on the collider's own object, so a collider without a
        // NewCarClass beside it is passed over.
        NewCarClass* car = collider->Owner().GetComponent<NewCarClass>();
        if (car == nullptr) {
            continue;
        }
        // Without an owner the car isn't hurt, and each one found logs an error.
        if (NewCarClass* owner = ExplosionOwner.Get()) {
            car->ChangeHealth(-Damage, DamageType::explosions, owner, false);
        } else {
            engine::Log::Error("explosion script does not have an owner", this);
        }
    }
    ExplosionOwner.Reset();
}

void ExplosionScript::Describe(engine::TypeBuilder<ExplosionScript>& type) {
    type.Field("markerAnimation", &ExplosionScript::markerAnimation, engine::Required)
        .Field("explosionParticles", &ExplosionScript::explosionParticles)
        .Field("playerLayer", &ExplosionScript::playerLayer)
        .Operation("Explode", &ExplosionScript::Explode)
        .Operation("EnableAnimation", &ExplosionScript::EnableAnimation);
}
