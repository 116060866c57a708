/*
 * Resets a pooled heart, flies it to a car and heals that car. EnableStep schedules GoToPlayer;
 * that call or TriggerEnterStep, whichever comes first, sets _isCollected and chooses the target.
 * PhysicsStep then moves the heart until CollectHeart ends the flight.
 */
#include "modes/drops/HealthDrop.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"
#include "modes/drops/PickupFlight.h"

void HealthDrop::EnableStep() {
    if (!IGameManager::MatchStarted()) {
        return;
    }
    _distance = 0.0f;
    t = 0.0f;
    targetPlayer = nullptr;
    _isCollected = false;
    _shouldActivate = false;
    if (HeartTransform) {
        // The last flight left the child at the car, so it has to return to its parent's origin.
        HeartTransform->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    Invoke("GoToPlayer", kFlightDelay);
}

void HealthDrop::GoToPlayer() {
    if (_isCollected) {
        return;
    }
    _shouldActivate = true;
    _isCollected = true;
    const IGameManager* match = IGameManager::Instance();
    targetPlayer = match != nullptr ? match->UserCar : engine::Ref<NewPlayerCar>{};
}

void HealthDrop::CancelGoTo() {
    CancelInvoke("GoToPlayer");
}

void HealthDrop::TriggerEnterStep(engine::Collider& other) {
    // Once a flight has begun, another car touching the trigger can't take over the heart.
    if (!other.Owner().CompareTag("Player") || _isCollected) {
        return;
    }
    CancelGoTo();
    _shouldActivate = true;
    _isCollected = true;
    targetPlayer = other.GetComponentInParent<NewPlayerCar>();
}

void HealthDrop::PhysicsStep() {
    NewPlayerCar* car = targetPlayer.Get();
    if (!_shouldActivate || car == nullptr || !HeartTransform) {
        return;
    }
    _distance = drops::FlightStep(*HeartTransform, car->Owner(), t, 1.0f);
    if (_distance < drops::kArrivalDistance) {
        CollectHeart();
    }
}

void HealthDrop::CollectHeart() {
    // The share is taken from the maximum at arrival: 200 gives 30. If the target is gone, nothing
    // is healed but the heart still switches off.
    if (NewPlayerCar* car = targetPlayer.Get()) {
        car->ChangeHealth(kHealShare * car->playerStats.CurrentMaxHealth(), DamageType::Healing, car, true);
    }
    CancelGoTo();
    Owner().SetActive(false);
}

void HealthDrop::Describe(engine::TypeBuilder<HealthDrop>& type) {
    type.Base<IHealthDrop>()
        .Field("HeartTransform", &HealthDrop::HeartTransform, engine::Required)
        .Operation("GoToPlayer", &HealthDrop::GoToPlayer)
        .Operation("CancelGoTo", &HealthDrop::CancelGoTo)
        .Operation("CollectHeart", &HealthDrop::CollectHeart);
}
