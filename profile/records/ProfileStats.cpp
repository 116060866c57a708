/*
 * Fills a new player's record and keeps its stage list and loot-box timers, both searched linearly
 * by id. A stage counts as unlocked simply by having an entry, so the wave methods depend on
 * UnlockStage or InitStats having added one. Adding a stage can move the list's storage, so a
 * pointer from GetStageData must not be kept across an unlock.
 */
#include "profile/records/ProfileStats.h"

#include <algorithm>

namespace VXH {

// The lists are appended to, not cleared, so a second call would duplicate the starting items, car
// and stage.
void ProfileStats::InitStats() {
    Gold = 500;
    Gems = 0;
    XP = 0;
    Inventory.emplace_back("Armor_Common_BasicArmor", std::vector<InventorySlot::ItemAmount>{{1, 1}});
    Inventory.emplace_back("Damage_Common_FastMachineGun", std::vector<InventorySlot::ItemAmount>{{1, 1}});
    Inventory.emplace_back("Resource_Common_Damage", std::vector<InventorySlot::ItemAmount>{{5, 0}});
    Inventory.emplace_back("Resource_Common_Car", std::vector<InventorySlot::ItemAmount>{{5, 0}});
    // The equipped ids repeat ids added above, because the inventory marks a level in use only on
    // an item that is held.
    EquippedWeapon = EquippedItemData("Damage_Common_FastMachineGun", 1);
    EquippedArmor = EquippedItemData("Armor_Common_BasicArmor", 1);
    OwnedCars.emplace_back("LaraCar", 1);
    EquippedCar = EquippedItemData("LaraCar", 1);
    Stages.emplace_back("Stage1", 0);
    SelectedStageID = Stages.front().ID;
}

StageData* ProfileStats::GetStageData(std::string_view id) {
    const auto found =
        std::find_if(Stages.begin(), Stages.end(), [id](const StageData& stage) { return stage.ID == id; });
    return found != Stages.end() ? &*found : nullptr;
}

bool ProfileStats::SetStageHighestWave(std::string_view id, std::int32_t newHighestWave) {
    StageData* stage = GetStageData(id);
    // With 7 stored, 7 returns false and 8 is stored and returns true.
    if (stage == nullptr || newHighestWave <= stage->HighestWave) {
        return false;
    }
    stage->HighestWave = newHighestWave;
    return true;
}

std::int32_t ProfileStats::GetStageHighestWave(std::string_view id) {
    const StageData* stage = GetStageData(id);
    // A locked stage and one with no wave reached both read 0.
    return stage != nullptr ? stage->HighestWave : 0;
}

void ProfileStats::UnlockStage(std::string_view id) {
    if (!IsStageUnlocked(id)) {
        Stages.emplace_back(std::string(id), 0);
    }
}

Brackwyn::JDateTime ProfileStats::GetLastClaimTimeForLootBoxWithID(std::string_view id) const {
    const auto found = std::find_if(LootboxTimers.begin(), LootboxTimers.end(),
                                    [id](const Timer& timer) { return timer.ID == id; });
    return found != LootboxTimers.end() ? found->LastClaimTime : Brackwyn::JDateTime();
}

void ProfileStats::AddLastClaimTimeForLootBoxWithID(std::string_view id) {
    const Brackwyn::JDateTime now = Brackwyn::JDateTime::NowTimestamp();
    const auto found = std::find_if(LootboxTimers.begin(), LootboxTimers.end(),
                                    [id](const Timer& timer) { return timer.ID == id; });
    // An existing timer is overwritten, which keeps one entry per box.
    if (found != LootboxTimers.end()) {
        found->LastClaimTime = now;
    } else {
        LootboxTimers.emplace_back(std::string(id), now);
    }
}

}  // namespace VXH
