#pragma once
// The colour of each rarity, as the item pickups, offers and loot screens tint their sparkles.

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/math/Color.h"
#include "interfaces/profile/Item.h"

class RarityColorsScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<RarityColorsScriptable>& type);

    std::vector<engine::Color> rarityColors;  // by Rarity's value

    // The rarity's colour; white, with an error log, when the list has none for it.
    engine::Color GetColor(Rarity rarity) const;
};
