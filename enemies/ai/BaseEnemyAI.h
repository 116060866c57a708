#pragma once
// The AI component of every computer car, beside the car component on its object: the car it is
// after (the attack target) and how near the car is to it. The driving AI (MovementAI) and the path
// follower (FixedPathMovement) build on it; enemy attacks read the vicinity flags it keeps.
//
// The owner's set-up calls CustomAIAwake once with its attack range, and Initialize at every spawn;
// without a match (a test scene) the AI sets itself up with range 13 when it wakes.

#include "combat/cars/NewCarClass.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

// What kind of AI drives a car; a label written at set-up that nothing branches on.
enum class AIType { None = 0, Moving = 1, ControlledMovement = 2, FixedPath = 3, Stationary = 4 };
constexpr auto NamesOf(AIType) {
    return engine::EnumNames<AIType>({{AIType::None, "None"},
                                      {AIType::Moving, "Moving"},
                                      {AIType::ControlledMovement, "ControlledMovement"},
                                      {AIType::FixedPath, "FixedPath"},
                                      {AIType::Stationary, "Stationary"}});
}

// The kind of a movement target: any car (or a point of one) is a Player target.
enum class TargetTypes { None = 0, Enemy = 1, Player = 2, Sides = 3, Pickup = 4 };
constexpr auto NamesOf(TargetTypes) {
    return engine::EnumNames<TargetTypes>({{TargetTypes::None, "None"},
                                           {TargetTypes::Enemy, "Enemy"},
                                           {TargetTypes::Player, "Player"},
                                           {TargetTypes::Sides, "Sides"},
                                           {TargetTypes::Pickup, "Pickup"}});
}

class BaseEnemyAI : public engine::Component {
public:
    // The attack range a car without a match sets itself up with.
    static constexpr float kRangeWithoutMatch = 13.0f;

    engine::Ref<NewCarClass> AIOwnerScript;  // the car this AI drives, on the same object
    engine::Ref<NewCarClass> targetScript;   // the car it is after; may be empty
    ::AIType AIType = AIType::None;
    bool inVicinity = false;       // within the range r of the target
    bool closerVicinity = false;   // within 0.75 r
    bool localInVicinity = false;  // a latch the enemy attacks set once in vicinity; Killed clears it
    bool isAligned = false;        // facing within 5 degrees of the target's own facing, in vicinity
    bool closestVicinity = false;  // within 0.35 r
    bool AIIsEnabled = true;       // every AI step runs only while it is set
    float targetDistanceRandomRange = 0.0f;  // the range r, world units
    float targetDistanceRandomRangeSquared = 0.0f;
    float closerTargetDistanceRandomRangeSquared = 0.0f;
    float closestTargetDistanceRandomRangeSquared = 0.0f;

    void WakeStep() override;
    void StartStep() override {}
    // One-time set-up: the owner car, its death hook and the ranges.
    virtual void CustomAIAwake(float range);
    virtual NewCarClass* DecideAttackTarget();
    // Every spawn: the attack target.
    virtual void Initialize();
    void PhysicsStep() override;
    virtual void CalculateVicinity();
    // The owner died: the AI is ready for its next life.
    virtual void Killed();
    // r, r squared, (0.75 r) squared and (0.35 r) squared.
    void CalculateRange(float range);

protected:
    // The vicinity flags by the squared distances to `point` (and its facing) and to `centre`; all
    // false beyond the range.
    void SetVicinity(const engine::SceneObject& point, const engine::Vec3& centre);
    void ClearVicinity();
};
