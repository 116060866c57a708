#pragma once
// An armour item: the health it adds and the armour power-ups a car that equips it gets (the
// behaviours they add: BaseArmorMechanicBehaviour.h).

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/Item.h"

class PowerUp;

// Remote base values of one armour, applied when the game data arrives.
struct ArmorBaseData {
    std::string ID;
    float BaseArmorHealth = 0.0f;
    float IncrementBase = 0.0f;
    ::Rarity Rarity = Rarity::Common;
};

class ArmorScriptable : public EquipmentItem {
public:
    static void Describe(engine::TypeBuilder<ArmorScriptable>& type);

    float UpgradeIncrementBase = 4.0f;                     // the upgrade formula's increment base
    float baseArmorHealth = 0.0f;                          // health the armour adds at level 1
    std::vector<engine::AssetRef<PowerUp>> ArmorPowerups;  // applied when a car equips it

    // The item's price is its base health.
    void OnAfterLoad() { priceValue = baseArmorHealth; }
    void UpdateBaseVariables(const ArmorBaseData& data) {
        baseArmorHealth = data.BaseArmorHealth;
        UpgradeIncrementBase = data.IncrementBase;
    }
};
