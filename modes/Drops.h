#pragma once
// The item catalogue: every item of the game by rarity, and the resources, looked up by their ids;
// the heart and gold pickups the wave mode drops, and the colours of the rarities. The game statics
// hold it; the drop manager of the wave mode copies its lists and templates at the start of a run.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/profile/Item.h"
#include "interfaces/profile/RarityColorsScriptable.h"

class Drops : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Drops>& type);

    std::vector<engine::AssetRef<Item>> CommonItems;
    std::vector<engine::AssetRef<Item>> UnCommonItems;
    std::vector<engine::AssetRef<Item>> RareItems;
    std::vector<engine::AssetRef<Item>> Resources;
    engine::Prefab Heart;  // the heart pickup; its root carries a HealthDrop
    engine::Prefab Gold;   // the gold pickup; its root carries a GoldStack
    engine::AssetRef<RarityColorsScriptable> RarityColors;

    // The item of that id; null when the catalogue has none. The items are the pack's, not the
    // catalogue's, so a caller may hand them on as it would the asset itself.
    Item* GetItem(std::string_view id) const;
    // The id the catalogue files the item under; empty when it does not list it.
    std::string GetId(const Item& item) const;

    // Indexes the lists both ways, in the order above; of two entries of one item or one id the first
    // wins.
    void BuildDictionaries();

    // The remote base values of the game data, record by record onto the catalogue's armour and
    // weapons; a record whose id names no item of its kind is logged and skipped.
    void UpdateArmorBaseVariables(const std::vector<ArmorBaseData>& records);
    void UpdateWeaponsBaseVariables(const std::vector<WeaponBaseData>& records);

private:
    // The catalogue's item of that id and kind; null, with the error log, when there is none.
    template <class Kind>
    Kind* FindForUpdate(const std::string& id) const;

    std::map<std::string, Item*, std::less<>> itemsById_;
    std::map<const Item*, std::string> idsByItem_;
};
