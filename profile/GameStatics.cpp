#include "profile/GameStatics.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

// What a new player starts with; every piece at level 1.
constexpr std::string_view kNewPlayerCar = "LaraCar";
constexpr std::string_view kNewPlayerWeapon = "Damage_Common_FastMachineGun";
constexpr std::string_view kNewPlayerArmor = "Armor_Common_BasicArmor";
constexpr int kNewPlayerLevel = 1;

}  // namespace

GameStatics* GameStatics::Instance() {
    return dynamic_cast<GameStatics*>(IGameStatics::Instance());
}

const Item* GameStatics::GetItem(std::string_view id) const {
    return DropsScriptable ? DropsScriptable->GetItem(id) : nullptr;
}

IGameStatics::EquippedIDs GameStatics::Equipped() const {
    return {std::string(kNewPlayerCar), std::string(kNewPlayerWeapon), std::string(kNewPlayerArmor)};
}

IGameStatics::InventoryItem GameStatics::FindItem(std::string_view id) const {
    return {DropsScriptable ? DropsScriptable->GetItem(id) : nullptr, kNewPlayerLevel};
}

CarStatsScriptable* GameStatics::FindCarInOriginal(std::string_view id) const {
    return CarsSciptable ? CarsSciptable->FindCarInOriginal(id) : nullptr;
}

void GameStatics::AddToLocalWallet(int gold, int gems) {
    if (VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer()) {
        player->ProfileStats.Gold += gold;
        player->ProfileStats.Gems += gems;
    }
}

void GameStatics::CreditDroppedItem(const Item& item, int amount) {
    VXH::TransactionManager::Instance().StagePickedUpItem(item.ID);
    VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer();
    if (profile == nullptr) {
        return;
    }
    const std::string id = DropsScriptable ? DropsScriptable->GetId(item) : item.ID;
    std::vector<VXH::InventorySlotData>& inventory = profile->ProfileStats.Inventory;
    const auto slot = std::find_if(inventory.begin(), inventory.end(),
                                   [&id](const VXH::InventorySlotData& entry) { return entry.ID == id; });
    if (slot == inventory.end()) {
        inventory.emplace_back(id, std::vector<VXH::InventorySlot::ItemAmount>{{amount, item.Level}});
        return;
    }
    const auto level = std::find_if(slot->Amount.begin(), slot->Amount.end(),
                                    [&item](const auto& entry) { return entry.Level == item.Level; });
    if (level == slot->Amount.end()) {
        slot->Amount.push_back({amount, item.Level});
    } else {
        level->Amount += amount;
    }
}

void GameStatics::CreditDroppedGold(int gold) {
    VXH::TransactionManager::Instance().StageEarnedGold(gold);
    if (VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer()) {
        profile->ProfileStats.Gold += gold;
    }
}

void GameStatics::RecordDroppedHeart() {
    VXH::TransactionManager::Instance().StagePickedUpHeart();
}

void GameStatics::AddMissionTracker(std::string_view missionID, float amount) {
    VXH::CollectiveProfile* profile = VXH::VXHProfile::LocalPlayer();
    if (profile == nullptr || !profile->ProfileStats.Missions) {
        return;
    }
    for (VXH::MissionProgress& mission : profile->ProfileStats.Missions->ActiveMissions) {
        if (mission.ID == missionID) {
            const auto added = static_cast<std::int32_t>(amount);
            VXH::TransactionManager::Instance().UpdateMissionTracker(
                {mission.ID, mission.Tracker, mission.Tracker + added});
            mission.Tracker += added;
            return;
        }
    }
}

void GameStatics::Describe(engine::TypeBuilder<GameStatics>& type) {
    type.Base<IGameStatics>()
        .Field("CarsSciptable", &GameStatics::CarsSciptable, engine::Required)
        .Field("DropsScriptable", &GameStatics::DropsScriptable, engine::Required);
}
