#pragma once
// The armour power-up assets: one kind per armour behaviour (BaseArmorMechanicBehaviour.h), each
// with the value its behaviour copies when it is added.

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarTypes.h"
#include "engine/content/Describe.h"
#include "engine/math/Color.h"
#include "interfaces/modes/PowerUp.h"

class ArmorPowerupScriptable : public PowerUp {
public:
    static void Describe(engine::TypeBuilder<ArmorPowerupScriptable>& type);

    int ArmorPriority = 0;  // the behaviour's place among the car's: higher first
    int EffectValue = 0;    // the behaviour's strength
    ArmorTypes ArmorType = ArmorTypes::BumpingArmor;
};

class BumpingArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<BumpingArmorPowerupScriptable>& type);
};

class DamageReductionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<DamageReductionArmorPowerupScriptable>& type);

    DamageType DamageReductionType = DamageType::Bullet;
};

class EvasionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<EvasionArmorPowerupScriptable>& type);
};

class DamageReflectionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<DamageReflectionArmorPowerupScriptable>& type);

    engine::Color ReflectionColor = engine::colors::White;
};

class HealthRegenArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<HealthRegenArmorPowerupScriptable>& type);

    float HealAmount = 0.0f;
};

class ShieldArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<ShieldArmorPowerupScriptable>& type);

    float ShieldDownTime = 0.0f;  // seconds
};

class StatusDurationReductionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    static void Describe(engine::TypeBuilder<StatusDurationReductionArmorPowerupScriptable>& type);
};
