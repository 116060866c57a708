#pragma once
// The game data: one document of balance values and catalogues that the database holds for the
// settings version ("GameSettings/v5/GameData"), read once at the start or taken from the device's
// copy while the document's stamp ("State") says it is current. Plain records read by field name; a
// key the stored JSON lacks keeps the default given here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "combat/armor/ArmorScriptable.h"
#include "combat/weapons/WeaponScriptable.h"
#include "common/JDateTime.h"
#include "common/RecordJson.h"
#include "common/rules/GameDataRecords.h"
#include "interfaces/profile/Item.h"

// The cache stamp: a copy is current while its own Timestamp equals the stored one.
struct GameDataState {
    std::int64_t Timestamp = 0;
    bool UseCache = true;  // false forces a fresh read
    bool ResetCache = false;
};
BRACKWYN_RECORD(GameDataState, Timestamp, UseCache, ResetCache)

// A platform's version rule.
struct RemoteConfigValues {
    std::string CurrentVersion;  // the lowest version allowed while updates are forced
    bool ForceUpdate = false;
};
BRACKWYN_RECORD(RemoteConfigValues, CurrentVersion, ForceUpdate)

struct RemoteConfig {
    RemoteConfigValues Android;
    RemoteConfigValues iOS;

    const RemoteConfigValues& UsedConfigs() const { return Android; }
    void SetDefaults(const RemoteConfigValues& defaultValues) { Android = iOS = defaultValues; }
};
BRACKWYN_RECORD(RemoteConfig, Android, iOS)

// A car's base values, matched to the catalogue car of that id.
struct CarBaseData {
    std::string CarID;
    int BaseHealth = 0;
    int BaseDamage = 0;
    int DamageMultiplier = 0;
    int DamageIncrement = 0;
    float HPMod = 0.0f;
    int HPIncrement = 0;
};
BRACKWYN_RECORD(CarBaseData, CarID, BaseHealth, BaseDamage, DamageMultiplier, DamageIncrement, HPMod,
                HPIncrement)

// The armour and weapon records are the catalogue items' own (combat).
BRACKWYN_RECORD(ArmorBaseData, ID, BaseArmorHealth, IncrementBase, Rarity)

BRACKWYN_RECORD(WeaponBaseData, ID, AttackBonus, IncrementBase, Modifier, Rarity)

struct GameData {
    GameDataState State;
    ::RemoteConfig RemoteConfig;
    GlobalVariables Globals;
    std::vector<CarBaseData> Cars;
    std::vector<ArmorBaseData> Armors;
    std::vector<WeaponBaseData> Weapons;
    std::vector<EnemyBaseData> Enemies;
    std::vector<LootBoxBaseData> LootBoxes;
    // The store's products and the mission sets, kept as stored for the purchases and the missions.
    nlohmann::ordered_json InAppPurchases = nlohmann::ordered_json::array();
    std::vector<GoldPackage> GoldPackages;
    nlohmann::ordered_json MissionSets = nlohmann::ordered_json::array();
    Brackwyn::JDateTime LastStageUpdateTime;
    std::string AppleSignInMinVer;

    // The review-mode items never show.
    bool CanShowAppleReviewItems() const { return false; }
};
BRACKWYN_RECORD(GameData, State, RemoteConfig, Globals, Cars, Armors, Weapons, Enemies, LootBoxes,
                InAppPurchases, GoldPackages, MissionSets, LastStageUpdateTime, AppleSignInMinVer)
