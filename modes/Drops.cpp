#include "modes/Drops.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

Item* Drops::GetItem(std::string_view id) const {
    const auto found = itemsById_.find(id);
    return found != itemsById_.end() ? found->second : nullptr;
}

std::string Drops::GetId(const Item& item) const {
    const auto found = idsByItem_.find(&item);
    return found != idsByItem_.end() ? found->second : std::string{};
}

void Drops::BuildDictionaries() {
    itemsById_.clear();
    idsByItem_.clear();
    for (const std::vector<engine::AssetRef<Item>>* list :
         {&CommonItems, &UnCommonItems, &RareItems, &Resources}) {
        for (const engine::AssetRef<Item>& item : *list) {
            if (item && !idsByItem_.contains(item.Get()) && !itemsById_.contains(item->ID)) {
                idsByItem_.emplace(item.Get(), item->ID);
                itemsById_.emplace(item->ID, item.Get());
            }
        }
    }
}

template <class Kind>
Kind* Drops::FindForUpdate(const std::string& id) const {
    // An id of the other kind is bad data as much as an unknown one.
    Kind* item = dynamic_cast<Kind*>(GetItem(id));
    if (item == nullptr) {
        engine::Log::Error("Couldn't find item with ID = " + id);
    }
    return item;
}

void Drops::UpdateArmorBaseVariables(const std::vector<ArmorBaseData>& records) {
    for (const ArmorBaseData& record : records) {
        if (auto* armor = FindForUpdate<ArmorScriptable>(record.ID)) {
            armor->UpdateBaseVariables(record);
        }
    }
}

void Drops::UpdateWeaponsBaseVariables(const std::vector<WeaponBaseData>& records) {
    for (const WeaponBaseData& record : records) {
        if (auto* weapon = FindForUpdate<WeaponScriptable>(record.ID)) {
            weapon->UpdateBaseVariables(record);
        }
    }
}

void Drops::Describe(engine::TypeBuilder<Drops>& type) {
    type.Field("CommonItems", &Drops::CommonItems)
        .Field("UnCommonItems", &Drops::UnCommonItems)
        .Field("RareItems", &Drops::RareItems)
        .Field("Resources", &Drops::Resources)
        .Field("Heart", &Drops::Heart, engine::Required)
        .Field("Gold", &Drops::Gold, engine::Required)
        .Field("RarityColors", &Drops::RarityColors, engine::Required)
        .AfterLoad(&Drops::BuildDictionaries);
}
