/*
 * Ties an armour item's upgrade increment, base health and power-ups to named content fields, and
 * has its price set after loading.
 */
#include "combat/armor/ArmorScriptable.h"

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/PowerUp.h"

void ArmorScriptable::Describe(engine::TypeBuilder<ArmorScriptable>& type) {
    type.Base<EquipmentItem>()
        .Field("UpgradeIncrementBase", &ArmorScriptable::UpgradeIncrementBase)
        .Field("baseArmorHealth", &ArmorScriptable::baseArmorHealth)
        .Field("ArmorPowerups", &ArmorScriptable::ArmorPowerups)
        .AfterLoad(&ArmorScriptable::OnAfterLoad);
}
