// The shipped game settings: whole for the server's reader, and its item and stage tables and base
// values agreeing with the content pack's own assets, which the game plays by.

#include "backend/functions/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace backend::functions {
namespace {

namespace fs = std::filesystem;

// The root comes from the build's source directory, so the tests find the content whatever folder
// they are run from.
const fs::path kContent = fs::path(BRACKWYN_SOURCE_DIR) / "content";

// A missing or broken file makes the parser throw, which fails the test that asked for it instead
// of handing back an empty document.
nlohmann::json ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The fields of the asset a content reference such as "Weapons/Laser" names.
nlohmann::json Asset(const std::string& reference) {
    // References leave out both the assets folder and the extension: "Weapons/Laser" is read from
    // content/assets/Weapons/Laser.json.
    return ReadFile(kContent / "assets" / (reference + ".json"))["fields"];
}

// Reads the shipped settings with the server's own reader, so a test that uses this also requires
// that the document is accepted.
GameData Shipped() {
    Brackwyn::Common::RecordResult<GameData> read =
        GameData::FromJson(ReadFile(kContent / "backend" / "game_settings.json")["v5"]);
    if (!read) {
        // ASSERT macros need a function returning void, so the reason is reported by hand. The
        // abort follows because there is no GameData to return.
        ADD_FAILURE() << read.error;
        std::abort();
    }
    // The value is a member of `read` and not a local variable, so it would be copied without the
    // explicit move.
    return std::move(*read.value);
}

std::vector<std::string> Texts(const nlohmann::json& list) {
    return list.get<std::vector<std::string>>();
}

int RarityOf(const nlohmann::json& asset) {
    // A missing Quality counts as Common, so 0. A name that is not in the map makes at() throw, so
    // a new quality has to be added here before its items can be compared.
    static const std::map<std::string, int> rarities = {{"Common", 0}, {"Uncommon", 1}, {"Rare", 2}};
    return rarities.at(asset.value("Quality", "Common"));
}

// Follows three levels of references: the loot table names part tables, each part lists items, and
// each item asset holds the ID that the server uses. The set drops repeats, so an item found in
// two parts counts once.
std::set<std::string> LootTableItemIds(const std::string& reference) {
    const nlohmann::json tables = Asset(reference);
    std::vector<std::string> parts = tables["itemTables"];
    // The resource table is a single reference beside the list of item tables; adding it to the
    // list lets one loop read them all.
    parts.push_back(tables["resourceTable"]);
    std::set<std::string> ids;
    for (const std::string& part : parts) {
        for (const std::string& item : Texts(Asset(part)["itemList"])) {
            ids.insert(Asset(item)["ID"].get<std::string>());
        }
    }
    return ids;
}

TEST(GameDataTest, ShippedDocumentHoldsEverySection) {
    const GameData data = Shipped();
    EXPECT_EQ(data.Globals().ItemsLevelMax.size(), 3u);
    EXPECT_EQ(data.ItemsLevelMax(2), data.Globals().ItemsLevelMax[2]);
    // The limits are indexed by rarity, 0 to 2, so 3 is the first index past the end and must give
    // no value.
    EXPECT_EQ(data.ItemsLevelMax(3), std::nullopt);
    EXPECT_GT(data.LastStageUpdateTime(), 0);
    EXPECT_NE(data.Product("gems_small"), nullptr);
    EXPECT_NE(data.Package("Gold_Small"), nullptr);

    // Three sets over the thirteen missions the game advances.
    const std::set<std::string> missionIds = {
        "Level_Up",     "Owned_Cars",    "Upgrade_Car",  "Level_Weapon",    "Upgrade_Armor",
        "Disassemble",  "Unlock_Loot",   "Collect_Gold", "Defeat_MiniBoss", "Defeat_Boss",
        "Finish_Stage", "Survive_Waves", "Deal_Damage"};
    ASSERT_EQ(data.MissionSets().size(), 3u);
    std::set<std::string> inSets;
    for (const VXH::MissionSetData& set : data.MissionSets()) {
        for (const VXH::MissionData& mission : set.Missions) {
            inSets.insert(mission.ID);
        }
        EXPECT_TRUE(missionIds.contains(set.ReplacementMission.ID));
        // The replacement steps in for Owned_Cars once every car is owned, so it cannot be that
        // mission itself.
        EXPECT_NE(set.ReplacementMission.ID, "Owned_Cars");
    }
    // Equality works both ways: each of the thirteen missions appears in some set, and no set
    // holds one outside them. Replacements are not collected, so they cannot fill a gap.
    EXPECT_EQ(inSets, missionIds);

    // A box of every type and of every tier; each gives items the server knows, a resource box
    // resources only and in an amount.
    const nlohmann::json document = ReadFile(kContent / "backend" / "game_settings.json")["v5"]["GameData"];
    // The raw document supplies the IDs to walk through, and each box is then looked up through
    // the reader, so a box lost in reading is noticed.
    std::set<int> types;
    std::set<int> tiers;
    for (const nlohmann::json& entry : document["LootBoxes"]) {
        const LootBoxBaseData* box = data.LootBox(entry["ID"].get<std::string>());
        ASSERT_NE(box, nullptr);
        types.insert(static_cast<int>(box->Type));
        tiers.insert(static_cast<int>(box->Tier));
        EXPECT_GE(static_cast<int>(box->ItemIDs.size()), 1) << box->ID;
        EXPECT_GE(box->NumberOfGifts, 1) << box->ID;
        // Both sides are conditions, so this holds in two directions: a paid box has a price, and
        // a box of another type has none.
        EXPECT_EQ(box->Price > 0, box->Type == LootType::Paid) << box->ID;
        for (const std::string& id : box->ItemIDs) {
            const ItemEntry* item = data.Item(id);
            ASSERT_NE(item, nullptr) << box->ID << " " << id;
            // This too works in both directions: a resource box gives nothing but resources, and
            // other boxes give none.
            EXPECT_EQ(item->Is(ItemType::Resource), box->Tier == Tier::resource) << box->ID << " " << id;
        }
        EXPECT_EQ(box->ResourceAmount > 0, box->Tier == Tier::resource) << box->ID;
    }
    // The boxes seen must cover exactly types 0 to 2 and tiers 0 to 3, so removing the last box of
    // a kind fails here.
    EXPECT_EQ(types, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(tiers, (std::set<int>{0, 1, 2, 3}));
}

TEST(GameDataTest, MalformedSettingsAreRefusedWithTheirReason) {
    // The reasons are fragments searched for in the error. The first two rows lack a section, the
    // third has a number where the cars belong, and the fourth has text where a level belongs; the
    // last two must name the section at fault.
    const struct {
        nlohmann::json settings;
        std::string reason;
    } cases[] = {
        {nlohmann::json::object(), "holds no"},
        {{{"GameData", nlohmann::json::object()}}, "holds no"},
        {{{"GameData", {{"Cars", 5}}}, {"ServerTables", nlohmann::json::object()}}, "GameData:"},
        {{{"GameData", nlohmann::json::object()}, {"ServerTables", {{"Items", {{{"Level", "one"}}}}}}},
         "ServerTables:"},
    };
    for (const auto& c : cases) {
        const Brackwyn::Common::RecordResult<GameData> read = GameData::FromJson(c.settings);
        EXPECT_FALSE(read) << c.settings;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << read.error;
    }
    // Missing sections keep the game's defaults.
    const auto bare = GameData::FromJson(
        {{"GameData", nlohmann::json::object()}, {"ServerTables", nlohmann::json::object()}});
    // Stops the test here if the read failed, since the lines below dereference the value.
    ASSERT_TRUE(bare) << bare.error;
    EXPECT_EQ(bare.value->Globals().GemBase, 5);
    EXPECT_EQ(bare.value->Item("Armor_Common_BasicArmor"), nullptr);
}

// Every item of the catalogue once, as its asset says; resource pieces are kept at level 0, and the
// catalogue lists the resources in the order car, weapon, shield.
TEST(GameDataTest, ItemTableAndBaseValuesMatchTheCatalogue) {
    const GameData data = Shipped();
    const nlohmann::json drops = Asset("Items/Drops");
    // Counts the catalogue's items as they are found. Compared with the size of the server's table
    // at the end, it shows that the table has no entries beyond the catalogue.
    std::size_t listed = 0;
    for (const char* list : {"CommonItems", "UnCommonItems", "RareItems"}) {
        for (const std::string& reference : Texts(drops[list])) {
            const nlohmann::json asset = Asset(reference);
            const std::string id = asset["ID"];
            // The folder in the reference decides between armor and weapon, and with it the
            // expected type, the resource that goes with it and the base table to look in.
            const bool armor = reference.starts_with("Armors/");
            const ItemEntry* item = data.Item(id);
            ASSERT_NE(item, nullptr) << id;
            ++listed;
            EXPECT_TRUE(item->Is(armor ? ItemType::Armor : ItemType::Damage)) << id;
            EXPECT_EQ(item->ResourceType,
                      static_cast<int>(armor ? ResourceType::Shield : ResourceType::Weapon));
            EXPECT_EQ(item->Rarity, RarityOf(asset)) << id;
            // A field the asset leaves out is compared with the fallback given here, so an asset
            // without a Level expects 1 in the server's table. The base values below work the same
            // way.
            EXPECT_EQ(item->Level, asset.value("Level", 1)) << id;
            if (armor) {
                const ArmorBase* base = data.Armor(id);
                ASSERT_NE(base, nullptr) << id;
                EXPECT_FLOAT_EQ(base->BaseArmorHealth, asset["baseArmorHealth"].get<float>()) << id;
                EXPECT_FLOAT_EQ(base->IncrementBase, asset.value("UpgradeIncrementBase", 4.0f)) << id;
                EXPECT_EQ(base->Rarity, item->Rarity) << id;
            } else {
                const WeaponBase* base = data.Weapon(id);
                ASSERT_NE(base, nullptr) << id;
                EXPECT_FLOAT_EQ(base->AttackBonus, asset["atkBonus"].get<float>()) << id;
                EXPECT_FLOAT_EQ(base->IncrementBase, asset.value("IncrementBase", 2.0f)) << id;
                EXPECT_FLOAT_EQ(base->Modifier, asset.value("Modifier", 50.0f)) << id;
                EXPECT_EQ(base->Rarity, item->Rarity) << id;
            }
        }
    }
    const ResourceType kinds[] = {ResourceType::Car, ResourceType::Weapon, ResourceType::Shield};
    // The loop below pairs Resources[i] with kinds[i], so the list must have exactly three entries
    // in that order.
    ASSERT_EQ(drops["Resources"].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const nlohmann::json asset = Asset(drops["Resources"][i]);
        const ItemEntry* item = data.Item(asset["ID"].get<std::string>());
        ASSERT_NE(item, nullptr) << asset["ID"];
        ++listed;
        EXPECT_TRUE(item->Is(ItemType::Resource));
        EXPECT_EQ(item->Level, 0);
        EXPECT_EQ(item->Rarity, RarityOf(asset));
        // Compares addresses: the lookup by kind and the lookup by ID must lead to the same entry,
        // not to two that look alike.
        EXPECT_EQ(data.Resource(kinds[i]), item);
    }
    EXPECT_EQ(ReadFile(kContent / "backend" / "game_settings.json")["v5"]["ServerTables"]["Items"].size(),
              listed);

    for (const std::string& reference : Texts(Asset("Catalogues/CarsData")["TotalCars"])) {
        const nlohmann::json car = Asset(reference);
        const CarBase* base = data.Car(car["carName"].get<std::string>());
        ASSERT_NE(base, nullptr) << reference;
        EXPECT_EQ(base->BaseHealth, car["BaseHealth"]);
        EXPECT_EQ(base->BaseDamage, car["BaseDamage"]);
        EXPECT_EQ(base->DamageMultiplier, car["DamageMultiplier"]);
        EXPECT_EQ(base->DamageIncrement, car["DamageIncrement"]);
        EXPECT_FLOAT_EQ(base->HPMod, car["HPMod"].get<float>());
        EXPECT_EQ(base->HPIncrement, car["HPIncrement"]);
    }
    // Every catalogue car was found above, so equal sizes rule out a car that only the server
    // knows.
    EXPECT_EQ(data.Cars().size(), Asset("Catalogues/CarsData")["TotalCars"].size());

    const nlohmann::json enemies =
        ReadFile(kContent / "backend" / "game_settings.json")["v5"]["GameData"]["Enemies"];
    std::set<std::string> enemyIds;
    for (const nlohmann::json& enemy : enemies) {
        enemyIds.insert(enemy["ID"].get<std::string>());
    }
    std::set<std::string> assetIds;
    for (const std::string& reference : Texts(Asset("Enemies/EnemyData")["normalEnemyList"])) {
        const nlohmann::json enemy = Asset(reference);
        // An enemy's ID is its name and its type joined without a separator; the stage test below
        // builds it the same way.
        assetIds.insert(enemy["enemyName"].get<std::string>() + enemy["enemyType"].get<std::string>());
    }
    EXPECT_EQ(enemyIds, assetIds);
}

// Each stage asset's waves in play order (the last wave of a round is its mini-boss wave, of the last
// round the boss wave), what their kills yield, and the items its drops and store can give.
TEST(GameDataTest, StageTableMatchesTheStageAssets) {
    const GameData data = Shipped();
    std::size_t stages = 0;
    // The order of a directory listing is not specified, so each stage is looked up by its ID and
    // not by position.
    for (const fs::directory_entry& file : fs::directory_iterator(kContent / "assets" / "Stages")) {
        if (file.path().extension() != ".json") {
            continue;
        }
        ++stages;
        const nlohmann::json asset = ReadFile(file.path())["fields"];
        const StageEntry* stage = data.Stage(asset["ID"].get<std::string>());
        ASSERT_NE(stage, nullptr) << file.path();
        EXPECT_EQ(stage->StageIDToUnlock, asset.value("StageIDToUnlock", ""));
        EXPECT_EQ(stage->ResourceModifier, asset.value("ResourceModifier", 1));
        EXPECT_EQ(stage->NormalEnemyXP, asset.value("NormalEnemyXP", 30));
        EXPECT_EQ(stage->MinibossEnemyXP, asset.value("MiniBossEnemyXP", 50));
        EXPECT_EQ(stage->BossEnemyXP, asset.value("BossEnemyXP", 250));
        EXPECT_EQ(stage->NormalEnemyGoldStackNum, asset.value("NormalEnemyGoldStackNum", 1));
        EXPECT_EQ(stage->MiniBossEnemyGoldStackNum, asset.value("MiniBossEnemyGoldStackNum", 3));
        EXPECT_EQ(stage->BossEnemyGoldStackNum, asset.value("BossEnemyGoldStackNum", 6));
        // Compared as sets, so neither the order nor a repeated ID in the server's lists matters.
        const std::set<std::string> drops(stage->DropsLootTableItemIDs.begin(),
                                          stage->DropsLootTableItemIDs.end());
        const std::set<std::string> store(stage->InGameGarageStoreLootTableItemIDs.begin(),
                                          stage->InGameGarageStoreLootTableItemIDs.end());
        EXPECT_EQ(drops, LootTableItemIds(asset["stageDropsLootTable"]));
        EXPECT_EQ(store, LootTableItemIds(asset["garageStoreSpawnTable"]));

        // Runs on across the rounds, because the server keeps a stage's waves in one flat list.
        // With a first round of three waves, the second round starts at index 3.
        std::size_t index = 0;
        const nlohmann::json& rounds = asset["StageRounds"];
        for (std::size_t round = 0; round < rounds.size(); ++round) {
            const nlohmann::json& waves = rounds[round]["waves"];
            for (std::size_t wave = 0; wave < waves.size(); ++wave, ++index) {
                // Guards the access below when the asset has more waves than the server's table;
                // the opposite case is caught after the loops.
                ASSERT_LT(index, stage->Waves.size()) << stage->ID;
                const StageWave& entry = stage->Waves[index];
                const bool last = wave + 1 == waves.size();
                // With rounds of three and four waves, index 2 ends the first round and is kind 1,
                // index 6 ends the last round and is kind 2, and the others are 0.
                EXPECT_EQ(entry.Kind, !last ? 0 : round + 1 == rounds.size() ? 2 : 1) << stage->ID << index;
                const nlohmann::json formation = Asset(waves[wave]);
                EXPECT_EQ(entry.NumberOfHearts, formation.value("numOfHearts", 0));
                EXPECT_EQ(entry.NumberOfDrops, formation.value("numOfDrops", 0));
                // The sizes must agree before the loop, which reads both lists by the same index.
                // The enemies must also stand in the same order.
                ASSERT_EQ(entry.Enemies.size(), formation["enemyScriptables"].size()) << stage->ID << index;
                for (std::size_t kind = 0; kind < entry.Enemies.size(); ++kind) {
                    const nlohmann::json enemy = Asset(formation["enemyScriptables"][kind]);
                    EXPECT_EQ(entry.Enemies[kind].ID,
                              enemy["enemyName"].get<std::string>() + enemy["enemyType"].get<std::string>());
                    EXPECT_EQ(entry.Enemies[kind].Count, formation["enemyNumbers"][kind]);
                }
            }
        }
        // After the last round the index equals the number of waves in the asset, so a surplus
        // wave in the server's table fails here.
        EXPECT_EQ(index, stage->Waves.size()) << stage->ID;
    }
    // Each asset file was found in the table, so equal counts mean that the table holds no stage
    // without an asset.
    EXPECT_EQ(ReadFile(kContent / "backend" / "game_settings.json")["v5"]["ServerTables"]["Stages"].size(),
              stages);
    EXPECT_NE(data.Stage(data.TutorialStageID()), nullptr);
}

}  // namespace
}  // namespace backend::functions
