#pragma once
// The opponent's choices of a movement target. The four scans walk the match's car list in order,
// leaving out the opponent itself (a car of its object's name) and the dead; the comparisons are
// strict, so the first car found wins a tie. A scan that finds nothing leaves the target as it is;
// AssignEnemy and AssignPickup drop it instead.

#include "enemies/versus/OpponentTask.h"
#include "engine/ai/SharedVariable.h"
#include "engine/content/Describe.h"

// The nearest car with no car in its own weapon range.
class GetLonePlayer final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<GetLonePlayer>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// The nearest car below the share of its full health.
class GetLowHealthPlayer final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<GetLowHealthPlayer>& type);
    engine::bt::SharedField<engine::bt::SharedFloat> LowHealthThreshold{this};  // 0 to 1
    engine::bt::TaskStatus OnUpdate() override;
};

// The car holding the most power-ups.
class GetPlayerWithMostPowerups final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<GetPlayerWithMostPowerups>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// The car of the best health and damage.
class GetStrongestEnemy final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<GetStrongestEnemy>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// The car that hit it last, when that car is no stronger than it; else the nearest live car.
class AssignEnemy final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<AssignEnemy>& type);
    engine::bt::TaskStatus OnUpdate() override;
};

// The nearest pickup of the kind that is out and not collected.
class AssignPickup final : public OpponentConditional {
public:
    static void Describe(engine::TypeBuilder<AssignPickup>& type);
    engine::bt::SharedField<engine::bt::SharedInt> PickupTypeNumber{this};  // a Pickups value
    engine::bt::TaskStatus OnUpdate() override;
};
