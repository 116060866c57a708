#pragma once
// The player's progress and economy as the profile keeps it in memory and in the user record. Screens
// and modes change the local copy themselves and queue the same change as a transaction, which the
// cloud functions apply to the stored copy.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/JDateTime.h"
#include "common/RecordJson.h"
#include "engine/core/EnumNames.h"
#include "profile/inventory/InventorySlot.h"
#include "profile/missions/ProfileMissions.h"

namespace VXH {

struct StageData {
    std::string ID;  // the stage asset's, "Stage1"
    std::int32_t HighestWave = 0;
    std::int32_t Attempts = 0;  // wave-mode runs started on it
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    bool Won = false;  // the server's; the client never sets it

    StageData() = default;
    StageData(std::string id, std::int32_t highestWave) : ID(std::move(id)), HighestWave(highestWave) {}
};
BRACKWYN_RECORD(StageData, ID, HighestWave, Attempts, Wins, Losses, Won)

struct OwnedCar {
    std::string ID;
    std::int32_t Level = 0;

    OwnedCar() = default;
    OwnedCar(std::string id, std::int32_t level) : ID(std::move(id)), Level(level) {}
};
BRACKWYN_RECORD(OwnedCar, ID, Level)

// The car, weapon or armour in use.
struct EquippedItemData {
    std::string ID;
    std::int32_t Level = 0;

    EquippedItemData() = default;
    EquippedItemData(std::string id, std::int32_t level) : ID(std::move(id)), Level(level) {}
};
BRACKWYN_RECORD(EquippedItemData, ID, Level)

struct InventorySlotData {
    std::string ID;  // "Armor_Common_BasicArmor"
    std::vector<InventorySlot::ItemAmount> Amount;

    InventorySlotData() = default;
    // Without amounts the player holds one piece at level 1.
    InventorySlotData(std::string id, std::optional<std::vector<InventorySlot::ItemAmount>> amount)
        : ID(std::move(id)),
          Amount(amount ? std::move(*amount) : std::vector<InventorySlot::ItemAmount>{{1, 1}}) {}
};
BRACKWYN_RECORD(InventorySlotData, ID, Amount)

// The last claim of one timed loot box.
struct Timer {
    std::string ID;
    Brackwyn::JDateTime LastClaimTime;

    Timer() = default;
    Timer(std::string id, Brackwyn::JDateTime lastClaimTime)
        : ID(std::move(id)), LastClaimTime(lastClaimTime) {}
};
BRACKWYN_RECORD(Timer, ID, LastClaimTime)

struct ProfileStats {
    // One-time flags, recorded by name in ProfileFlags.
    enum class Flags {
        GotFirstCarUpgrade = 0,
        GotFirstWeaponUpgrade = 1,
        GotFirstArmorUpgrade = 2,
        EnteredFirstRun = 3,
        FinishedFirstRun = 4,
        AssignedControlScheme = 5,
        AssignedName = 6,
        EnteredPVP = 7,
        FinishedPVPMatch = 8,
    };
    friend constexpr auto NamesOf(Flags) {
        return engine::EnumNames<Flags>({{Flags::GotFirstCarUpgrade, "GotFirstCarUpgrade"},
                                         {Flags::GotFirstWeaponUpgrade, "GotFirstWeaponUpgrade"},
                                         {Flags::GotFirstArmorUpgrade, "GotFirstArmorUpgrade"},
                                         {Flags::EnteredFirstRun, "EnteredFirstRun"},
                                         {Flags::FinishedFirstRun, "FinishedFirstRun"},
                                         {Flags::AssignedControlScheme, "AssignedControlScheme"},
                                         {Flags::AssignedName, "AssignedName"},
                                         {Flags::EnteredPVP, "EnteredPVP"},
                                         {Flags::FinishedPVPMatch, "FinishedPVPMatch"}});
    }

    std::int32_t Gold = 0;
    std::int32_t Gems = 0;
    std::int32_t XP = 0;            // the level follows from it
    std::vector<StageData> Stages;  // unlocked stages, in unlock order
    // Tutorial progress; the stored value moves through VXHProfile::UpdateTutorialProgress.
    std::int32_t ActiveTutorialStage = 0;
    std::optional<ProfileMissions> Missions;
    std::int32_t ExtraLives = 0;
    std::vector<InventorySlotData> Inventory;
    std::vector<OwnedCar> OwnedCars;
    std::optional<EquippedItemData> EquippedArmor;
    std::optional<EquippedItemData> EquippedWeapon;
    std::optional<EquippedItemData> EquippedCar;
    std::string SelectedStageID;  // the next wave-mode run's
    std::string CurrentDeviceID;  // the installation that last loaded the profile
    std::vector<Timer> LootboxTimers;
    std::vector<std::string> ProfileFlags;  // recorded flags' names, in recording order
    std::int32_t PurchaseAmount = 0;        // in-app purchases so far
    bool RemovedAds = false;
    Brackwyn::JDateTime LastStageUpdateTime;  // the server's last update of the stage progress

    // The values a new player starts with; the record must be freshly made.
    void InitStats();

    // The first entry of that exact id, or null.
    StageData* GetStageData(std::string_view id);
    bool IsStageUnlocked(std::string_view id) { return GetStageData(id) != nullptr; }
    // Only upward, and only on an unlocked stage.
    bool SetStageHighestWave(std::string_view id, std::int32_t newHighestWave);
    std::int32_t GetStageHighestWave(std::string_view id);
    void UnlockStage(std::string_view id);

    // The zero time for a box never claimed.
    Brackwyn::JDateTime GetLastClaimTimeForLootBoxWithID(std::string_view id) const;
    void AddLastClaimTimeForLootBoxWithID(std::string_view id);
};
BRACKWYN_RECORD(ProfileStats, Gold, Gems, XP, Stages, ActiveTutorialStage, Missions, ExtraLives, Inventory,
                OwnedCars, EquippedArmor, EquippedWeapon, EquippedCar, SelectedStageID, CurrentDeviceID,
                LootboxTimers, ProfileFlags, PurchaseAmount, RemovedAds, LastStageUpdateTime)

}  // namespace VXH
