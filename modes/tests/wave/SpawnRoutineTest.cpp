/*
 * Drives the spawner of a started match directly and checks when, where and in which category
 * enemies appear. The fixture runs the match just long enough to have a map, then records each
 * spawn and each finished routine with its game time. Tests either request a whole wave and run
 * frames until `spawning` drops, or call SpawnEnemy, CalculatePosition and GetClosestEnemy and
 * look at the result at once. The map's list of spawn points is shared with the spawner, so tests
 * that change it do so before they ask for a position.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using modes::testing::WaveSceneTest;

// The spawner in a built match, before its rules call their first wave.
class SpawnRoutineTest : public WaveSceneTest {
protected:
    void SetUp() override {
        WaveSceneTest::SetUp();
        Stage({{&Wave(0)}});
        Start();
        RunFor(0.2);
        // Points() indexes the first map unchecked. A fatal failure in SetUp keeps the test body
        // from running, so no test gets there without one.
        ASSERT_FALSE(match->mapList.empty());
        spawner->CallOnSpawn.Add(std::function<void(NewCarClass*, int)>([this](NewCarClass* car, int count) {
            spawns.push_back({car, count, engine::Time::GameTimeExact()});
        }));
        spawner->FinishedSpawningEnemies.Add(
            std::function<void()>([this] { finished.push_back(engine::Time::GameTimeExact()); }));
    }

    // The map's spawn points; the test places them.
    std::vector<engine::Ref<SceneObject>>& Points() { return match->mapList[0]->spawnPoints; }

    // One spawn as the event reported it: the car, which is not owned here, the spawner's running
    // count starting at 1, and the game time in seconds.
    struct Spawned {
        NewCarClass* car;
        int count;
        double time;
    };
    std::vector<Spawned> spawns;
    std::vector<double> finished;
};

TEST_F(SpawnRoutineTest, AWaveComesOneByOneAndASecondRequestIsRefused) {
    EnemyFormations wave;
    wave.enemyScriptables = {enemy_, enemy_, enemy_};
    // Counts are matched to the kinds by index. The zero in the middle must be passed over without
    // taking up a time step: 3 + 0 + 2 gives five spawns.
    wave.enemyNumbers = {3, 0, 2};
    engine::LogCapture log;
    const double asked = engine::Time::GameTimeExact();
    spawner->CallSpawnRoutine(wave, EnemyCategory::MiniBoss);
    // Asks for another category on purpose: were this request accepted or queued, normal enemies
    // or more than five spawns would show up below.
    spawner->CallSpawnRoutine(wave, EnemyCategory::Normal);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "trying to spawn when the spawn routine is already runnning"));
    EXPECT_TRUE(spawner->spawning);
    ASSERT_TRUE(RunUntil([this] { return !spawner->spawning; }, 60));

    ASSERT_EQ(spawns.size(), 5u);
    for (std::size_t i = 0; i < spawns.size(); ++i) {
        // The first enemy comes 0.25 seconds after the request and the others 0.1 apart, so the
        // fifth is due at 0.25 + 0.4 = 0.65. Spawns can only happen on a frame, hence the
        // tolerance of one frame.
        EXPECT_NEAR(spawns[i].time - asked, 0.25 + 0.1 * static_cast<double>(i), kFrameSeconds) << i;
        EXPECT_EQ(spawns[i].count, static_cast<int>(i) + 1);
        EXPECT_EQ(dynamic_cast<BaseEnemyClass&>(*spawns[i].car).enemyCategory, EnemyCategory::MiniBoss);
    }
    ASSERT_EQ(finished.size(), 1u);
    // One more step of 0.1 passes after the last spawn at 0.65 before the routine reports that it
    // is done.
    EXPECT_NEAR(finished[0] - asked, 0.75, kFrameSeconds);
}

// Where the camera (at (0, 30, -20), looking down and north) sees a point, no enemy comes from it.
struct PositionCase {
    std::string name;
    std::vector<Vec3> points;
    std::vector<Vec3> allowed;  // where the enemies may appear
};

class SpawnPositionTable : public SpawnRoutineTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SpawnPositionTable, EnemiesComeOnlyFromUnseenPoints) {
    const PositionCase& c = GetParam();
    // Drops the map's own points, so that only the case's points can be chosen.
    Points().clear();
    for (const Vec3& position : c.points) {
        SceneObject& point = SceneObject::Create("Point", &match->mapList[0]->Owner());
        point.SetPosition(position);
        Points().emplace_back(&point);
    }
    EnemyFormations wave;
    wave.enemyScriptables = {enemy_};
    // Several enemies, so that a choice among the points is made more than once and a seen point
    // has more chances to slip through.
    wave.enemyNumbers = {4};
    spawner->CallSpawnRoutine(wave, EnemyCategory::Normal);
    ASSERT_TRUE(RunUntil([this] { return !spawner->spawning; }, 60));
    ASSERT_EQ(spawns.size(), 4u);
    for (const Spawned& spawned : spawns) {
        const Vec3 at = spawned.car->Owner().Position();
        bool allowed = false;
        for (const Vec3& point : c.allowed) {
            // Compared on the ground plane, because a car's height needn't be that of its point.
            // The half unit also covers what a car moves before the routine has ended.
            allowed =
                allowed || engine::Distance(Vec3{at.x, 0.0f, at.z}, Vec3{point.x, 0.0f, point.z}) < 0.5f;
        }
        EXPECT_TRUE(allowed) << at.x << ", " << at.z;
    }
}

// When no unseen point remains, because they are all in view or because there are none, the
// enemies still come, at the origin. A point 200 along x lies far outside the view.
INSTANTIATE_TEST_SUITE_P(
    Points, SpawnPositionTable,
    ::testing::Values(PositionCase{"SeenAndUnseen", {{0, 0, 10}, {200, 0, 10}}, {{200, 0, 10}}},
                      PositionCase{"AllSeenGivesTheOrigin", {{0, 0, 10}, {5, 0, 5}}, {{0, 0, 0}}},
                      PositionCase{"NoneGivesTheOrigin", {}, {{0, 0, 0}}}),
    [](const ::testing::TestParamInfo<PositionCase>& param) { return param.param.name; });

TEST_F(SpawnRoutineTest, APointOnTheViewsBorderCountsAsUnseen) {
    const engine::Camera& camera = *match->mainCam;
    // The point where the view's left edge meets the ground line ahead of the camera.
    Vec3 border{0.0f, 0.0f, 10.0f};
    // Walks left in steps of 0.01 and stops at the first point whose viewport x is 0 or less,
    // which puts it on the edge or just past it.
    for (float x = 0.0f; x > -200.0f; x -= 0.01f) {
        if (camera.WorldToViewportPoint({x, 0.0f, 10.0f}).x <= 0.0f) {
            border = {x, 0.0f, 10.0f};
            break;
        }
    }
    SceneObject& point = SceneObject::Create("Border");
    point.SetPosition(border);
    const Vec3 viewport = camera.WorldToViewportPoint(border);
    // These two guard the search: had it found nothing, `border` would still be straight ahead of
    // the camera and the first would fail. The second keeps the point within a hundredth of the
    // view's width from the edge.
    ASSERT_LE(viewport.x, 0.0f);
    ASSERT_GT(viewport.x, -0.01f);
    Points() = {engine::Ref<SceneObject>(&point)};
    EXPECT_EQ(spawner->CalculatePosition(), &point);
    EXPECT_EQ(spawner->chosenPoint.Get(), &point);
    EXPECT_TRUE(spawner->acceptedSpots.empty());
}

TEST_F(SpawnRoutineTest, ABossComesUninitialisedButCounted) {
    BaseEnemyClass* boss =
        spawner->SpawnEnemy(*enemy_, {30, 0.5f, 0}, engine::IdentityRotation(), EnemyCategory::Boss);
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->Initialized);
    EXPECT_EQ(boss->enemyCategory, EnemyCategory::Boss);
    // No frame has run since the call, so the spawn event was raised inside SpawnEnemy itself.
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].count, 1);
}

// Same-named cars find each other; the asker and the dead never come back.
TEST_F(SpawnRoutineTest, TheClosestEnemyIsNeverTheAskerNorADeadCar) {
    BaseEnemyClass* asker =
        spawner->SpawnEnemy(*enemy_, {0, 0.5f, 40}, engine::IdentityRotation(), EnemyCategory::Normal);
    BaseEnemyClass* near =
        spawner->SpawnEnemy(*enemy_, {5, 0.5f, 40}, engine::IdentityRotation(), EnemyCategory::Normal);
    BaseEnemyClass* far =
        spawner->SpawnEnemy(*enemy_, {30, 0.5f, 40}, engine::IdentityRotation(), EnemyCategory::Normal);
    RunFor(0.1);
    // The asker and its nearest neighbour share a name, so the search has to tell cars apart by
    // identity. Excluding the asker by name would skip `near`, 5 away, and give `far`, 30 away.
    asker->Owner().SetName("Sedan");
    near->Owner().SetName("Sedan");
    EXPECT_EQ(spawner->GetClosestEnemy(*asker), near);
    // Only marks the car as dead, without a kill and without running frames, so the search has to
    // look at the mark itself.
    near->SetDead(true);
    EXPECT_EQ(spawner->GetClosestEnemy(*asker), far);
    far->SetDead(true);
    EXPECT_EQ(spawner->GetClosestEnemy(*asker), nullptr);
}

TEST_F(SpawnRoutineTest, AKindWithoutAPoolIsNamedAndSpawnsNothing) {
    NormalEnemyScriptable stray;
    stray.enemyName = "Stray";
    // Called before `stray.ID` is read, as the fixture does for its own kind. The kind is not in
    // the match's catalogue, which is why it has no pool.
    stray.OnAfterLoad();
    engine::LogCapture log;
    EXPECT_EQ(spawner->SpawnEnemy(stray, Vec3{0.0f}, engine::IdentityRotation(), EnemyCategory::Normal),
              nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"" + stray.ID + "\""));
    EnemyFormations wave;
    wave.enemyScriptables = {&stray};
    wave.enemyNumbers = {2};
    // A wave of such a kind must still run to its end: `spawning` drops and the finish is reported
    // once, though no spawn was. Otherwise whoever waits for the spawner would wait for good.
    spawner->CallSpawnRoutine(wave, EnemyCategory::Normal);
    ASSERT_TRUE(RunUntil([this] { return !spawner->spawning; }, 60));
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(finished.size(), 1u);
}

}  // namespace
