/*
 * Carries a bullet from launch to its return to the pool. Launch sets the heading, and
 * InitializeBullet builds the flight numbers from it, so the two run in that order. Each physics
 * step of the straight bullet first checks that it is still live, then either hands the flight to
 * an initialised movement component or flies itself. Contacts arrive in TriggerEnterStep, which
 * deals the damage and lets the power-ups decide whether the bullet goes on. The flag ded ties the
 * paths together: both Kill methods set it, contacts and physics steps test it, and
 * InitializeBullet clears it.
 */
#include "combat/bullets/BaseBulletScript.h"

#include <cstddef>

#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/PlayerBulletBehaviour.h"
#include "combat/cars/NewCarClass.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

void BaseBulletScript::MakeBulletID() {
    BulletID = std::string(engine::EnumName(BulletType)) + std::string(engine::EnumName(OwnerType));
}

// The id is kept because PlaceHitEffect asks the pools by id, not by prefab. A template without an
// effect leaves it empty and registers no pool. Outside a match there are no pools, and the
// registration is skipped without an error.
void BaseBulletScript::WakeStep() {
    HitVFXID = VFXScript::IdOf(hiteffectPrefab);
    if (HitVFXID.empty()) {
        engine::Log::Error("Bullet's vfx does not have have a vfxScript", this);
        return;
    }
    if (PoolingManager* pools = PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(hiteffectPrefab);
    }
}

void BaseBulletScript::Launch(const engine::Vec3& position, const engine::Vec3& direction) {
    engine::SceneObject& object = Owner();
    object.SetPosition(position);
    object.SetActive(true);
    object.SetForward(direction);
}

void BaseBulletScript::InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity,
                                        float lifeTime, NewCarClass* owner) {
    damage = bulletDamage;
    baseDamage = bulletDamage;
    ded = false;
    speed = bulletSpeed;
    // Uses the forward that Launch has just set. With the car moving at 10 along the forward and a
    // bullet speed of 20, the bullet keeps a velocity of 30, while speed itself stays 20.
    speedVector = velocity + Owner().Forward() * bulletSpeed;
    movementMagnitudeSquared = engine::SqrMagnitude(velocity) + bulletSpeed * bulletSpeed;
    lifeTimeValue = lifeTime;
    lifeTimeTimer = lifeTime;
    bulletOwner = owner;
    // Has to come last: the boomerang's version overwrites the speed and life set above but relies
    // on speedVector still holding the weapon's speed.
    if (BulletMovementBehaviour* movement = MovementBehaviour.Get()) {
        movement->InitializeBehaviour();
    }
}

void BaseBulletScript::TriggerEnterStep(engine::Collider& other) {
    // A spent bullet can still report a contact. Stopping here keeps it from dealing damage twice.
    if (ded) {
        Owner().SetActive(false);
        return;
    }
    engine::SceneObject& hit = other.Owner();
    NewCarClass* owner = bulletOwner.Get();
    if (owner != nullptr && &hit == &owner->Owner()) {
        return;
    }
    // Tested before the owner's target mask, so an obstacle ends the bullet even when the mask
    // leaves that layer out or the owner is gone.
    if (engine::Engine::Get().Layers().LayerToName(hit.Layer()) == kObstacleLayer) {
        // Placed before the bullet is switched off, because DisableStep zeroes the targetPosition
        // that the effect is placed at.
        PlaceHitEffect(false);
        if (engine::RigidBody* body = rBody.Get()) {
            body->SetVelocity(engine::Vec3{0.0f});
        }
        KillBecauseOfObstacle();
        return;
    }
    // The shift moves the bit of the hit layer down to the lowest place. For layer 9 and a mask of
    // 512, 512 >> 9 is 1, so the car is a target.
    if (owner == nullptr || (owner->TargetLayer >> hit.Layer() & 1u) == 0) {
        return;
    }
    NewCarClass* car = hit.GetComponent<NewCarClass>();
    if (car == nullptr) {
        return;
    }
    // The damage goes first because power-ups read its outcome: BombEffect looks at the health
    // left. Lowering damage in a power-up's move therefore affects the next hit, not this one.
    car->ChangeHealth(-damage, DamageType::Bullet, owner, false);
    if (!collectedPowerups.empty()) {
        ActivateAllPowerUps(*car);
    } else {
        NormalHit(*car);
    }
}

void BaseBulletScript::NormalHit(NewCarClass& /*other*/) {
    if (engine::RigidBody* body = rBody.Get()) {
        body->SetVelocity(engine::Vec3{0.0f});
    }
    PlaceHitEffect(true);
    KillBecauseOfObstacle();
}

void BaseBulletScript::PlaceHitEffect(bool reportMissing) {
    PoolingManager* pools = PoolingManager::OfMatch();
    if (pools == nullptr) {
        return;
    }
    VFXScript* effect = pools->RequestVFX(HitVFXID);
    if (effect == nullptr) {
        if (reportMissing) {
            engine::Log::Error("the requested VFX was returned as null", this);
        }
        return;
    }
    const bool noPoint = targetPosition == engine::Vec3{0.0f};
    effect->Owner().SetPosition(noPoint ? Owner().Position() : targetPosition);
}

// The length of `direction` doesn't matter: (0, 0, 5) at speed 20 gives (0, 0, 20). The share of
// the car's velocity added at launch is dropped.
void BaseBulletScript::Redirect(const engine::Vec3& direction) {
    speedVector = engine::Normalize(direction) * speed;
    Owner().SetForward(speedVector);
    if (engine::RigidBody* body = rBody.Get()) {
        body->SetVelocity(speedVector);
    }
}

void BaseBulletScript::InitializePowerups() {
    for (std::size_t i = 0; i < collectedPowerups.size(); ++i) {
        if (PlayerBulletBehaviour* powerup = collectedPowerups[i].Get()) {
            powerup->InitializeBehaviour();
        }
    }
}

void BaseBulletScript::AddBulletPowerup(PlayerBulletBehaviour& behaviourScript) {
    collectedPowerups.emplace_back(behaviourScript);
    behaviourScript.InitializeBehaviour();
}

// Entries whose component is gone are skipped. The loop goes by index and reads the size afresh
// each time, so it stays valid if a power-up appends to the list during its call.
void BaseBulletScript::ActivateAllPowerUps(NewCarClass& target) {
    for (std::size_t i = 0; i < collectedPowerups.size(); ++i) {
        if (PlayerBulletBehaviour* powerup = collectedPowerups[i].Get()) {
            powerup->EnemyHit(target);
        }
    }
    ChooseMovementBehaviour(target);
}

void BaseBulletScript::ChooseMovementBehaviour(NewCarClass& target) {
    PlayerBulletBehaviour* chosen = nullptr;
    for (const engine::Ref<PlayerBulletBehaviour>& entry : collectedPowerups) {
        PlayerBulletBehaviour* powerup = entry.Get();
        // The strict comparison keeps the earlier of equals: priorities 1, 3, 3 choose the second
        // entry.
        if (powerup != nullptr && (chosen == nullptr || powerup->priority > chosen->priority)) {
            chosen = powerup;
        }
    }
    if (chosen != nullptr) {
        chosen->MovementBehaviour(target);
    } else {
        NormalHit(target);
    }
}

// Leaves ded as it is, since InitializeBullet clears it at the next launch. Listeners of
// CallOnDisable are told last and find the motion already cleared.
void BaseBulletScript::DisableStep() {
    targetPosition = engine::Vec3{0.0f};
    speedVector = engine::Vec3{0.0f};
    Owner().SetRotation(engine::IdentityRotation());
    CallOnDisable.Raise();
}

void BaseBulletScript::KillBecauseOfTimeOut() {
    // Set before the switch-off, so that whatever runs because of it already sees a spent bullet.
    ded = true;
    Owner().SetActive(false);
}

void BaseBulletScript::KillBecauseOfObstacle() {
    ded = true;
    Owner().SetActive(false);
}

// The ray is as long as one step at speed: 50 units a second and a step of 0.02 seconds give 1
// unit. Without an owner the mask is 0.
void BaseBulletScript::CastLookAhead() {
    const NewCarClass* owner = bulletOwner.Get();
    const engine::SceneObject& object = Owner();
    const std::optional<engine::RaycastHit> ahead = engine::PhysicsWorld::Get().Raycast(
        object.Position(), object.Forward(), speed * engine::Time::FixedDeltaTime(),
        owner != nullptr ? owner->TargetLayer : 0);
    targetPosition = ahead ? ahead->point : engine::Vec3{0.0f};
}

// Tests before it subtracts: a life of 0.5 seconds with steps of 0.25 gives two steps of flight,
// and the third ends the bullet.
bool BaseBulletScript::LifeRanOut() {
    if (lifeTimeTimer <= 0.0f) {
        KillBecauseOfTimeOut();
        return true;
    }
    lifeTimeTimer -= engine::Time::FixedDeltaTime();
    return false;
}

bool BaseBulletScript::SwitchedOffWhenIdle() {
    if (ded || !bulletOwner) {
        Owner().SetActive(false);
        return true;
    }
    return false;
}

engine::Vec3 BaseBulletScript::BlendDirection(const engine::Vec3& from, const engine::Vec3& to, float t) {
    const engine::Quat turn = engine::Slerp(engine::IdentityRotation(), engine::FromToRotation(from, to), t);
    return turn * from;
}

void NormalBulletScript::PhysicsStep() {
    if (SwitchedOffWhenIdle()) {
        return;
    }
    // Having the component is not enough. Initialized is set at launch and cleared on switching
    // off, so an unlaunched component never steers.
    if (BulletMovementBehaviour* movement = MovementBehaviour.Get();
        movement != nullptr && movement->Initialized) {
        movement->BehaviourUpdate();
        return;
    }
    InherentBehaviour();
}

void NormalBulletScript::InherentBehaviour() {
    if (LifeRanOut()) {
        return;
    }
    CastLookAhead();
    engine::RigidBody& body = *rBody;
    if (targetPosition != engine::Vec3{0.0f}) {
        const engine::Vec3 position = Owner().Position();
        const engine::Vec3 toTarget = targetPosition - position;
        if (movementMagnitudeSquared > engine::SqrMagnitude(toTarget)) {
            // The hit point lies no farther away than the ray's length, speed times the step, so
            // this move reaches or passes it.
            body.MovePosition(position +
                              engine::Normalize(toTarget) * speed * engine::Time::FixedDeltaTime());
        }
    }
    // Set anew each step, so a change of the body's velocity from elsewhere doesn't last.
    body.SetVelocity(speedVector);
}

void BaseBulletScript::Describe(engine::TypeBuilder<BaseBulletScript>& type) {
    type.Field("BulletType", &BaseBulletScript::BulletType)
        .Field("OwnerType", &BaseBulletScript::OwnerType)
        .Field("rBody", &BaseBulletScript::rBody, engine::Required)
        .Field("hiteffectPrefab", &BaseBulletScript::hiteffectPrefab)
        .Field("collectedPowerups", &BaseBulletScript::collectedPowerups)
        .Field("MovementBehaviour", &BaseBulletScript::MovementBehaviour)
        .AfterLoad(&BaseBulletScript::MakeBulletID);
}

void NormalBulletScript::Describe(engine::TypeBuilder<NormalBulletScript>& type) {
    type.Base<BaseBulletScript>();
}

void BoomerangBulletScript::Describe(engine::TypeBuilder<BoomerangBulletScript>& type) {
    type.Base<BaseBulletScript>();
}
