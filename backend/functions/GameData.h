#pragma once
// The game data the economy functions decide by, read from the stored "GameSettings/v5": the
// "GameData" document the game itself loads at start-up, and beside it the server's own tables of
// the items and stages of the content pack, which the game keeps in its assets. A function reads it
// once per call, so a reseeded server decides by the new values at once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/CloudFunctions.h"
#include "common/RecordJson.h"
#include "common/rules/EconomyCodes.h"
#include "common/rules/GameDataRecords.h"

namespace backend::functions {

// Item kinds by their wire numbers.
enum class ItemType { Armor = 0, Damage = 1, Car = 2, Wild = 3, Heart = 4, Resource = 5 };
using Brackwyn::Common::Rules::ResourceType;

struct CarBase {
    std::string CarID;
    int BaseHealth = 0;
    int BaseDamage = 0;
    int DamageMultiplier = 0;
    int DamageIncrement = 0;
    float HPMod = 0.0f;
    int HPIncrement = 3;
};
BRACKWYN_RECORD(CarBase, CarID, BaseHealth, BaseDamage, DamageMultiplier, DamageIncrement, HPMod, HPIncrement)

struct ArmorBase {
    std::string ID;
    float BaseArmorHealth = 0.0f;
    float IncrementBase = 0.0f;
    int Rarity = 0;
};
BRACKWYN_RECORD(ArmorBase, ID, BaseArmorHealth, IncrementBase, Rarity)

struct WeaponBase {
    std::string ID;
    float AttackBonus = 0.0f;
    float IncrementBase = 0.0f;
    float Modifier = 0.0f;
    int Rarity = 0;
};
BRACKWYN_RECORD(WeaponBase, ID, AttackBonus, IncrementBase, Modifier, Rarity)

struct InAppProduct {
    std::string ProductID;
    float Price = 0.0f;
    int Type = 0;
    bool Active = false;
    int Amount = 1;
    std::string ItemID = "Gems";
    int Order = 0;
    float Multiplier = 1.0f;
};
BRACKWYN_RECORD(InAppProduct, ProductID, Price, Type, Active, Amount, ItemID, Order, Multiplier)

struct Stamp {
    std::int64_t value = 0;
};
BRACKWYN_RECORD(Stamp, value)

// The document as the game reads it; its stamp and version rule are the client's alone.
struct GameDataDocument {
    GlobalVariables Globals;
    std::vector<CarBase> Cars;
    std::vector<ArmorBase> Armors;
    std::vector<WeaponBase> Weapons;
    std::vector<EnemyBaseData> Enemies;
    std::vector<LootBoxBaseData> LootBoxes;
    std::vector<InAppProduct> InAppPurchases;
    std::vector<GoldPackage> GoldPackages;
    std::vector<VXH::MissionSetData> MissionSets;
    Stamp LastStageUpdateTime;
};
BRACKWYN_RECORD(GameDataDocument, Globals, Cars, Armors, Weapons, Enemies, LootBoxes, InAppPurchases,
                GoldPackages, MissionSets, LastStageUpdateTime)

// One item of the content pack: its kind, the resource kind it is (a resource) or is upgraded with
// (a weapon or an armour), its rarity and the level a new piece enters the inventory at.
struct ItemEntry {
    std::string ID;
    int Type = 0;
    int ResourceType = 0;
    int Rarity = 0;
    int Level = 1;

    bool Is(ItemType kind) const { return Type == static_cast<int>(kind); }
};
BRACKWYN_RECORD(ItemEntry, ID, Type, ResourceType, Rarity, Level)

// One wave of a stage in play order; its kind names the category its enemies are killed in.
struct StageWave {
    int Kind = 0;  // Normal, MiniBoss, Boss
    std::vector<WaveEnemy> Enemies;
    int NumberOfHearts = 0;
    int NumberOfDrops = 0;
};
BRACKWYN_RECORD(StageWave, Kind, Enemies, NumberOfHearts, NumberOfDrops)

struct StageEntry {
    std::string ID;
    std::vector<StageWave> Waves;
    std::vector<std::string> DropsLootTableItemIDs;
    std::vector<std::string> InGameGarageStoreLootTableItemIDs;
    int NormalEnemyXP = 30;
    int MinibossEnemyXP = 50;
    int BossEnemyXP = 250;
    int NormalEnemyGoldStackNum = 1;
    int MiniBossEnemyGoldStackNum = 3;
    int BossEnemyGoldStackNum = 6;
    std::string StageIDToUnlock;
    int ResourceModifier = 1;
};
BRACKWYN_RECORD(StageEntry, ID, Waves, DropsLootTableItemIDs, InGameGarageStoreLootTableItemIDs,
                NormalEnemyXP, MinibossEnemyXP, BossEnemyXP, NormalEnemyGoldStackNum,
                MiniBossEnemyGoldStackNum, BossEnemyGoldStackNum, StageIDToUnlock, ResourceModifier)

struct ServerTables {
    std::string TutorialStageID;  // the stage the tutorial match plays
    std::vector<ItemEntry> Items;
    std::vector<StageEntry> Stages;
};
BRACKWYN_RECORD(ServerTables, TutorialStageID, Items, Stages)

class GameData {
public:
    // Where the settings live; the game reads "<this>/GameData".
    static constexpr std::string_view kLocation = "GameSettings/v5";

    // The stored settings, or nothing (logged with its reason) when they are missing or malformed.
    static std::optional<GameData> Read(DatabaseAccess& database);
    // The settings of one version as stored ({"GameData": ..., "ServerTables": ...}), or why not.
    static Brackwyn::Common::RecordResult<GameData> FromJson(const nlohmann::json& settings);

    const GlobalVariables& Globals() const { return document_.Globals; }
    // The highest level an item of that rarity reaches, or none when the game data names none.
    std::optional<int> ItemsLevelMax(int rarity) const;
    const std::vector<CarBase>& Cars() const { return document_.Cars; }
    const CarBase* Car(std::string_view id) const;
    const ArmorBase* Armor(std::string_view id) const;
    const WeaponBase* Weapon(std::string_view id) const;
    const LootBoxBaseData* LootBox(std::string_view id) const;
    const InAppProduct* Product(std::string_view productId) const;
    const GoldPackage* Package(std::string_view id) const;
    const std::vector<VXH::MissionSetData>& MissionSets() const { return document_.MissionSets; }
    std::int64_t LastStageUpdateTime() const { return document_.LastStageUpdateTime.value; }

    const ItemEntry* Item(std::string_view id) const;
    // The resource item of that kind, the first the table lists.
    const ItemEntry* Resource(ResourceType kind) const;
    const StageEntry* Stage(std::string_view id) const;
    const std::string& TutorialStageID() const { return tables_.TutorialStageID; }

private:
    GameData(GameDataDocument document, ServerTables tables)
        : document_(std::move(document)), tables_(std::move(tables)) {}

    GameDataDocument document_;
    ServerTables tables_;
};

}  // namespace backend::functions
