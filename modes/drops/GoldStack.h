#pragma once
// A gold stack the wave mode drops: it lies on the ground until the car drives over it or the wave is
// cleared, waits a moment, then flies to the user's car, advances the gold mission and shows the
// coins there. The gold itself was credited when it dropped. Pooled: it returns by switching off.

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "interfaces/modes/IGoldStack.h"

class GoldStack : public IGoldStack {
public:
    static void Describe(engine::TypeBuilder<GoldStack>& type);

    static constexpr const char* kCollectTrigger = "Collect";
    static constexpr const char* kGoldMission = "Collect_Gold";

    engine::Ref<engine::Animator> Animator;  // plays "Collect" as the stack is collected
    engine::Ref<NewPlayerCar> targetPlayer;  // the car it flies to
    bool _shouldActivate = false;            // the flight may run
    float _distance = 0.0f;                  // to the target, after the last step
    float _collectSpeed = 1.0f;              // the flight's speed factor
    bool _isCollected = true;                // a fresh stack counts as collected, so it never flies
    float t = 0.0f;                          // the flight's progress
    float _wait = 0.75f;                     // seconds on the ground once collected

    // Starts the flight to the user's car; nothing when switched off or collected already.
    void CollectItems();

    void EnableStep() override;
    void DisableStep() override;
    void TriggerEnterStep(engine::Collider& other) override;
    void PhysicsStep() override;
};
