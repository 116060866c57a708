#pragma once
// The player's holdings as matches and menus read them: one slot an item, with the pieces held at
// each level and, for the equipped weapon and armour, the level in use. Rebuilt from the local
// profile at every profile load; the stored profile changes only through the cloud functions. A slot
// keeps its own copy of its entry's amounts, since a profile reload replaces the entries it came from.

#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "modes/Drops.h"
#include "profile/records/ProfileStats.h"

class Inventory : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<Inventory>& type);

    std::vector<VXH::InventorySlot> Container;  // in the order the profile lists the items
    engine::AssetRef<Drops> DropsScriptable;    // the item catalogue the ids are looked up in
    int TotalXP = 0;                            // the player's experience total

    // One slot for each entry whose id the catalogue knows, with the entry's amounts; an entry the
    // catalogue lacks stays in the profile but gets no slot. The gems and gold are the profile's
    // wallet, which the slots do not keep.
    void RefreshInventoryFromProfile(const std::vector<VXH::InventorySlotData>& inventorySlotsData, int Gems,
                                     int Gold, int XP);
    // Marks the level in use of the equipped item's slot; nothing when the item is not held.
    void RefreshSelectedItem(const VXH::EquippedItemData& itemData);

    // The slot of that item id; null for an empty inventory. Callers rely on getting a slot back, so
    // an id that no slot holds gives the first slot, with the error in the log.
    VXH::InventorySlot* FindItem(std::string_view ID);
};
