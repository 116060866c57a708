#pragma once
// What the profile's inventory entries hold of the inventory's slots: how many pieces at each level.

#include "common/RecordJson.h"
#include "common/rules/EconomyCodes.h"
#include "interfaces/profile/InventorySlot.h"

namespace VXH {

using Brackwyn::Common::Rules::ResourceType;

BRACKWYN_RECORD(InventorySlot::ItemAmount, Amount, Level)

}  // namespace VXH
