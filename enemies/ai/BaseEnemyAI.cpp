/*
 * Keeps track of the car an AI is after and of how near its own car is to it. CustomAIAwake finds
 * the owner and derives the squared ranges, Initialize picks the target, and each enabled physics
 * step then refreshes the vicinity flags through the virtual CalculateVicinity, which a derived AI
 * can measure to something else.
 */
#include "enemies/ai/BaseEnemyAI.h"

#include "combat/cars/NewPlayerCar.h"
#include "interfaces/modes/IGameManager.h"

namespace {

constexpr float kCloserShare = 0.75f;
constexpr float kClosestShare = 0.35f;
constexpr float kAlignedDegrees = 5.0f;

}  // namespace

void BaseEnemyAI::WakeStep() {
    if (IGameManager::Instance() == nullptr) {
        CustomAIAwake(kRangeWithoutMatch);
    }
}

void BaseEnemyAI::CustomAIAwake(float range) {
    AIOwnerScript = GetComponent<NewCarClass>();
    if (NewCarClass* owner = AIOwnerScript.Get()) {
        owner->CallOnDeath.Add(this, &BaseEnemyAI::Killed);
    }
    // The member hides the enum of the same name, but a name before :: is looked up among types
    // and namespaces only, so this still finds the enum's None.
    AIType = AIType::None;
    CalculateRange(range);
}

void BaseEnemyAI::CalculateRange(float range) {
    targetDistanceRandomRange = range;
    // Squares let SetVicinity compare without square roots: a range of 13 gives 169, then 9.75
    // squared, about 95.1, and 4.55 squared, about 20.7.
    targetDistanceRandomRangeSquared = range * range;
    closerTargetDistanceRandomRangeSquared = (kCloserShare * range) * (kCloserShare * range);
    closestTargetDistanceRandomRangeSquared = (kClosestShare * range) * (kClosestShare * range);
}

NewCarClass* BaseEnemyAI::DecideAttackTarget() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

void BaseEnemyAI::Initialize() {
    targetScript = DecideAttackTarget();
}

void BaseEnemyAI::PhysicsStep() {
    if (AIIsEnabled && AIOwnerScript) {
        CalculateVicinity();
    }
}

void BaseEnemyAI::CalculateVicinity() {
    const NewCarClass* target = targetScript.Get();
    if (target == nullptr) {
        return;
    }
    const auto point = target->SurroundingPoints.find("Player");
    if (point != target->SurroundingPoints.end() && point->second) {
        SetVicinity(*point->second, target->Owner().Position());
    }
}

void BaseEnemyAI::SetVicinity(const engine::SceneObject& point, const engine::Vec3& centre) {
    const engine::SceneObject& self = Owner();
    const engine::Vec3 position = self.Position();
    // The outer range is measured to the point, the two inner ones to the centre.
    if (engine::SqrMagnitude(position - point.Position()) >= targetDistanceRandomRangeSquared) {
        ClearVicinity();
        return;
    }
    inVicinity = true;
    isAligned = engine::Angle(self.Forward(), point.Forward()) < kAlignedDegrees;
    const float squared = engine::SqrMagnitude(position - centre);
    closerVicinity = squared < closerTargetDistanceRandomRangeSquared;
    closestVicinity = closerVicinity && squared < closestTargetDistanceRandomRangeSquared;
}

void BaseEnemyAI::ClearVicinity() {
    inVicinity = false;
    closerVicinity = false;
    isAligned = false;
    closestVicinity = false;
}

void BaseEnemyAI::Killed() {
    AIIsEnabled = true;
    localInVicinity = false;
}
