#pragma once
// The power-ups that raise a player car's numbers: damage, maximum health, attack speed, one more
// bullet or beam for some damage, a heal, the timed damage boost and the special-attack filler. Each
// kind is an asset and the behaviour it makes; a second pick of a kind adds the same again.

#include <memory>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"

// The weapon's damage gains (car and weapon damage)^DamageExponent.
class IncreaseDamagePowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<IncreaseDamagePowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float DamageExponent = 0.0f;
};

class IncreaseDamage : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// The maximum health gains (car and armour health)^HealExponent x HealMultiplier, and the car is
// healed by the rise.
class IncreaseHealthPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<IncreaseHealthPowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float HealExponent = 0.0f;
    float HealMultiplier = 0.0f;
};

class IncreaseHealth : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// SpeedModifier percentage points more attack speed.
class IncreaseAttackSpeedPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<IncreaseAttackSpeedPowerupScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float SpeedModifier = 0.0f;  // percentage points
};

class IncreaseAttackSpeed : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// One more bullet a volley, or one more beam, for (car and weapon damage)^DamageReductionExponent of
// the damage; the damage never drops below 1.
class IncreaseBulletsPowerUpScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<IncreaseBulletsPowerUpScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float DamageReductionExponent = 0.0f;
};

class IncreaseBullets : public PowerUpBehaviour {
public:
    static constexpr float kLowestDamage = 1.0f;

    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// Heals HealPercentage percent of the maximum health.
class RecoverHealthScriptables : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<RecoverHealthScriptables>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    int HealPercentage = 0;
};

class RecoverHealth : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// The timed damage boost (TemporaryDamageBoostScript.h); a later pick lengthens its cycle by half the
// asset's duration.
class DamageBoostPowerUpScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<DamageBoostPowerUpScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float duration = 0.0f;        // seconds of the pause and of the boost
    float damageModifier = 0.0f;  // added to the weapon's damage factor during the boost
};

class DamageBoostPowerup : public PowerUpBehaviour {
public:
    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
};

// Fills an empty special-attack bar, starting half a second after the pick.
class SpecialAttackFillerPowerScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackFillerPowerScriptable>& type);
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;
};

class SpecialAttackFillerPowerup : public PowerUpBehaviour {
public:
    static constexpr float kStartDelay = 0.5f;    // seconds
    static constexpr float kChargeRate = 100.0f;  // charge a second

    engine::SequenceHandle SpecialChargeRoutine;  // the running charge, on the match manager

    void ActivatePowerUp(NewPlayerCar& powerupOwner) override;
    // Runs on the match manager, so it may outlive the behaviour and ends with the match scene.
    static engine::Sequence ChargeSpecialAttackRoutine(engine::Ref<NewPlayerCar> targetCar);
};
