#pragma once
// The opponent's tests of itself and of its current target. The target tests drop the target before
// they fail, so that the tree picks another.

#include "combat/cars/CarTypes.h"
#include "enemies/versus/OpponentTask.h"
#include "engine/ai/SharedVariable.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"

// Succeeds while the car lives.
class CheckIfDead final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfDead>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the car's hit event has not fired since the task was entered (or reset). It listens
// from the tree's load until the tree lets it go.
class CheckIfHit final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfHit>& type);
    ~CheckIfHit() override;

    bool HitOrNot = false;

    void OnAwake() override;
    void OnStart() override { HitOrNot = false; }
    engine::bt::TaskStatus OnUpdate() override { return SuccessWhen(!HitOrNot); }
    void OnReset() override { HitOrNot = false; }

private:
    void OnHit(float amount, DamageType type, NewCarClass* hitter);

    engine::Ref<NewCarClass> listened_;
};

// Succeeds at or below the share of its full health.
class CheckIfLowOnHealth final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfLowOnHealth>& type);
    engine::bt::SharedField<engine::bt::SharedFloat> LowHealthThreshold{this};  // 0 to 1
    engine::bt::TaskStatus OnUpdate() override;
};

class CheckIfSpecialIsReady final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfSpecialIsReady>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

class CheckIfStillEscaping final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfStillEscaping>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the car holds at least PowerupCountRequired power-ups.
class CheckPowerupCount final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckPowerupCount>& type);
    int PowerupCountRequired = 0;
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the cars in its weapon range are, on average, weaker than it (or there are none).
class CheckSurroundingAverageHealth final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckSurroundingAverageHealth>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while at least ComparedAmount cars are in its weapon range.
class CheckSurroundingEnemyAmount final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckSurroundingEnemyAmount>& type);
    float ComparedAmount = 0.0f;
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the map holds at least MinimumPickupCount pickups of the kind.
class CheckPickupSpawnerAmount final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckPickupSpawnerAmount>& type);
    engine::bt::SharedField<engine::bt::SharedInt> PickupTypeNumber{this};  // a Pickups value
    int MinimumPickupCount = 0;
    engine::bt::TaskStatus OnUpdate() override;
};

class CheckIfOwnerHasTarget final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfOwnerHasTarget>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the target is a living player car.
class CheckIfTargetIsDead final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfTargetIsDead>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the target is nearer than Distance.
class CheckIfTargetIsFarAway final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckIfTargetIsFarAway>& type);
    float Distance = 0.0f;         // world units
    float SquaredDistance = 0.0f;  // Distance squared, worked out when the tree loads
    void OnAwake() override { SquaredDistance = Distance * Distance; }
    engine::bt::TaskStatus OnUpdate() override;
};

// Succeeds while the target can still be had: a pickup not yet collected, a car alive, or a target of
// another kind.
class CheckTargetAvailability final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<CheckTargetAvailability>& type);
    engine::bt::TaskStatus OnUpdate() override;
};
