/*
 * Looks a rarity's tint up by using its enum value as the index into a list that content fills.
 */
#include "interfaces/profile/RarityColorsScriptable.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

engine::Color RarityColorsScriptable::GetColor(Rarity rarity) const {
    // A list of two colours covers Common (0) and Uncommon (1); Rare (2) then gets white.
    const auto index = static_cast<std::size_t>(rarity);
    if (index >= rarityColors.size()) {
        engine::Log::Error("there is no color assigned to the rarity: " +
                           std::string(engine::EnumName(rarity)));
        return engine::colors::White;
    }
    return rarityColors[index];
}

void RarityColorsScriptable::Describe(engine::TypeBuilder<RarityColorsScriptable>& type) {
    type.Field("rarityColors", &RarityColorsScriptable::rarityColors);
}
