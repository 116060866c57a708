#pragma once
// What the profile's inventory entries hold of the inventory's slots: how many pieces at each level.

#include "common/RecordJson.h"
#include "interfaces/profile/InventorySlot.h"

namespace VXH {

// The resource an item kind is upgraded with.
enum class ResourceType { Car = 0, Shield = 1, Weapon = 2 };

BRACKWYN_RECORD(InventorySlot::ItemAmount, Amount, Level)

}  // namespace VXH
