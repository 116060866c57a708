/*
 * Decides whether a collider may take a pickup, then reports the taking and gives the effect.
 * TriggerEnterStep is the gate: it checks the layer, finds the car, asks the kind through TakenBy
 * and calls the virtual OnPickup. The kinds call the base OnPickup first, so the listening spawner
 * hears of it before the effect starts. ResetPickup must run before a pooled pickup is used again,
 * since Collected stays set after a taking.
 */
#include "modes/pickups/PVPPickup.h"

#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "modes/pickups/PVPPowerupRoullette.h"
#include "modes/powerups/PowerUpManager.h"

void PVPPickup::ResetPickup() {
    Collected = false;
}

void PVPPickup::TriggerEnterStep(engine::Collider& other) {
    // The mask holds one bit per layer: a collider on layer 3 passes when bit 8 is set.
    if (Collected || (CollecterLayer & (engine::LayerMask{1} << other.Owner().Layer())) == 0) {
        return;
    }
    NewPlayerCar* car = other.GetComponent<NewPlayerCar>();
    if (car == nullptr || !TakenBy(*car)) {
        return;
    }
    // Set before the effect runs, so another collider entering before the object is switched off
    // can't take it twice.
    Collected = true;
    OnPickup(*car);
    Owner().SetActive(false);
}

void PVPPickup::OnPickup(NewPlayerCar& car) {
    CallOnPickup.Raise(*this, car);
}

void HealthPickup::OnPickup(NewPlayerCar& car) {
    PVPPickup::OnPickup(car);
    // A car with a maximum of 200 is healed by 30, however much it lacks.
    car.ChangeHealth(kHealShare * car.playerStats.CurrentMaxHealth(), DamageType::Healing, &car, true);
}

bool HealthPickup::TakenBy(const NewPlayerCar& car) const {
    return car.playerStats.CurrentHealth() < car.playerStats.CurrentMaxHealth();
}

void PowerupPickup::ResetPickup() {
    PVPPickup::ResetPickup();
    PowerUpManager* powerUps = PowerUpManager::OfMatch();
    // The draw is made when the pickup is set out, so its content is fixed before a car arrives.
    ChosenPowerup = powerUps != nullptr ? powerUps->ChooseFromList(ScriptablePowerUpList.Get()) : nullptr;
}

void PowerupPickup::OnPickup(NewPlayerCar& car) {
    PVPPickup::OnPickup(car);
    if (ChosenPowerup == nullptr) {
        return;
    }
    auto* pools = dynamic_cast<PVPPoolingManager*>(PoolingManager::OfMatch());
    IPVPPowerupRoullette* pooled = pools != nullptr && pools->PVPPowerupRoullettePooler
                                       ? pools->PVPPowerupRoullettePooler->GetObject()
                                       : nullptr;
    if (auto* roulette = dynamic_cast<PVPPowerupRoullette*>(pooled)) {
        // Set only once a roulette is in hand, because the roulette's ResetRoullette is what
        // clears it; otherwise the car would go on being refused.
        car.AcquiringPowerup = true;
        roulette->Initialize(*ChosenPowerup, car);
    }
}

void PVPPickup::Describe(engine::TypeBuilder<PVPPickup>& type) {
    type.Base<IPVPPickup>().Field("CollecterLayer", &PVPPickup::CollecterLayer, engine::NonZero);
}

void HealthPickup::Describe(engine::TypeBuilder<HealthPickup>& type) {
    type.Base<PVPPickup>();
}

void PowerupPickup::Describe(engine::TypeBuilder<PowerupPickup>& type) {
    type.Base<PVPPickup>().Field("ScriptablePowerUpList", &PowerupPickup::ScriptablePowerUpList,
                                 engine::Required);
}
