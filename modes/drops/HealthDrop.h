#pragma once
// A heart the wave mode drops: a quarter of a second after it appears, or at once when the car drives
// over it, its heart flies to the car and heals 15 % of the car's maximum health on arrival. The heart
// was recorded when it dropped. The pooled object stays where it dropped; only HeartTransform flies.

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/Describe.h"
#include "engine/core/SceneObject.h"
#include "interfaces/modes/IHealthDrop.h"

class HealthDrop : public IHealthDrop {
public:
    static void Describe(engine::TypeBuilder<HealthDrop>& type);

    static constexpr float kFlightDelay = 0.25f;  // game seconds on the ground
    static constexpr float kHealShare = 0.15f;    // of the car's maximum health

    engine::Ref<engine::SceneObject> HeartTransform;  // the child that flies
    engine::Ref<NewPlayerCar> targetPlayer;
    bool _isCollected = true;  // a fresh heart counts as collected, so it never flies
    bool _shouldActivate = false;
    float _distance = 0.0f;
    float t = 0.0f;

    // Starts the flight to the user's car, unless it has started already.
    void GoToPlayer();
    void CancelGoTo();
    // Heals the target and returns the heart to its pool.
    void CollectHeart();

    void EnableStep() override;
    void TriggerEnterStep(engine::Collider& other) override;
    void PhysicsStep() override;
};
