/*
 * Checks how stage data is loaded, validated and totalled, using a small test pack. The fixture
 * registers the modes' content types, and Load reads a common set of folders plus the one under
 * test, returning the errors and leaving the result in content. Good data is compared field by
 * field and then run through CalculateAll; bad data must give no content and an exact list of
 * messages. Two further tests cover reading GlobalVariables from JSON and an enemy catalogue
 * holding a duplicate ID.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/rules/GameDataRecords.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/ModesContent.h"
#include "modes/stages/StageTotals.h"
#include "testkit/PackLoading.h"

namespace {

class StageDataTest : public ::testing::Test {
protected:
    StageDataTest() { RegisterModesContent(registry); }

    // Only the given folder is added to the shared ones, so the faulty folders stay apart and each
    // case sees just its own errors.
    std::vector<engine::ContentError> Load(const std::string& folder) {
        std::vector<engine::ContentError> errors;
        content =
            engine::Content::Load(testkit::SourcePath("modes/tests/pack"), registry, errors,
                                  engine::LoadOptions{{"assets/Enemies", "assets/Vehicles", "assets/Items",
                                                       "assets/Loot", "assets/Waves", "templates", folder}});
        return errors;
    }

    // Declared before the content and therefore destroyed after it.
    engine::TypeRegistry registry;
    std::unique_ptr<engine::Content> content;
};

TEST_F(StageDataTest, AStageKeepsTheDefaultsItLeavesOutAndItsTotalsCountEveryWaveByItsKind) {
    ASSERT_TRUE(Load("assets/Stages").empty());
    StageScriptable& stage = *content->FindAsset<StageScriptable>("Stages/TwoRounds");
    EXPECT_EQ(stage.ItemDropChance, 15.0f);
    EXPECT_EQ(stage.healthDropChance, 2.0f);
    EXPECT_EQ(stage.NormalEnemyXP, 30);
    EXPECT_EQ(stage.BossEnemyXP, 250);
    EXPECT_EQ(stage.MiniBossEnemyGoldStackNum, 3);
    EXPECT_EQ(stage.ResourceModifier, 1);
    EXPECT_FALSE(stage.OverrideEquipment);
    EXPECT_EQ(stage.StageRounds[0].roundColor, engine::Color(1, 0, 0, 1));
    // Compares non-ASCII text, so a title that loses its encoding during the load fails here.
    EXPECT_EQ(stage.Title.at(1), "جولتان");
    // Two waves in the first round and three in the second.
    EXPECT_EQ(stage.TotalWaves(), 5);

    // Round 1: four normal, then a mini-boss wave of three. Round 2: two waves of four normal, then the
    // boss wave of three.
    GlobalVariables globals;
    globals.GoldStackAmount = 10;
    CalculateAll(stage, globals);
    // Comes to 18 enemies.
    EXPECT_EQ(stage.TotalNumberOfEnemies, 4 + 3 + 4 + 4 + 3);
    // Each enemy gives the experience of its wave's kind, 30, 70 or 250: 120 + 210 + 240 + 750 =
    // 1320.
    EXPECT_EQ(stage.TotalExperience, 4 * 30 + 3 * 70 + 8 * 30 + 3 * 250);
    // Stacks per enemy are 1 for normal, 3 for mini-boss and 6 for boss. That makes 4 + 9 + 8 + 18
    // = 39 stacks of 10, or 390 gold.
    EXPECT_EQ(stage.TotalGold, (4 * 1 + 3 * 3 + 8 * 1 + 3 * 6) * 10);
    // Drops are counted per wave, not per enemy: 2 for each normal wave and 3 for the mini-boss
    // and boss waves, 12 in all.
    EXPECT_EQ(stage.TotalDrops, 2 + 3 + 2 + 2 + 3);
    EXPECT_EQ(stage.TotalHearts, 3);
}

TEST_F(StageDataTest, GlobalsLeftOutOfTheJsonKeepTheirDefaults) {
    // The key named Unknown must not fail the read, and the fields absent from the text must come
    // out with the record's own defaults.
    const auto read = Brackwyn::Common::RecordJson::Read<GlobalVariables>(
        R"({"GoldStackAmount": 8, "ItemsLevelMax": [10, 20, 30], "Unknown": 1})");
    // Stops the test before the value is dereferenced, and prints the reader's error.
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->GoldStackAmount, 8);
    EXPECT_EQ(read.value->ItemsLevelMax, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(read.value->HPBaseIncrement, 1.5f);
    EXPECT_EQ(read.value->XPBase, 80);
    EXPECT_EQ(read.value->ResourceGoldCost, 50);
    EXPECT_EQ(read.value->GemBase, 5);
    EXPECT_EQ(read.value->MissionsModifier, 0.6f);
    EXPECT_EQ(read.value->BaseSetReward, 10);
}

struct BadContent {
    std::string folder;
    // Has to be listed in sorted order, because the test sorts the reported messages before
    // comparing.
    std::vector<std::string> errors;  // "file: message" as the load reports them
};

class BadContentTable : public StageDataTest, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentTable, FailsTheLoadNamingFileAndField) {
    const std::vector<engine::ContentError> errors = Load(GetParam().folder);
    // One error is enough for the load to hand back no content at all.
    EXPECT_EQ(content, nullptr);
    std::vector<std::string> reported;
    for (const engine::ContentError& error : errors) {
        reported.push_back(error.ToString());
    }
    // Makes the comparison independent of the order in which the files are checked.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, GetParam().errors);
}

// Each case is named after its folder without the seven characters of "assets/", so
// "assets/BadLoot" becomes BadLoot. The slash has to go, as GoogleTest allows only letters, digits
// and underscores in these names.
INSTANTIATE_TEST_SUITE_P(
    Checks, BadContentTable,
    ::testing::Values(
        BadContent{
            "assets/BadStages",
            {"assets/BadStages/EmptyBoss.json: StageRounds[0].waves[1]: the boss wave Waves/Nobody has "
             "no enemy",
             "assets/BadStages/FewMaps.json: mapPrefabs: 1 maps for 2 rounds",
             "assets/BadStages/HalfImposed.json: DefArmor: the stage imposes its equipment without it",
             "assets/BadStages/HalfImposed.json: DefCar: the stage imposes its equipment without it",
             "assets/BadStages/HalfImposed.json: DefWpn: the stage imposes its equipment without it",
             "assets/BadStages/NoRounds.json: StageRounds: the stage has no round",
             "assets/BadStages/NoWaves.json: StageRounds[1].waves: the round has no wave"}},
        BadContent{"assets/BadUnlock",
                   {"assets/BadUnlock/Unknown.json: StageIDToUnlock: no stage has the ID \"Stage9\" that "
                    "winning would unlock"}},
        BadContent{"assets/BadWaves",
                   {"assets/BadWaves/Uncounted.json: enemyNumbers: 1 counts for 2 enemy kinds"}},
        BadContent{"assets/BadLoot",
                   {"assets/BadLoot/Empty.json: chanceValue: the chances sum to 0, not 100",
                    "assets/BadLoot/Empty.json: itemList: the table has no entry",
                    "assets/BadLoot/Over.json: itemTableChances: the chances sum to 110, not 100",
                    "assets/BadLoot/Short.json: chanceValue: 2 chances for 3 entries",
                    "assets/BadLoot/Under.json: chanceValue: the chances sum to 99, not 100"}}),
    [](const ::testing::TestParamInfo<BadContent>& param) { return param.param.folder.substr(7); });

TEST(EnemyCatalogueTest, OfTwoEnemiesWithOneIdTheFirstIsFoundAndTheSecondReported) {
    NormalEnemyScriptable first;
    NormalEnemyScriptable second;
    first.ID = second.ID = "TwinNormalEnemy";
    EnemyDataScriptable catalogue;
    catalogue.normalEnemyList = {&first, &second};
    // The capture has to exist before InitializeEnemyData runs, or the error would be logged
    // unseen.
    const engine::LogCapture log;
    catalogue.InitializeEnemyData();
    EXPECT_EQ(catalogue.Find("TwinNormalEnemy"), &first);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "two enemies of the ID TwinNormalEnemy"));
}

}  // namespace
