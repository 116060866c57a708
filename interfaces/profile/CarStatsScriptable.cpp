/*
 * Computes a car's health and damage at a requested level by passing its base values and growth
 * settings to the shared stat formulas, and binds the content fields that supply those numbers.
 */
#include "interfaces/profile/CarStatsScriptable.h"

#include "common/rules/StatFormulas.h"
#include "engine/content/TypeRegistry.h"

int CarStatsScriptable::ReturnMainHealth(int carLevel) const {
    if (carLevel <= 0) {
        return 0;
    }
    // BaseHealth is an int converted for the formula; a float holds every whole number exactly
    // only up to 16777216.
    return Brackwyn::Common::Rules::CarHPUpgrade(static_cast<float>(BaseHealth), carLevel, HPIncrement,
                                                 HPMod);
}

int CarStatsScriptable::ReturnMainDamage(int carLevel) const {
    if (level <= 0) {
        return 0;
    }
    // The multiplier goes before the increment here. Both are ints, so swapping them would still
    // compile and silently change the damage.
    return Brackwyn::Common::Rules::CarDamageUpgrade(BaseDamage, carLevel, DamageMultiplier, DamageIncrement);
}

// ID is not bound as a field: OnAfterLoad copies it from carName, which is why carName is marked
// NonZero.
void CarStatsScriptable::Describe(engine::TypeBuilder<CarStatsScriptable>& type) {
    type.Field("carName", &CarStatsScriptable::carName, engine::NonZero)
        .Field("level", &CarStatsScriptable::level)
        .Field("BaseHealth", &CarStatsScriptable::BaseHealth)
        .Field("BaseDamage", &CarStatsScriptable::BaseDamage)
        .Field("baseBumpingDamage", &CarStatsScriptable::baseBumpingDamage)
        .Field("UIDisplay", &CarStatsScriptable::UIDisplay)
        .Field("baseSpecialAttackBarValue", &CarStatsScriptable::baseSpecialAttackBarValue)
        .Field("baseSpecialAttackIncrementRate", &CarStatsScriptable::baseSpecialAttackIncrementRate)
        .Field("carTemplate", &CarStatsScriptable::carTemplate)
        .Field("AICarTemplate", &CarStatsScriptable::AICarTemplate)
        .Field("vehicleSettings", &CarStatsScriptable::vehicleSettings, engine::Required)
        .Field("HPIncrement", &CarStatsScriptable::HPIncrement)
        .Field("HPMod", &CarStatsScriptable::HPMod)
        .Field("DamageMultiplier", &CarStatsScriptable::DamageMultiplier)
        .Field("DamageIncrement", &CarStatsScriptable::DamageIncrement)
        .AfterLoad(&CarStatsScriptable::OnAfterLoad);
}
