#include "combat/armor/ArmorPowerupScriptable.h"

#include "engine/content/TypeRegistry.h"

void ArmorPowerupScriptable::Describe(engine::TypeBuilder<ArmorPowerupScriptable>& type) {
    type.Base<PowerUp>()
        .Field("ArmorPriority", &ArmorPowerupScriptable::ArmorPriority)
        .Field("EffectValue", &ArmorPowerupScriptable::EffectValue)
        .Field("ArmorType", &ArmorPowerupScriptable::ArmorType);
}

void BumpingArmorPowerupScriptable::Describe(engine::TypeBuilder<BumpingArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>();
}

void DamageReductionArmorPowerupScriptable::Describe(
    engine::TypeBuilder<DamageReductionArmorPowerupScriptable>& type) {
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
    type.Base<ArmorPowerupScriptable>().Field("HealAmount", &HealthRegenArmorPowerupScriptable::HealAmount);
}

void ShieldArmorPowerupScriptable::Describe(engine::TypeBuilder<ShieldArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>().Field("ShieldDownTime",
                                              &ShieldArmorPowerupScriptable::ShieldDownTime);
}

void StatusDurationReductionArmorPowerupScriptable::Describe(
    engine::TypeBuilder<StatusDurationReductionArmorPowerupScriptable>& type) {
    type.Base<ArmorPowerupScriptable>();
}
