#pragma once
// One item as an inventory or a run's picked items keep it: the item and how many pieces of it are
// held at each level.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/profile/Item.h"

namespace VXH {

struct InventorySlot {
    // Pieces of one item held at one level.
    struct ItemAmount {
        std::int32_t Amount = 0;
        std::int32_t Level = 0;
    };

    std::string ItemName;
    std::string ID;
    const Item* item = nullptr;
    std::vector<ItemAmount> Amount;  // one entry a level, in the order the levels came
    std::int32_t SelectedLevel = 1;

    InventorySlot() = default;
    // Holds `amount` pieces at the item's level.
    InventorySlot(const Item& slotItem, int amount, std::string id)
        : ItemName(slotItem.itemName), ID(std::move(id)), item(&slotItem), Amount{{amount, slotItem.Level}} {}

    // Adds to the entry of that level, or appends one.
    void AddToAmount(int amount, int level) {
        for (ItemAmount& entry : Amount) {
            if (entry.Level == level) {
                entry.Amount += amount;
                return;
            }
        }
        Amount.push_back({amount, level});
    }
    // The pieces held at that level; 0 when there are none.
    int ReturnAmount(int level) const {
        for (const ItemAmount& entry : Amount) {
            if (entry.Level == level) {
                return entry.Amount;
            }
        }
        return 0;
    }
};

}  // namespace VXH
