/*
 * Describes the armour assets' fields to the engine's type system and acts as the factory from
 * asset to run-time power-up. Each kind names its base, adds the fields it alone has, and returns
 * a new power-up object of the matching class. That object later reads its numbers back from the
 * asset, so the pairing of asset and power-up class has to hold.
 */
#include "combat/armor/ArmorPowerupScriptable.h"

#include "combat/armor/ArmorPowerup.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

// Describes the fields the kinds share; each kind below refers to this class as its base instead
// of listing them again.
void ArmorPowerupScriptable::Describe(engine::TypeBuilder<ArmorPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("ArmorPriority", &ArmorPowerupScriptable::ArmorPriority)
        .Field("EffectValue", &ArmorPowerupScriptable::EffectValue)
        .Field("ArmorType", &ArmorPowerupScriptable::ArmorType);
}

// EffectValue is a flat amount of ramming damage for this kind, not a percentage.
void BumpingArmorPowerupScriptable::Describe(engine::TypeBuilder<BumpingArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>();
}

void DamageReductionArmorPowerupScriptable::Describe(
    engine::TypeBuilder<DamageReductionArmorPowerupScriptable>& type) {
    // This type also decides which reduction already on the car is strengthened; without a value
    // it stays Bullet.
    type.Base<ArmorPowerupScriptable>().Field("DamageReductionType",
                                              &DamageReductionArmorPowerupScriptable::DamageReductionType);
}

void EvasionArmorPowerupScriptable::Describe(engine::TypeBuilder<EvasionArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>();
}

void DamageReflectionArmorPowerupScriptable::Describe(
    engine::TypeBuilder<DamageReflectionArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>().Field("ReflectionColor",
                                              &DamageReflectionArmorPowerupScriptable::ReflectionColor);
}

void HealthRegenArmorPowerupScriptable::Describe(
    engine::TypeBuilder<HealthRegenArmorPowerupScriptable>& type) {
    // HealAmount is the health given, while the inherited EffectValue is the chance of giving it.
    type.Base<ArmorPowerupScriptable>().Field("HealAmount", &HealthRegenArmorPowerupScriptable::HealAmount);
}

void ShieldArmorPowerupScriptable::Describe(engine::TypeBuilder<ShieldArmorPowerupScriptable>& type) {
    // Only the down time needs a field, as the inherited EffectValue holds the seconds the shield
    // stays up.
    type.Base<ArmorPowerupScriptable>().Field("ShieldDownTime",
                                              &ShieldArmorPowerupScriptable::ShieldDownTime);
}

void StatusDurationReductionArmorPowerupScriptable::Describe(
    engine::TypeBuilder<StatusDurationReductionArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>();
}

// Reached by a plain base asset or by a kind that doesn't override this. The caller still gets an
// object and not null, and activating it logs a second error.
std::unique_ptr<PowerUpBehaviour> ArmorPowerupScriptable::CreatePowerupBehaviour() const {
    engine::Log::Error("You are using the base armor powerup class please stop");
    return std::make_unique<ArmorPowerup>();
}

std::unique_ptr<PowerUpBehaviour> BumpingArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<BumpingArmorPowerup>();
}

// The power-up made here casts its asset to this kind unchecked to read the damage type, so no
// other asset kind may create it.
std::unique_ptr<PowerUpBehaviour> DamageReductionArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<DamageReductionArmorPowerup>();
}

std::unique_ptr<PowerUpBehaviour> EvasionArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<EvasionArmorPowerup>();
}

// Creation doesn't depend on the mode; whether the power-up is allowed is checked when it is
// activated.
std::unique_ptr<PowerUpBehaviour> DamageReflectionArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<DamageReflectionArmorPowerup>();
}

std::unique_ptr<PowerUpBehaviour> HealthRegenArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<HealthRegenArmorPowerup>();
}

std::unique_ptr<PowerUpBehaviour> ShieldArmorPowerupScriptable::CreatePowerupBehaviour() const {
    return std::make_unique<ShieldArmorPowerup>();
}

// The power-up made here shares one behaviour per car, so a second asset raises the same
// percentage.
std::unique_ptr<PowerUpBehaviour> StatusDurationReductionArmorPowerupScriptable::CreatePowerupBehaviour()
    const {
    return std::make_unique<StatusDurationReductionArmorPowerup>();
}
