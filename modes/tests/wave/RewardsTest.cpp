#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using modes::testing::WaveSceneTest;

class RewardsTest : public WaveSceneTest {
protected:
    // A one-round stage whose wave forces `numOfDrops`, started, with the item drops it asks for.
    void StartRun(int numOfDrops = 0) {
        Stage({{&Wave(0, false, numOfDrops)}});
        Start();
        IDropStats::OnEnemyDeathDrop.Add(std::function<void(engine::Vec3, Rarity, std::string, bool)>(
            [this](engine::Vec3, Rarity, std::string, bool ignoreChance) {
                itemDrops.push_back(ignoreChance);
            }));
        ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 3));
    }

    BaseEnemyClass& Enemy(EnemyCategory category) {
        return *spawner->SpawnEnemy(*enemy_, {20.0f, 0.5f, 20.0f}, engine::IdentityRotation(), category);
    }

    std::vector<bool> itemDrops;  // whether each item drop ignored the stage's chance
};

struct RewardCase {
    std::string name;
    EnemyCategory category;
    int numOfDrops;
    std::vector<bool> itemDrops;
    std::vector<int> goldStacks;
    int experience;
    std::string tracker;  // empty: none
};

class RewardTable : public RewardsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTable, AKillPaysWhatTheStageGivesItsCategoryAndIsRecordedWithIt) {
    const RewardCase& c = GetParam();
    StartRun(c.numOfDrops);
    BaseEnemyClass& enemy = Enemy(c.category);
    waves->DropItem(enemy, c.category);

    EXPECT_EQ(itemDrops, c.itemDrops);
    EXPECT_EQ(drops->goldStacks, c.goldStacks);
    EXPECT_EQ(match->localCollectedXP, c.experience);
    ASSERT_EQ(records_.kills.size(), 1u);
    EXPECT_EQ(records_.kills[0].enemy, enemy_->ID);
    EXPECT_EQ(records_.kills[0].category, c.category);
    for (const char* tracker : {"Defeat_MiniBoss", "Defeat_Boss"}) {
        EXPECT_EQ(records_.trackers[tracker], c.tracker == tracker ? 1 : 0) << tracker;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Categories, RewardTable,
    ::testing::Values(RewardCase{"Normal", EnemyCategory::Normal, 3, {false}, {1}, 30, ""},
                      RewardCase{
                          "MiniBossWithoutDrops", EnemyCategory::MiniBoss, 0, {}, {3}, 50, "Defeat_MiniBoss"},
                      RewardCase{"MiniBossWithThreeDrops",
                                 EnemyCategory::MiniBoss,
                                 3,
                                 {true, true, true},
                                 {3},
                                 50,
                                 "Defeat_MiniBoss"},
                      RewardCase{"Boss", EnemyCategory::Boss, 3, {}, {}, 250, "Defeat_Boss"}),
    [](const ::testing::TestParamInfo<RewardCase>& param) { return param.param.name; });

// An enemy that another spawned pays nothing when it dies; the kills that pay are the run's record,
// from which the run's experience follows.
TEST_F(RewardsTest, AnExtraSpawnsDeathPaysNothingAndTheRecordAddsUpToWhatWasPaid) {
    StartRun();
    BaseEnemyClass& extra = Enemy(EnemyCategory::ExtraSpawn);
    BaseEnemyClass& normal = Enemy(EnemyCategory::Normal);
    BaseEnemyClass& mini = Enemy(EnemyCategory::MiniBoss);
    RunFor(0.2);
    for (BaseEnemyClass* enemy : {&extra, &normal, &mini}) {
        enemy->KillCharacter();
    }
    ASSERT_TRUE(RunUntil([this] { return spawner->enemyList.empty(); }, 30 * 5));

    int experience = 0;
    int goldStacks = 0;
    for (const auto& kill : records_.kills) {
        EXPECT_NE(kill.category, EnemyCategory::ExtraSpawn);
        const WaveKind kind =
            kill.category == EnemyCategory::MiniBoss ? WaveKind::MiniBoss : WaveKind::Normal;
        experience += kill.count * stage_.ExperienceOf(kind);
        goldStacks += kill.count * stage_.GoldStacksOf(kind);
    }
    EXPECT_EQ(records_.kills.size(), 2u);
    EXPECT_EQ(match->localCollectedXP, experience);
    int placed = 0;
    for (int stacks : drops->goldStacks) {
        placed += stacks;
    }
    EXPECT_EQ(placed, goldStacks);
}

TEST_F(RewardsTest, AMapIsBuiltForEachRoundAndTheFirstRunIsRecordedOnce) {
    Stage({{&Wave(0)}, {&Wave(0)}});
    stage_.mapPrefabs.push_back(Template("Maps/Depot"));
    Start();
    RunFor(0.2);
    ASSERT_EQ(match->mapList.size(), 2u);
    EXPECT_TRUE(match->mapList[0]->Owner().ActiveSelf());
    EXPECT_FALSE(match->mapList[1]->Owner().ActiveSelf());
    EXPECT_EQ(UserCar()->Owner().Layer(), PVEGameManager::kPlayerLayer);
    EXPECT_EQ(UserCar()->Owner().Tag(), "Player");

    // A second wave-mode match of the same profile.
    SceneObject::Create("NextMatch").AddComponent<PVEGameManager>();
    EXPECT_EQ(records_.flags, (std::vector<std::string>{"EnteredFirstRun"}));
    const auto entered = records_.EventsNamed("EnteredFirstRun");
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_EQ(entered[0].sinks, IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
}

TEST_F(RewardsTest, AProfileWithoutTheStagesRecordCountsNoAttemptAndSaysSo) {
    records_.stages.clear();
    engine::LogCapture log;
    StartRun();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the profile has no record of the stage \"WaveTest\""));
    EXPECT_EQ(records_.startedStages, (std::vector<std::string>{kStageID}));
}

}  // namespace
