#pragma once
// The versus mode's pickups, set out by a pickup spawner (PickupSpawner.h) and taken by a car that
// drives into their trigger: the plain pickup, which only tells its spawner (the special pickups
// carry it), a heal of 15 % of the car's maximum health, and a random power-up that a roulette over
// the car spins and then grants (PVPPowerupRoullette.h). A taken pickup goes back to its pool.

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/LayerTable.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IPVPPickup.h"
#include "interfaces/modes/PowerUpBehaviour.h"
#include "modes/powerups/PowerupLootTableScriptable.h"

class PVPPickup : public IPVPPickup {
public:
    static void Describe(engine::TypeBuilder<PVPPickup>& type);

    engine::Event<PVPPickup&, NewPlayerCar&> CallOnPickup;  // tells the spawner which car took it
    engine::LayerMask CollecterLayer = 0;                   // the layers of the colliders that may take it

    // Out on the map again, not yet taken.
    virtual void ResetPickup();
    // Taken by a car of a collecting layer, unless already taken or the kind refuses the car.
    void TriggerEnterStep(engine::Collider& other) override;
    // Tells the spawner; a kind then gives its effect.
    virtual void OnPickup(NewPlayerCar& car);

protected:
    // Whether the kind lets this car take it.
    virtual bool TakenBy(const NewPlayerCar& /*car*/) const { return true; }
};

class HealthPickup : public PVPPickup {
public:
    static void Describe(engine::TypeBuilder<HealthPickup>& type);

    static constexpr float kHealShare = 0.15f;  // of the car's current maximum health

    void OnPickup(NewPlayerCar& car) override;

protected:
    // Only a car below its maximum health.
    bool TakenBy(const NewPlayerCar& car) const override;
};

class PowerupPickup : public PVPPickup {
public:
    static void Describe(engine::TypeBuilder<PowerupPickup>& type);

    engine::AssetRef<PowerupLootTableScriptable> ScriptablePowerUpList;  // the pickup's own table
    PowerUpBehaviour* ChosenPowerup = nullptr;  // drawn as it is set out; the match's, may be none

    // Also draws the power-up it will give.
    void ResetPickup() override;
    // The drawn power-up's roulette over the car; nothing beyond the tally when none was drawn.
    void OnPickup(NewPlayerCar& car) override;

protected:
    // Not a car whose roulette still spins.
    bool TakenBy(const NewPlayerCar& car) const override { return !car.AcquiringPowerup; }
};
