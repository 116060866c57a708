/*
 * Indexes the catalogue's four lists by item id. The loader fills the described lists and then
 * calls BuildDictionaries, so GetItem finds nothing before that.
 */
#include "modes/Drops.h"

#include "engine/content/TypeRegistry.h"

Item* Drops::GetItem(std::string_view id) const {
    const auto found = itemsById_.find(id);
    return found != itemsById_.end() ? found->second : nullptr;
}

void Drops::BuildDictionaries() {
    itemsById_.clear();
    for (const std::vector<engine::AssetRef<Item>>* list :
         {&CommonItems, &UnCommonItems, &RareItems, &Resources}) {
        for (const engine::AssetRef<Item>& item : *list) {
            if (item) {
                // Empty references are skipped, and try_emplace leaves an existing entry as it is.
                itemsById_.try_emplace(item->ID, item.Get());
            }
        }
    }
}

void Drops::Describe(engine::TypeBuilder<Drops>& type) {
    type.Field("CommonItems", &Drops::CommonItems)
        .Field("UnCommonItems", &Drops::UnCommonItems)
        .Field("RareItems", &Drops::RareItems)
        .Field("Resources", &Drops::Resources)
        .AfterLoad(&Drops::BuildDictionaries);
}
