#pragma once
// The armour power-up assets: one kind per armour behaviour (BaseArmorMechanicBehaviour.h), each
// with the value its behaviour copies when it is added.

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarTypes.h"
#include "engine/math/Color.h"
#include "interfaces/modes/PowerUp.h"

class ArmorPowerupScriptable : public PowerUp {
public:
    int ArmorPriority = 0;  // the behaviour's place among the car's: higher first
    int EffectValue = 0;    // the behaviour's strength
    ArmorTypes ArmorType = ArmorTypes::BumpingArmor;
};

class BumpingArmorPowerupScriptable : public ArmorPowerupScriptable {};

class DamageReductionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    DamageType DamageReductionType = DamageType::Bullet;
};

class EvasionArmorPowerupScriptable : public ArmorPowerupScriptable {};

class DamageReflectionArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    engine::Color ReflectionColor = engine::colors::White;
};

class HealthRegenArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    float HealAmount = 0.0f;
};

class ShieldArmorPowerupScriptable : public ArmorPowerupScriptable {
public:
    float ShieldDownTime = 0.0f;  // seconds
};

class StatusDurationReductionArmorPowerupScriptable : public ArmorPowerupScriptable {};
