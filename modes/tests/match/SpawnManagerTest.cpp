/*
 * Runs the real SpawnManager in the enemies' test match and checks spawning, killing and the
 * search for the closest car. SetUp() puts it into the match and subscribes to its two events, so
 * the tests can hold its enemyList against the cars and counts it announced in `spawned` and
 * `removed`.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "enemies/tests/EnemyScene.h"
#include "modes/SpawnManager.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The enemies' match with the real spawner in the stand-in's place.
class SpawnManagerTest : public enemies::testing::EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        // Creates `match`, so it has to come before the spawner is assigned to it.
        Match();
        match->SpawnManager = spawnManager;
        spawnManager.CallOnSpawn.Add(std::function<void(NewCarClass*, int)>(
            [this](NewCarClass* car, int count) { spawned.emplace_back(car, count); }));
        spawnManager.CallOnRemove.Add(std::function<void(NewCarClass*, int)>(
            [this](NewCarClass* car, int count) { removed.emplace_back(car, count); }));
    }

    BaseEnemyClass* SpawnOf(NormalEnemyScriptable& kind, const Vec3& position,
                            EnemyCategory category = EnemyCategory::Normal) {
        // Builds a pool at the first spawn of a kind only; later spawns of that kind share it.
        if (!pools->EnemyPoolers.contains(kind.ID)) {
            PoolOf(kind);
        }
        return spawnManager.SpawnEnemy(kind, position, engine::IdentityRotation(), category);
    }

    // Created with the fixture, after the base class's constructor and before SetUp() needs it.
    SpawnManager& spawnManager = SceneObject::Create("SpawnManager").AddComponent<SpawnManager>();
    std::vector<std::pair<NewCarClass*, int>> spawned;
    std::vector<std::pair<NewCarClass*, int>> removed;
};

TEST_F(SpawnManagerTest, ListsEachSpawnInOrderAndLeavesABossToItsIntroduction) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    BaseEnemyClass* first = SpawnOf(sedan, {10.0f, 0.5f, 0.0f});
    BaseEnemyClass* boss =
        SpawnOf(Kind("Boss", EnemyType::RocketBoss), {-10.0f, 0.5f, 0.0f}, EnemyCategory::Boss);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(boss, nullptr);

    // The count already includes the new car: 1 for the first, 2 for the boss.
    EXPECT_EQ(spawned, (std::vector<std::pair<NewCarClass*, int>>{{first, 1}, {boss, 2}}));
    ASSERT_EQ(spawnManager.enemyList.size(), 2u);
    EXPECT_EQ(spawnManager.enemyList[1].Get(), boss);
    EXPECT_EQ(first->enemyCategory, EnemyCategory::Normal);
    EXPECT_EQ(boss->enemyCategory, EnemyCategory::Boss);
    EXPECT_FALSE(boss->Initialized);
    EXPECT_EQ(first->Owner().Position(), (Vec3{10.0f, 0.5f, 0.0f}));
}

TEST_F(SpawnManagerTest, AKindWithoutAPoolSpawnsNothing) {
    NormalEnemyScriptable& unpooled = Kind("Unpooled");
    // Calls the spawner directly, because SpawnOf() would create the missing pool.
    EXPECT_EQ(
        spawnManager.SpawnEnemy(unpooled, Vec3{0.0f}, engine::IdentityRotation(), EnemyCategory::Normal),
        nullptr);
    EXPECT_TRUE(spawnManager.enemyList.empty());
    EXPECT_TRUE(spawned.empty());
}

TEST_F(SpawnManagerTest, KillAllReachesEveryEnemyAndTheirDeathsEmptyTheList) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    std::vector<BaseEnemyClass*> enemies;
    for (float x : {10.0f, 20.0f, 30.0f}) {
        enemies.push_back(SpawnOf(sedan, {x, 0.5f, 0.0f}));
    }
    RunFor(1.0);
    spawnManager.KillAll();
    // The list shrinks as the deaths play out over frames, so it is awaited instead of read at
    // once.
    ASSERT_TRUE(RunUntil([this] { return spawnManager.enemyList.empty(); }, 300));

    ASSERT_EQ(removed.size(), 3u);
    for (std::size_t i = 0; i < removed.size(); ++i) {
        EXPECT_TRUE(enemies[i]->Dead());
        // Three enemies leave counts of 2, 1 and 0, so each is taken off the list before its
        // removal is announced.
        EXPECT_EQ(removed[i].second, static_cast<int>(2 - i)) << "the count left after each removal";
    }
}

TEST_F(SpawnManagerTest, TheClosestEnemyIsNeverTheAskingCarNorADeadOne) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    BaseEnemyClass* asking = SpawnOf(sedan, {0.0f, 0.5f, 0.0f});
    BaseEnemyClass* near = SpawnOf(sedan, {10.0f, 0.5f, 0.0f});
    BaseEnemyClass* far = SpawnOf(sedan, {40.0f, 0.5f, 0.0f});
    EXPECT_EQ(spawnManager.GetClosestEnemy(*asking), near);

    // Setting the flag directly skips the death itself, so the car stays listed and the search has
    // to pass over it. The answer moves from the car at 10 to the one at 40, then to null.
    near->_dead = true;
    EXPECT_EQ(spawnManager.GetClosestEnemy(*asking), far);
    far->_dead = true;
    EXPECT_EQ(spawnManager.GetClosestEnemy(*asking), nullptr);
}

}  // namespace
