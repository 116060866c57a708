#pragma once
// The driver of a versus-mode opponent: the driving AI with no attack target of its own. Its
// behaviour tree chooses every movement target (cars, and pickups), and it can flee: while Escaping
// it steers away from where its path leads. It drops a car target by itself when that car dies,
// stuck against obstacles it stops fleeing, and its tree starts anew on every respawn.
//
// Set-up, by the versus mode: the tree's asset, then CustomAIAwake(12), then Initialize, which starts
// the tree; then the car's own set-up.

#include <span>

#include "combat/cars/NewPlayerCar.h"
#include "enemies/ai/MovementAI.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/ai/SharedVariable.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"

class PlayerAIScript : public MovementAI {
public:
    static void Describe(engine::TypeBuilder<PlayerAIScript>& type);

    // The variable of its tree through which every task reaches this driver.
    static constexpr const char* kTreeOwner = "TreeOwner";

    engine::Ref<NewPlayerCar> AIOwnerScript;  // the inherited owner, as the player car it is
    bool Escaping = false;                    // steering away from the desired direction
    engine::Ref<engine::bt::BehaviourTree> BehaviourTree;

    void CustomAIAwake(float range) override;
    // Without an attack target it sets no first movement target; then it starts the tree.
    NewCarClass* DecideAttackTarget() override { return nullptr; }
    void Initialize() override;
    void Killed() override;
    void SteerToLocation() override;
    // Stuck ends an escape.
    void SetObstacleCollisionStatus(bool val) override;
    // A car target is watched for its death, which drops it; only the current car target is watched.
    void SetMovementTarget(engine::SceneObject* target, TargetTypes targetType) override;
    void RemoveMovementTarget() override;

    // Starts the tree anew.
    void ResetBehaviourTree();
    // The mean health of the cars in the car's weapon range; -1 when there are none.
    float CalculateAverageHealth() const;

private:
    void WatchDeathOf(NewCarClass* car);

    engine::Ref<NewCarClass> watchedTarget_;  // the car target whose death drops it
};

// The cars in the weapon range of a player car's weapon; none for another car or one unarmed.
std::span<const engine::Ref<NewCarClass>> CarsInWeaponRange(const NewCarClass& car);

// A tree variable holding an opponent's driver.
class SharedPlayerAIScript
    : public engine::bt::SharedVariable<SharedPlayerAIScript, engine::Ref<PlayerAIScript>> {
public:
    SharedPlayerAIScript() = default;
    SharedPlayerAIScript(PlayerAIScript* script)  // NOLINT(google-explicit-constructor): reads as the script
        : SharedVariable(engine::Ref<PlayerAIScript>(script)) {}
};
