/*
 * Flies pooled rockets at one car each and keeps the pool they come from. The caller sets
 * rocketOwner, switches the rocket on and then calls AssignTarget, which arms it for PhysicsStep.
 * The first physics step only starts the clocks; later ones steer, and DisableRocket ends the
 * flight on a hit or when the target is gone.
 */
#include "combat/specials/RocketTest.h"

#include "combat/cars/NewCarClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace {

constexpr float kStrikeDistanceSquared = 1.0f;
constexpr float kBoostSeconds = 2.0f;      // it speeds up for this long
constexpr float kBoostPerSecond = 500.0f;  // speed gained a second of the boost
constexpr float kTurnGainPerSecond = 6.0f;

}  // namespace

void RocketTest::AssignTarget(NewCarClass& target, NewCarClass& owner) {
    // A reused rocket still has the turn rate its last flight built up, so it starts again from
    // the default. Moving needs no reset here because DisableRocket has cleared it.
    RotationSpeed = defaultRotationSpeed;
    squaredDistance = 9999.0f;
    Owner().SetRotation(engine::Euler(-90.0f, 0.0f, 0.0f));
    Owner().SetPosition(owner.Owner().Position());
    Owner().SetLayer(owner.Owner().Layer());
    Target = target.Owner();
    TargetScript = target;
    ded = false;
    Initialized = true;
}

void RocketTest::StartStep() {
    RBody = GetComponent<engine::RigidBody>();
}

void RocketTest::PhysicsStep() {
    if (ded || !Initialized) {
        return;
    }
    // A target that has gone counts as dead: the rocket must not fly on at nothing.
    NewCarClass* target = TargetScript.Get();
    if (target == nullptr || target->Dead() || !Target) {
        DisableRocket();
        return;
    }
    const float now = engine::Time::GameTime();
    const float step = engine::Time::FixedDeltaTime();
    if (!Moving) {
        // The large distance keeps the strike test below from passing on the launch step, before
        // any real distance has been measured.
        squaredDistance = 9999.0f;
        Moving = true;
        timer = now + delay;
        MovingStartTimer = now;
    } else {
        engine::SceneObject& self = Owner();
        const engine::Vec3 offset = Target->Position() - self.Position();
        squaredDistance = engine::SqrMagnitude(offset);
        // Boost is the flight time capped at 2 seconds. After 1 second with Speed 1500, the sum is
        // 2000, and a physics step of 0.02 makes the velocity 40 units a second.
        const float boost = engine::Clamp(now - MovingStartTimer, 0.0f, kBoostSeconds);
        const engine::Vec3 forward = self.Forward();
        if (engine::RigidBody* body = RBody.Get()) {
            body->SetVelocity(forward * (Speed + kBoostPerSecond * boost) * step);
        }
        if (now > timer) {
            // The offset keeps its full length, so a distant target pulls harder than a near one.
            // With step 0.02 and turn rate 6 the weight is 0.12: a target 20 units away adds 2.4
            // against 0.88 of the old heading.
            self.SetForward(forward + (offset - forward) * engine::Clamp01(step * RotationSpeed));
            RotationSpeed += kTurnGainPerSecond * boost;
        }
    }
    if (squaredDistance < kStrikeDistanceSquared) {
        // The hit must come before DisableRocket, which clears the owner credited with it.
        target->SpecialAttackDamageReducer(-(target->BaseMaxHealth + 1.0f), DamageType::Special,
                                           rocketOwner.Get());
        DisableRocket();
    }
}

void RocketTest::DisableRocket() {
    ded = true;
    Initialized = false;
    Target = nullptr;
    TargetScript = nullptr;
    rocketOwner = nullptr;
    Moving = false;
    if (engine::RigidBody* body = RBody.Get()) {
        body->SetVelocity(engine::Vec3{0.0f});
    }
    Owner().SetActive(false);
}

void SpecialAttackRocketPooler::WakeStep() {
    // A duplicate returns before it builds any rockets, so its RocketPool stays empty and
    // RequestRocket answers null.
    if (SpecialAttackRocketPooler* other = Instance(); other != nullptr && other != this) {
        engine::Destroy(Owner());
        return;
    }
    instance_ = this;
    RocketPool.emplace(RocketPrefab, kInitialRockets, &Owner(), false);
    RocketPool->MaxPooledObjects = -1;
}

RocketTest* SpecialAttackRocketPooler::RequestRocket() {
    return RocketPool ? RocketPool->GetObject() : nullptr;
}

void RocketTest::Describe(engine::TypeBuilder<RocketTest>& type) {
    type.Field("delay", &RocketTest::delay)
        .Field("Speed", &RocketTest::Speed)
        .Field("RotationSpeed", &RocketTest::RotationSpeed)
        .Field("defaultRotationSpeed", &RocketTest::defaultRotationSpeed);
}

void SpecialAttackRocketPooler::Describe(engine::TypeBuilder<SpecialAttackRocketPooler>& type) {
    type.Field("RocketPrefab", &SpecialAttackRocketPooler::RocketPrefab, engine::Required);
}
