/*
 * Drops pooled boxes over a moving target and deals their blast damage. RequestExplosion takes a
 * box from the pool and passes it to Initialize, which stores the values of this drop and switches
 * the object on. FrameStep then moves it until StopFollowing is set, and Explode reads the stored
 * radius, damage and owner, so Initialize has to come first.
 */
#include "enemies/throwables/FallingBoxScript.h"

#include "combat/cars/NewCarClass.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"

void FallingBoxScript::Initialize(float damage, float radius, engine::SceneObject& target,
                                  NewCarClass* owner) {
    Radius = radius;
    Damage = damage;
    Target = target;
    BoxOwner = owner;
    // A reused box still has this flag set from its last drop and would hang still if it were not
    // cleared.
    StopFollowing = false;
    const engine::Vec3 over = target.Position();
    Owner().SetPosition({over.x, Owner().Position().y, over.z});
    if (engine::SceneObject* marker = VFXTransform.Get()) {
        marker->SetLocalScale(engine::Vec3{kMarkerScale * Radius});
    }
    Owner().SetActive(true);
}

void FallingBoxScript::FrameStep() {
    const engine::SceneObject* target = Target.Get();
    if (target == nullptr || StopFollowing) {
        return;
    }
    const engine::Vec3 here = Owner().Position();
    const engine::Vec3 over{target->Position().x, here.y, target->Position().z};
    // With a rate of 3, a frame of 0.02 s closes 6% of the gap. A frame longer than a third of a
    // second is clamped to the whole gap, so the box does not overshoot.
    Owner().SetPosition(engine::Lerp(here, over, engine::Clamp01(engine::Time::DeltaTime() * kFollowRate)));
}

void FallingBoxScript::Explode() {
    if (IGameManager::Instance() == nullptr) {
        return;
    }
    const engine::Vec3 position = Owner().Position();
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayPitchedAudio(AudioType::Explosion1, position);
    }
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapSphere(position, Radius, playerLayer)) {
        NewCarClass* car = collider->Owner().GetComponent<NewCarClass>();
        if (car == nullptr) {
            continue;
        }
        // The owner is resolved again for each car found. Without one, that car takes no damage
        // and an error is logged instead.
        if (NewCarClass* owner = BoxOwner.Get()) {
            car->ChangeHealth(-Damage, DamageType::explosions, owner, false);
        } else {
            engine::Log::Error("Falling box does not have an owner", this);
        }
    }
}

void FallingBoxScript::Describe(engine::TypeBuilder<FallingBoxScript>& type) {
    type.Field("VFXTransform", &FallingBoxScript::VFXTransform)
        .Field("playerLayer", &FallingBoxScript::playerLayer)
        .Operation("StopFollowingFunc", &FallingBoxScript::StopFollowingFunc)
        .Operation("Explode", &FallingBoxScript::Explode);
}

void FallingBoxPoolerScript::WakeStep() {
    Hazards::MakeInAdvance(FallingBoxPooler, FallingBoxPrefab, Owner());
}

FallingBoxScript* FallingBoxPoolerScript::RequestExplosion(float damage, float radius,
                                                           engine::SceneObject& target, NewCarClass* owner) {
    // The pool is empty until WakeStep has run, and a request before that returns null.
    FallingBoxScript* box = FallingBoxPooler ? FallingBoxPooler->GetObject() : nullptr;
    if (box != nullptr) {
        box->Initialize(damage, radius, target, owner);
    }
    return box;
}

void FallingBoxPoolerScript::Describe(engine::TypeBuilder<FallingBoxPoolerScript>& type) {
    type.Field("FallingBoxPrefab", &FallingBoxPoolerScript::FallingBoxPrefab, engine::Required);
}
