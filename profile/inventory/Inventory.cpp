/*
 * Turns the profile's inventory entries into slots bound to catalogue items, then answers lookups
 * by item id from those slots. A refresh rebuilds the whole container, so slot pointers got
 * earlier dangle and the levels in use must be marked again afterwards.
 */
#include "profile/inventory/Inventory.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

void Inventory::RefreshInventoryFromProfile(const std::vector<VXH::InventorySlotData>& inventorySlotsData,
                                            int /*Gems*/, int /*Gold*/, int XP) {
    Container.clear();
    for (const VXH::InventorySlotData& entry : inventorySlotsData) {
        // With no catalogue assigned no id resolves, and the inventory ends up empty.
        const Item* item = DropsScriptable ? DropsScriptable->GetItem(entry.ID) : nullptr;
        if (item == nullptr) {
            continue;
        }
        VXH::InventorySlot& slot = Container.emplace_back();
        slot.ID = entry.ID;
        slot.item = item;
        slot.ItemName = item->itemName;
        slot.Amount = entry.Amount;
    }
    TotalXP = XP;
}

void Inventory::RefreshSelectedItem(const VXH::EquippedItemData& itemData) {
    // Not the fallback slot: an item that is not held leaves every other item's level as it is.
    VXH::InventorySlot* slot = FindItem(itemData.ID);
    // FindItem may have returned the first slot for an unknown id, so the id is compared again
    // before the level is written.
    if (slot != nullptr && slot->item->ID == itemData.ID) {
        slot->SelectedLevel = itemData.Level;
    }
}

VXH::InventorySlot* Inventory::FindItem(std::string_view ID) {
    if (Container.empty()) {
        return nullptr;
    }
    for (VXH::InventorySlot& slot : Container) {
        if (slot.item != nullptr && slot.item->ID == ID) {
            return &slot;
        }
    }
    engine::Log::Error("Item could not be found, check ID in player prefs | " + std::string(ID));
    // Not null, as the empty container returned earlier.
    return &Container.front();
}

void Inventory::Describe(engine::TypeBuilder<Inventory>& type) {
    type.Field("DropsScriptable", &Inventory::DropsScriptable, engine::Required)
        .Field("TotalXP", &Inventory::TotalXP);
}
