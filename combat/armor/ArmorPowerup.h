#pragma once
// The run-time side of the armour power-ups: each activation gives the car the armour behaviour of its
// kind (BaseArmorMechanicBehaviour.h), or strengthens the one it has. The bumping kind has no
// behaviour; it adds to the car's ramming damage.

#include <memory>

#include "interfaces/modes/PowerUpBehaviour.h"

class ArmorPowerupScriptable;
class BaseArmorMechanicBehaviour;

// The base, which no asset should make: its activation only complains.
class ArmorPowerup : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;

protected:
    const ArmorPowerupScriptable& ArmorData() const;
    // The car's behaviour of the kind grows by the asset's value within [lowest, 100]; a car without
    // one gets a new one, set up from the asset and sorted into its list. `existing` is the behaviour
    // the kind found on the car, or null.
    template <class Behaviour>
    void AddOrStrengthen(NewPlayerCar& owner, Behaviour* existing, int lowest = -100);
};

class BumpingArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// One behaviour per damage type.
class DamageReductionArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

class EvasionArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// Does nothing in a versus match when its asset is not allowed there.
class DamageReflectionArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

class HealthRegenArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// Its seconds up never go below 0.
class ShieldArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

class StatusDurationReductionArmorPowerup : public ArmorPowerup {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};
