/*
 * Checks what a kill in a wave match pays: item drops, gold stacks, experience and the entries in
 * the run's record. The kill tests start a stage whose wave brings no enemies, wait until the game
 * has started and spawn their own; they then either hand the enemy to the rules' DropItem or kill
 * the car and run frames until the spawner's list is empty. The plain fixture notes what the rules
 * ask of a counting drop manager, while the derived one puts in the real manager and pickup pools
 * and looks at what lies active and what was credited. The last two tests use the plain fixture
 * for the maps built per round and for the records made when a run starts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/modes/LootTableScriptable.h"
#include "modes/drops/DropStats.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using modes::testing::WaveSceneTest;

class RewardsTest : public WaveSceneTest {
protected:
    // A one-round stage whose wave forces `numOfDrops`, started, with the item drops it asks for.
    void StartRun(int numOfDrops = 0) {
        // The wave lists zero enemies, so the kills, drops and credits a test sees come from the
        // enemies it spawns itself.
        Stage({{&Wave(0, false, numOfDrops)}});
        Start();
        // The event is static and the lambda holds `this`; the base fixture's destructor clears
        // the event, so no listener is left to write into a finished test's list.
        IDropStats::OnEnemyDeathDrop.Add(std::function<void(engine::Vec3, Rarity, std::string, bool)>(
            [this](engine::Vec3, Rarity, std::string, bool ignoreChance) {
                itemDrops.push_back(ignoreChance);
            }));
        // A fatal assertion needs a function that returns void, so this helper can't hand back a
        // result. The wait gives up after 90 frames.
        ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 3));
    }

    BaseEnemyClass& Enemy(EnemyCategory category) {
        // SpawnEnemy returns null for a kind without a pool, so the dereference relies on `enemy_`
        // being the kind in the match's catalogue. `spawner` is set by Start, so StartRun has to
        // come first.
        return *spawner->SpawnEnemy(*enemy_, {20.0f, 0.5f, 20.0f}, engine::IdentityRotation(), category);
    }

    std::vector<bool> itemDrops;  // whether each item drop ignored the stage's chance
};

// What one kill should pay. `itemDrops` has an entry for each drop event and `goldStacks` one for
// each DropGold call, so {3} means a single call for three stacks, not three calls.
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
    // The payout is called directly: the enemy doesn't die and no frame runs before the checks, so
    // this one call has to produce everything compared below.
    waves->DropItem(enemy, c.category);

    EXPECT_EQ(itemDrops, c.itemDrops);
    EXPECT_EQ(drops->goldStacks, c.goldStacks);
    EXPECT_EQ(match->localCollectedXP, c.experience);
    ASSERT_EQ(records_.kills.size(), 1u);
    EXPECT_EQ(records_.kills[0].enemy, enemy_->ID);
    EXPECT_EQ(records_.kills[0].category, c.category);
    // Both trackers are checked in each case, so a mini-boss kill that also counted as a boss
    // would fail. An empty `tracker` equals neither name, which makes both expected counts 0.
    for (const char* tracker : {"Defeat_MiniBoss", "Defeat_Boss"}) {
        EXPECT_EQ(records_.trackers[tracker], c.tracker == tracker ? 1 : 0) << tracker;
    }
}

// The same wave value of 3 works differently by category: a normal kill asks for one drop subject
// to chance, a mini-boss for three that ignore it, and a boss for none. The boss also gives no
// gold, only its 250 experience.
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

// The same kills against the stage's own drop manager and the wave mode's pickup pools: what lies on
// the ground and what was credited is what the stage gives the kill's category.
class StageDropsRewardsTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // FindAsset gives const items while the lists take mutable pointers, hence the casts. With
        // one item in each table and the chances at 100, the outcome doesn't hang on the roll.
        resources_.itemList.emplace_back(
            const_cast<Item*>(content_->FindAsset<Item>("Items/Resources/Scrap")));
        resources_.chanceValue = {100};
        weapons_.itemList.emplace_back(
            const_cast<Item*>(content_->FindAsset<Item>("Weapons/SlowMachineGun")));
        weapons_.chanceValue = {100};
        tables_.resourceTable = &resources_;
        tables_.itemTables = {&weapons_};
        tables_.itemTableChances = {100};
        stage_.stageDropsLootTable = &tables_;
        stage_.ItemDropChance = 100.0f;  // a normal kill drops an item while the wave's budget lasts
        stage_.healthDropChance = 0.0f;
        // Fixes the loot sequence so that runs repeat; it is seeded apart from the gameplay random
        // that the base SetUp seeds.
        IGameStatics::SeedLootRandom(7);
    }

    // Start calls this after it has made `pools` and before it activates the match's root, so the
    // prefabs are in place when the match wakes. `drops` stays null in this fixture; its tests
    // must read `stageDrops` and the credits instead.
    void AddDrops(SceneObject& root) override {
        pools->goldDropPrefab = Template("Drops/GoldStack");
        pools->healthDropPrefab = Template("Drops/HealthDrop");
        pools->itemDropPrefab = Template("Drops/InGameItem");
        stageDrops = &root.AddComponent<LevelDrops>();
    }

    // Counts the pooled objects that are in use: inactive ones wait in the pool, and empty
    // references are skipped. The optional is dereferenced unchecked, so callers first assert that
    // the pooler exists.
    template <class Seam>
    static int Out(const std::optional<Brackwyn::Common::ObjectPooler<Seam>>& pool) {
        int out = 0;
        for (const engine::Ref<Seam>& pooled : pool->PooledObjects) {
            out += pooled && pooled->Owner().ActiveSelf() ? 1 : 0;
        }
        return out;
    }

    // The stage points at `tables_`, which points at the other two, so they are members that last
    // as long as the run rather than locals of SetUp.
    LootTableScriptable resources_, weapons_;
    MultipleLootTablesScriptable tables_;
    LevelDrops* stageDrops = nullptr;
};

struct StageDropsCase {
    std::string name;
    EnemyCategory category;
    int numOfDrops;
    int items;       // item pickups on the ground, each credited
    int goldStacks;  // gold pickups on the ground, each credited at the stack's worth
    int experience;
};

class StageDropsRewardTable : public StageDropsRewardsTest,
                              public ::testing::WithParamInterface<StageDropsCase> {};

TEST_P(StageDropsRewardTable, AKillLeavesAndCreditsWhatTheStageGivesItsCategory) {
    const StageDropsCase& c = GetParam();
    StartRun(c.numOfDrops);
    ASSERT_TRUE(pools->GoldDropPooler && pools->ItemDropPooler);
    waves->DropItem(Enemy(c.category), c.category);

    EXPECT_EQ(Out(pools->ItemDropPooler), c.items);
    EXPECT_EQ(statics_.creditedItems.size(), static_cast<std::size_t>(c.items));
    EXPECT_EQ(stageDrops->PickedItems.empty(), c.items == 0);
    EXPECT_EQ(Out(pools->GoldDropPooler), c.goldStacks);
    // Each stack is credited on its own: a mini-boss's 3 stacks give three equal entries, where
    // the counting manager sees one call with 3. For 0 stacks the expected vector is empty.
    EXPECT_EQ(statics_.creditedGold,
              std::vector<int>(static_cast<std::size_t>(c.goldStacks), statics_.goldStackAmount));
    EXPECT_EQ(match->CollectedGold, c.goldStacks * statics_.goldStackAmount);
    EXPECT_EQ(match->localCollectedXP, c.experience);
    // A forced drop leaves the wave's budget of chance drops alone; a chance drop spends one.
    EXPECT_EQ(stageDrops->numOfDrops, c.category == EnemyCategory::Normal ? c.numOfDrops - 1 : c.numOfDrops);
}

// The rows follow the first table, now measured on the ground. From a budget of 3, the normal kill
// leaves one item and a budget of 2; the mini-boss leaves three items and the budget still at 3.
INSTANTIATE_TEST_SUITE_P(
    Categories, StageDropsRewardTable,
    ::testing::Values(StageDropsCase{"Normal", EnemyCategory::Normal, 3, 1, 1, 30},
                      StageDropsCase{"MiniBossWithoutDrops", EnemyCategory::MiniBoss, 0, 0, 3, 50},
                      StageDropsCase{"MiniBossWithThreeDrops", EnemyCategory::MiniBoss, 3, 3, 3, 50},
                      StageDropsCase{"Boss", EnemyCategory::Boss, 3, 0, 0, 250}),
    [](const ::testing::TestParamInfo<StageDropsCase>& param) { return param.param.name; });

TEST_F(StageDropsRewardsTest, AnExtraSpawnsDeathLeavesAndCreditsNothing) {
    StartRun(3);
    ASSERT_TRUE(pools->GoldDropPooler && pools->ItemDropPooler);
    Enemy(EnemyCategory::ExtraSpawn);
    RunFor(0.2);
    KillListed();
    // Waiting for the list to empty proves the death ran its course; without it the zeros below
    // would hold simply because nothing had happened yet.
    ASSERT_TRUE(RunUntil([this] { return spawner->enemyList.empty(); }, 30 * 5));

    EXPECT_EQ(Out(pools->ItemDropPooler) + Out(pools->GoldDropPooler), 0);
    EXPECT_TRUE(statics_.creditedItems.empty());
    EXPECT_TRUE(statics_.creditedGold.empty());
    EXPECT_EQ(match->CollectedGold, 0);
    EXPECT_EQ(match->localCollectedXP, 0);
    EXPECT_TRUE(records_.kills.empty());
}

// An enemy that another spawned pays nothing when it dies; the kills that pay are the run's record,
// from which the run's experience follows.
TEST_F(RewardsTest, AnExtraSpawnsDeathPaysNothingAndTheRecordAddsUpToWhatWasPaid) {
    StartRun();
    BaseEnemyClass& extra = Enemy(EnemyCategory::ExtraSpawn);
    BaseEnemyClass& normal = Enemy(EnemyCategory::Normal);
    BaseEnemyClass& mini = Enemy(EnemyCategory::MiniBoss);
    RunFor(0.2);
    // Killed through the cars rather than DropItem, so the way from a death to its payout is
    // covered too.
    for (BaseEnemyClass* enemy : {&extra, &normal, &mini}) {
        enemy->KillCharacter();
    }
    ASSERT_TRUE(RunUntil([this] { return spawner->enemyList.empty(); }, 30 * 5));

    int experience = 0;
    int goldStacks = 0;
    for (const auto& kill : records_.kills) {
        EXPECT_NE(kill.category, EnemyCategory::ExtraSpawn);
        // No boss dies in this test, so whatever isn't a mini-boss can be taken as a normal kill.
        const WaveKind kind =
            kill.category == EnemyCategory::MiniBoss ? WaveKind::MiniBoss : WaveKind::Normal;
        experience += kill.count * stage_.ExperienceOf(kind);
        goldStacks += kill.count * stage_.GoldStacksOf(kind);
    }
    EXPECT_EQ(records_.kills.size(), 2u);
    // With the amounts from the first table this is 30 + 50 = 80, and the stacks below come to 1 +
    // 3 = 4; the extra spawn adds to neither.
    EXPECT_EQ(match->localCollectedXP, experience);
    int placed = 0;
    for (int stacks : drops->goldStacks) {
        placed += stacks;
    }
    EXPECT_EQ(placed, goldStacks);
}

TEST_F(RewardsTest, AMapIsBuiltForEachRoundAndTheFirstRunIsRecordedOnce) {
    Stage({{&Wave(0)}, {&Wave(0)}});
    // Stage already added one map for each of the two rounds. This third prefab shows that the
    // number of maps follows the rounds, not the prefabs.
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
    // Both match managers work on the same records, so a single flag and a single event show that
    // the second one added nothing.
    EXPECT_EQ(records_.flags, (std::vector<std::string>{"EnteredFirstRun"}));
    const auto entered = records_.EventsNamed("EnteredFirstRun");
    ASSERT_EQ(entered.size(), 1u);
    // The sinks are bit flags compared for equality, so an additional sink would fail as surely as
    // a missing one.
    EXPECT_EQ(entered[0].sinks, IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
}

TEST_F(RewardsTest, AProfileWithoutTheStagesRecordCountsNoAttemptAndSaysSo) {
    // Cleared before the run starts while `selectedStage` still names the stage, so the lookup by
    // ID finds nothing.
    records_.stages.clear();
    engine::LogCapture log;
    StartRun();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the profile has no record of the stage \"WaveTest\""));
    // The missing record doesn't stop the run: StartRun saw the game start, and the start is still
    // reported under the stage's ID.
    EXPECT_EQ(records_.startedStages, (std::vector<std::string>{kStageID}));
}

}  // namespace
