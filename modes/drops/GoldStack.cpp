#include "modes/drops/GoldStack.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/drops/PickupFlight.h"

void GoldStack::EnableStep() {
    // A stack set out before the match runs keeps its collected state and never flies.
    if (!IGameManager::MatchStarted()) {
        return;
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Add(this, &GoldStack::CollectItems);
    }
    _collectSpeed = engine::Random::Range(0.5f, 2.5f);
    _wait = engine::Random::Range(0.5f, 1.0f);
    t = 0.0f;
    _distance = 0.0f;
    targetPlayer = nullptr;
    _shouldActivate = false;
    _isCollected = false;
}

void GoldStack::DisableStep() {
    if (IGameManager::Instance() == nullptr) {
        return;
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Remove(this, &GoldStack::CollectItems);
    }
}

void GoldStack::TriggerEnterStep(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player")) {
        return;
    }
    _shouldActivate = true;
    targetPlayer = other.GetComponentInParent<NewPlayerCar>();
    CollectItems();
}

void GoldStack::CollectItems() {
    if (!Owner().ActiveInHierarchy() || _isCollected) {
        return;
    }
    _shouldActivate = true;
    _isCollected = true;
    if (Animator) {
        Animator->SetTrigger(kCollectTrigger);
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Remove(this, &GoldStack::CollectItems);
    }
    const IGameManager* match = IGameManager::Instance();
    targetPlayer = match != nullptr ? match->UserCar : engine::Ref<NewPlayerCar>{};
}

void GoldStack::PhysicsStep() {
    NewPlayerCar* car = targetPlayer.Get();
    if (!IGameManager::MatchStarted() || !_shouldActivate || car == nullptr) {
        return;
    }
    if (_wait > 0.0f) {
        _wait -= engine::Time::FixedDeltaTime();
        return;
    }
    _distance = drops::FlightStep(Owner(), car->Owner(), t, _collectSpeed);
    if (_distance >= drops::kArrivalDistance) {
        return;
    }
    IGameStatics* statics = IGameStatics::Instance();
    const int amount = statics != nullptr ? statics->GoldStackAmount() : 0;
    if (statics != nullptr) {
        statics->AddMissionTracker(kGoldMission, static_cast<float>(amount));
    }
    car->CollectCoins(amount);
    Owner().SetActive(false);
}

void GoldStack::Describe(engine::TypeBuilder<GoldStack>& type) {
    type.Base<IGoldStack>()
        .Field("Animator", &GoldStack::Animator)
        .Operation("CollectItems", &GoldStack::CollectItems);
}
