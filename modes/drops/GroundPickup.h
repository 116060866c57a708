#pragma once
// What the gold stack and the item pickup share: each lies on the ground until a car tagged "Player"
// drives into its trigger or the wave is cleared, then plays "Collect", waits its ground wait and
// flies to the user's car while the match runs; on arrival the pickup shows its reward (the kind's
// Arrive) and returns to its pool. A kind names its own speed and wait (FlightSpeed, GroundWait).

#include "combat/cars/NewPlayerCar.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "modes/drops/PickupFlight.h"

template <class Kind, class Seam>
class GroundPickup : public Seam {
public:
    static constexpr const char* kCollectTrigger = "Collect";

    engine::Ref<engine::Animator> Animator;  // plays "Collect" as the pickup is collected
    engine::Ref<NewPlayerCar> targetPlayer;  // the car it flies to
    bool _shouldActivate = false;            // the flight may run
    float _distance = 0.0f;                  // to the target, after the last step
    bool _isCollected = true;                // a fresh pickup counts as collected, so it never flies
    float t = 0.0f;                          // the flight's progress

    // Starts the flight to the user's car; nothing when switched off or collected already.
    void CollectItems() {
        if (!this->Owner().ActiveInHierarchy() || _isCollected) {
            return;
        }
        _shouldActivate = true;
        _isCollected = true;
        if (Animator) {
            Animator->SetTrigger(kCollectTrigger);
        }
        const IGameManager* match = IGameManager::Instance();
        targetPlayer = match != nullptr ? match->UserCar : engine::Ref<NewPlayerCar>{};
        ForgetWave();
    }

    void DisableStep() override {
        if (IGameManager::Instance() != nullptr) {
            ForgetWave();
        }
    }

    void TriggerEnterStep(engine::Collider& other) override {
        if (!other.Owner().CompareTag("Player")) {
            return;
        }
        _shouldActivate = true;
        targetPlayer = other.GetComponentInParent<NewPlayerCar>();
        CollectItems();
        self().CollectedByCar();
    }

    void PhysicsStep() override {
        NewPlayerCar* car = targetPlayer.Get();
        if (!IGameManager::MatchStarted() || !_shouldActivate || car == nullptr) {
            return;
        }
        float& wait = self().GroundWait();
        if (wait > 0.0f) {
            wait -= engine::Time::FixedDeltaTime();
            return;
        }
        _distance = drops::FlightStep(this->Owner(), car->Owner(), t, self().FlightSpeed());
        if (_distance < drops::kArrivalDistance) {
            self().Arrive(*car);
            this->Owner().SetActive(false);
        }
    }

protected:
    // Back on the ground with a new speed and wait, collected by the next cleared wave.
    void SetOut() {
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->OnWaveReset.Add(this, &GroundPickup::CollectItems);
        }
        self().FlightSpeed() = engine::Random::Range(0.5f, 2.5f);
        self().GroundWait() = engine::Random::Range(0.5f, 1.0f);
        t = 0.0f;
        _distance = 0.0f;
        targetPlayer = nullptr;
        _shouldActivate = false;
        _isCollected = false;
    }

    // What a car driving into the pickup adds; nothing by default.
    void CollectedByCar() {}

private:
    Kind& self() { return static_cast<Kind&>(*this); }
    void ForgetWave() {
        if (IWaveManager* waves = IWaveManager::OfMatch()) {
            waves->OnWaveReset.Remove(this, &GroundPickup::CollectItems);
        }
    }
};
