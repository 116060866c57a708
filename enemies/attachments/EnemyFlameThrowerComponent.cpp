/*
 * Makes a flame thrower gun on an enemy, runs its timed attack and turns particle hits into
 * burning. The component builds the gun once, then checks each frame whether an attack may begin
 * and leaves the timing to a sequence. The enemy's attacking flag is the shared lock: the sequence
 * sets off under it, and both its end and the enemy's end of action release it. A particle hit
 * finds its way back from the collider through the gun and the component to the enemy whose damage
 * it deals.
 */
#include "enemies/attachments/EnemyFlameThrowerComponent.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

// Order matters: the gun must exist before its meshes can be outlined and its cone hidden. If the
// template yields no gun, flameThrowerScript stays empty, the end-of-action event is not joined
// and FrameStep returns at once.
void EnemyFlameThrowerComponent::StartStep() {
    ownerScript = GetComponent<BaseEnemyClass>();
    engine::SceneObject* location = gunLocation.Get();
    engine::SceneObject* gunObject = location != nullptr
                                         ? engine::Instantiate(flamethrowerPrefab, location->Position(),
                                                               engine::IdentityRotation(), location)
                                         : nullptr;
    FlameThrowerGun* gun = gunObject != nullptr ? gunObject->GetComponent<FlameThrowerGun>() : nullptr;
    if (gun == nullptr) {
        engine::Log::Error("The flame thrower's template has no FlameThrowerGun on its root", this);
        return;
    }
    flameThrowerScript = gun;
    gun->GunOwner = this;
    gunObject->SetLocalRotation(engine::IdentityRotation());
    location->SetLocalRotation(engine::IdentityRotation());
    gunDefaultPosition = location->LocalPosition();
    // The first attack also waits a full cooldown, counted from here.
    attackTimer = engine::Time::GameTime() + attackCooldown;
    BaseEnemyClass* owner = ownerScript.Get();
    if (engine::Outline* outline = owner != nullptr ? owner->VehicleOutline.Get() : nullptr) {
        for (const engine::Ref<engine::Renderer>& mesh : gun->FlamethrowerMeshes) {
            if (mesh) {
                outline->AddTarget(*mesh);
            }
        }
    }
    ShowCone(false);
    if (owner != nullptr) {
        owner->callOnEndAction.Add(this, &EnemyFlameThrowerComponent::EndAction);
    }
}

// Switches the cone's parent rather than the cone, so anything else under that holder appears and
// vanishes with it. Does nothing without a gun, cone or parent.
void EnemyFlameThrowerComponent::ShowCone(bool shown) {
    const FlameThrowerGun* gun = flameThrowerScript.Get();
    engine::Image* cone = gun != nullptr ? gun->anticipationCone.Get() : nullptr;
    if (engine::SceneObject* holder = cone != nullptr ? cone->Owner().Parent() : nullptr) {
        holder->SetActive(shown);
    }
}

void EnemyFlameThrowerComponent::FrameStep() {
    BaseEnemyClass* owner = ownerScript.Get();
    FlameThrowerGun* gun = flameThrowerScript.Get();
    if (owner == nullptr || gun == nullptr) {
        return;
    }
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = owner->vehicleBehaviour.Get();
    const engine::RigidBody* sphere = vehicle != nullptr ? vehicle->physicsSphere.Get() : nullptr;
    // The gun's body is given the velocity of the car's physics sphere each frame, and the mount
    // is then set back to its recorded local position, so neither drifts from the car.
    if (engine::RigidBody* body = gun->GunRBody.Get(); body != nullptr && sphere != nullptr) {
        body->SetVelocity(sphere->Velocity());
    }
    if (engine::SceneObject* location = gunLocation.Get()) {
        location->SetLocalPosition(gunDefaultPosition);
    }
    const BaseEnemyAI* ai = owner->AIBehaviour.Get();
    // The flag may be held by another attack of the same enemy, so it is tested apart from this
    // component's own routine. It is set before the sequence starts, which keeps a second attack
    // from starting next frame.
    if (!owner->attacking && !anticipationRoutine.Running() && engine::Time::GameTime() > attackTimer &&
        ai != nullptr && ai->inVicinity) {
        owner->attacking = true;
        anticipationRoutine = StartSequence(Attack());
    }
    // Repeated in each frame without an attack, so a spray cannot outlast the flag, whoever
    // cleared it. ControlFlameThrower must therefore bear being switched off again and again.
    if (!owner->attacking) {
        gun->ControlFlameThrower(false);
    }
}

// Started by FrameStep only, which has checked the gun. With an anticipation of 1 s the spray
// begins after about 1.25 s and ends after about 3.25 s; waits end on frames, so the times are not
// exact.
engine::Sequence EnemyFlameThrowerComponent::Attack() {
    FlameThrowerGun* gun = flameThrowerScript.Get();
    engine::Image* cone = gun->anticipationCone.Get();
    if (cone != nullptr) {
        cone->SetFillAmount(0.0f);
    }
    ShowCone(true);
    // An anticipation of zero skips the loop, and the cone stays empty through the pause.
    for (float timer = anticipationAmount; timer > 0.0f;) {
        co_await engine::NextFrame();
        timer -= engine::Time::DeltaTime();
        if (cone != nullptr && anticipationAmount > 0.0f) {
            // The filled share is the time gone by: with 2 s in all and 0.5 s left, (2 - 0.5) / 2
            // = 0.75. The last frame can push the timer below zero, and the clamp then holds the
            // fill at exactly 1.
            cone->SetFillAmount((anticipationAmount - engine::Clamp(timer, 0.0f, anticipationAmount)) /
                                anticipationAmount);
        }
    }
    co_await engine::WaitSeconds(kPauseSeconds);
    ShowCone(false);
    gun->ControlFlameThrower(true);
    co_await engine::WaitSeconds(kSpraySeconds);
    gun->ControlFlameThrower(false);
    // The cooldown runs from the end of the spray, so the anticipation, pause and spray come on
    // top of it.
    attackTimer = engine::Time::GameTime() + attackCooldown;
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
    anticipationRoutine.Reset();
}

// The sequence is stopped first; left running, it could resume after its wait and turn the spray
// on again. The cooldown is not touched here.
void EnemyFlameThrowerComponent::EndAction() {
    StopSequence(anticipationRoutine);
    anticipationRoutine.Reset();
    ShowCone(false);
    if (FlameThrowerGun* gun = flameThrowerScript.Get()) {
        gun->ControlFlameThrower(false);
    }
    if (BaseEnemyClass* owner = ownerScript.Get()) {
        owner->attacking = false;
    }
}

void EnemyFlameThrowerComponent::Describe(engine::TypeBuilder<EnemyFlameThrowerComponent>& type) {
    type.Field("flamethrowerPrefab", &EnemyFlameThrowerComponent::flamethrowerPrefab, engine::Required)
        .Field("gunLocation", &EnemyFlameThrowerComponent::gunLocation, engine::Required)
        .Field("attackCooldown", &EnemyFlameThrowerComponent::attackCooldown)
        .Field("anticipationAmount", &EnemyFlameThrowerComponent::anticipationAmount);
}

// The rates must be read before the switch-off at the end, which overwrites them with zero. An
// empty slot records 0 so that both lists keep the same indices.
void FlameThrowerGun::StartStep() {
    defaultEmissionRate.clear();
    for (const engine::Ref<engine::ParticleSystem>& particles : flamethrowerParticles) {
        defaultEmissionRate.push_back(particles ? particles->rateOverTime : 0.0f);
    }
    if (engine::SceneObject* holder = coneHolder.Get()) {
        const engine::Vec3 local = holder->LocalPosition();
        holder->SetLocalPosition({local.x, kConeHeight - holder->Position().y, local.z});
    }
    ControlFlameThrower(false);
}

// Works through the emission rate instead of stopping the systems, so particles already in the air
// live out their time. The sound object is remembered when the loop starts because switching off
// needs the same one. Before StartStep has recorded the rates, even switching on gives 0.
void FlameThrowerGun::ControlFlameThrower(bool val) {
    if (val) {
        if (AudioObjectScript* sound = Hazards::MatchSound()) {
            sound->PlayLoopingAudioTargeted(AudioType::Flamethrower, Owner());
            loopedAudio = sound;
        }
    } else {
        Hazards::StopLoop(loopedAudio);
    }
    for (std::size_t i = 0; i < flamethrowerParticles.size(); ++i) {
        if (engine::ParticleSystem* particles = flamethrowerParticles[i].Get()) {
            particles->rateOverTime = val && i < defaultEmissionRate.size() ? defaultEmissionRate[i] : 0.0f;
        }
    }
}

void FlameThrowerGun::Describe(engine::TypeBuilder<FlameThrowerGun>& type) {
    type.Field("flamethrowerParticles", &FlameThrowerGun::flamethrowerParticles, engine::NonZero)
        .Field("anticipationCone", &FlameThrowerGun::anticipationCone, engine::Required)
        .Field("coneHolder", &FlameThrowerGun::coneHolder)
        .Field("GunRBody", &FlameThrowerGun::GunRBody)
        .Field("FlamethrowerMeshes", &FlameThrowerGun::FlamethrowerMeshes);
}

// Any broken link between collider, gun, component and enemy makes the hit do nothing, so
// particles that outlive their enemy burn nobody. The object hit must itself carry the player's
// car component and be on the Player layer.
void FlameThrowerColliderScript::ParticleCollisionStep(engine::SceneObject& other) {
    NewPlayerCar* car = other.GetComponent<NewPlayerCar>();
    const FlameThrowerGun* gun = ColliderOwner.Get();
    const EnemyFlameThrowerComponent* thrower = gun != nullptr ? gun->GunOwner.Get() : nullptr;
    BaseEnemyClass* owner = thrower != nullptr ? thrower->ownerScript.Get() : nullptr;
    if (car == nullptr || owner == nullptr || !Hazards::OnLayer(other, "Player")) {
        return;
    }
    car->ApplyStatusEffect(StatusNames::Burning, 0.1f, owner->GetDamage(15.0f), owner);
}

void FlameThrowerColliderScript::Describe(engine::TypeBuilder<FlameThrowerColliderScript>& type) {
    type.Field("ColliderOwner", &FlameThrowerColliderScript::ColliderOwner, engine::Required);
}
