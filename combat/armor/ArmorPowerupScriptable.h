#pragma once
// The armour power-up assets: one kind per armour behaviour (BaseArmorMechanicBehaviour.h), each
// with the value its behaviour copies when it is added, and each making its power-up behaviour
// (ArmorPowerup.h).

#include <memory>

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarTypes.h"
#include "engine/content/Describe.h"
#include "engine/math/Color.h"
#include "interfaces/modes/PowerUp.h"

class ArmorPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<ArmorPowerupScriptable>& type);

    // The base writes an error and makes the base behaviour, which does nothing.
    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    int ArmorPriority = 0;  // the behaviour's place among the car's: higher first
    int EffectValue = 0;    // the behaviour's strength
    ArmorTypes ArmorType = ArmorTypes::BumpingArmor;
};

class BumpingArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<BumpingArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;
};

class DamageReductionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<DamageReductionArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    DamageType DamageReductionType = DamageType::Bullet;
};

class EvasionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<EvasionArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;
};

class DamageReflectionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<DamageReflectionArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    engine::Color ReflectionColor = engine::colors::White;
};

class HealthRegenArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<HealthRegenArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float HealAmount = 0.0f;
};

class ShieldArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<ShieldArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;

    float ShieldDownTime = 0.0f;  // seconds
};

class StatusDurationReductionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<StatusDurationReductionArmorPowerupScriptable>& type);

    std::unique_ptr<PowerUpBehaviour> CreatePowerupBehaviour() const override;
};
