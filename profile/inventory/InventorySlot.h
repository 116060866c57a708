#pragma once
// What the profile's inventory entries hold of the inventory's slots: how many pieces at each level.

#include <cstdint>

#include "common/RecordJson.h"

namespace VXH {

// The resource an item kind is upgraded with.
enum class ResourceType { Car = 0, Shield = 1, Weapon = 2 };

struct InventorySlot {
    // Pieces of one item held at one level.
    struct ItemAmount {
        std::int32_t Amount = 0;
        std::int32_t Level = 0;
    };
};
BRACKWYN_RECORD(InventorySlot::ItemAmount, Amount, Level)

}  // namespace VXH
