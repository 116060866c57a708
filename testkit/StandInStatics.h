#pragma once
// The game statics of a lower library's tests, whose real ones (profile/GameStatics.h) stand above
// them: an item catalogue of the items a test gives it, looked up by their ids, and a profile's
// equipment: the ids it has equipped, the owned items with their selected levels, and the cars.

#include <map>
#include <string>
#include <string_view>

#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/Item.h"

namespace testkit {

class StandInStatics : public IGameStatics {
public:
    // Files the item under its id.
    void AddItem(const Item& item) { items_.insert_or_assign(item.ID, &item); }

    const Item* GetItem(std::string_view id) const override {
        const auto found = items_.find(id);
        return found != items_.end() ? found->second : nullptr;
    }

    EquippedIDs equipped;
    std::map<std::string, InventoryItem, std::less<>> owned;       // by item id
    std::map<std::string, CarStatsScriptable*, std::less<>> cars;  // by car id

    EquippedIDs Equipped() const override { return equipped; }
    InventoryItem FindItem(std::string_view id) const override {
        const auto found = owned.find(id);
        return found != owned.end() ? found->second : InventoryItem{};
    }
    CarStatsScriptable* FindCarInOriginal(std::string_view id) const override {
        const auto found = cars.find(id);
        return found != cars.end() ? found->second : nullptr;
    }

private:
    std::map<std::string, const Item*, std::less<>> items_;
};

}  // namespace testkit
