#pragma once
// The run-time side of a power-up: made by its asset (PowerUp::CreatePowerupBehaviour), it keeps how
// many picks of the asset are left in the run and applies the asset's effect to a player car. The
// match's power-up manager holds one for every entry of its table; equipment power-ups get a fresh
// one each time they are applied. The kinds are the power-ups' own (the armour kinds in combat, the
// others in the game modes).

#include <string>

class NewPlayerCar;
class PowerUp;

class PowerUpBehaviour {
public:
    virtual ~PowerUpBehaviour() = default;

    bool chosen = false;                   // retired: no longer offered in this run
    int allowedStack = 0;                  // picks left in this run
    const PowerUp* PowerupData = nullptr;  // the asset it was made from, shared

    // Applies the power-up to the car; the base does nothing.
    virtual void ActivatePowerUp(NewPlayerCar& /*powerupOwner*/) {}
    // In a versus match the asset's AllowedInPVP; true otherwise.
    virtual bool CheckIfPowerupIsAllowed() const;
    // Keeps the asset and its stack; a stack of 0 or less retires the power-up from the start.
    virtual void Initialize(const PowerUp& powerupData);

protected:
    // "Weapon type <type> has not implemented functionality to the power up <kind> " on the error log,
    // for a kind that acts on the weapon and meets a weapon type it has no road for.
    void ReportUnsupportedWeapon(const std::string& weaponType, const std::string& kindName) const;
};
