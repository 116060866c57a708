#pragma once
// The item catalogue: every item of the game by rarity, and the resources, looked up by their ids.
// The game statics hold it; the drop manager of the wave mode picks its loot from it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/Item.h"

class Drops : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Drops>& type);

    std::vector<engine::AssetRef<Item>> CommonItems;
    std::vector<engine::AssetRef<Item>> UnCommonItems;
    std::vector<engine::AssetRef<Item>> RareItems;
    std::vector<engine::AssetRef<Item>> Resources;

    // The item of that id; null when the catalogue has none. The items are the pack's, not the
    // catalogue's, so a caller may hand them on as it would the asset itself.
    Item* GetItem(std::string_view id) const;

    // Indexes the lists by id, in the order above; of two items with one id the first wins.
    void BuildDictionaries();

private:
    std::map<std::string, Item*, std::less<>> itemsById_;
};
