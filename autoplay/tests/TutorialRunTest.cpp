/*
 * Plays the shipped tutorial scene in fixed steps and checks it from three sides. The first test
 * compares the map's spawn points with the reach of the car's special attack and needs no
 * autopilot. The second lets the intro stand untouched, then starts the autopilot and counts the
 * specials that wave 0 takes. The third runs to the win, noting each wave as its spawning
 * finishes, and compares the notes with a table afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autoplay/Autopilot.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/specials/SpecialAttack.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/modes/IMapScript.h"
#include "menus/MenusContent.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/SpawnManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"
#include "platform/native/NativeDevice.h"
#include "profile/GameStatics.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

constexpr int kTutorialScene = 3;

// The shipped tutorial scene after the start-up, played on the autopilot, which presses each tip's
// control as it shows.
class TutorialRunTest : public testkit::GameSceneTest {
protected:
    // The step of 1/30 s turns the frame limits in the tests into game time: 90 frames are 3
    // seconds, 30 * 240 are four minutes.
    TutorialRunTest()
        : GameSceneTest(RegisterMenusContent, {"assets", "templates", "scenes/TutorialScene.json"},
                        1.0 / 30.0) {}

    void SetUp() override {
        GameSceneTest::SetUp();
        statics_.CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
        statics_.DropsScriptable = content_->FindAsset<Drops>("Items/Drops");
        // Both generators get a fixed seed, so that random choices drawn from them repeat from run
        // to run.
        engine::Random::Seed(11);
        IGameStatics::SeedGameplayRandom(11);
    }

    void TearDown() override {
        platform::NativeDevice::Device().Reset();
        GameSceneTest::TearDown();
    }

    // This and Interface() dereference without a check, so a test first waits until Instance() is
    // set.
    static GameManagerTutorial& Match() { return *GameManagerTutorial::Instance(); }
    static PVEUITutorialManager& Interface() {
        return *dynamic_cast<PVEUITutorialManager*>(Match().UserInterfaceManager.Get());
    }

    testkit::TemporaryPreferences device_{"tutorial-run"};
    GameStatics& statics_ = engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
};

TEST_F(TutorialRunTest, TheFirstWavesPointsLieWithinTheSpecialAttacksReachOfTheSpawn) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kTutorialScene), nullptr);
    ASSERT_TRUE(RunUntil([] { return GameManagerTutorial::Instance() && Match().UserCar; }, 90));
    const WaveManagerTutorial& rules = *Match().TutorialRules;
    const IMapScript& map = *Match().CurrentMap();
    const StageScriptable& stage = *Match().TutorialStage;
    const EnemyFormations& first = *stage.StageRounds[0].waves[0];
    const engine::Vec3 spawn = map.playerSpawnPoint->Position();
    const float reach = Match().UserCar->specialAttackScript->radius;
    for (int i = 0; i < first.enemyNumbers[0]; ++i) {
        // The first wave takes every other point: from a start index of 0, three enemies stand on
        // 0, 2 and 4, as the last test's table expects.
        const int point = rules.FirstWaveSpawnIndex + 2 * i;
        // Stops the test before the index is used on the list below.
        ASSERT_LT(point, static_cast<int>(map.spawnPoints.size()));
        const engine::Vec3 at = map.spawnPoints[static_cast<std::size_t>(point)]->Position();
        // Only the distance along the ground counts; height is left out.
        EXPECT_LT(std::hypot(at.x - spawn.x, at.z - spawn.z), reach) << "point " << point;
    }
    const EnemyFormations& second = *stage.StageRounds[0].waves[1];
    // The second wave takes neighbouring points, so the last one used is the sum less one and the
    // sum may equal the size. Points 5, 6 and 7 need a list of at least 8.
    EXPECT_LE(rules.SecondWaveSpawnIndex + second.enemyNumbers[0], static_cast<int>(map.spawnPoints.size()));
}

TEST_F(TutorialRunTest, TheIntroHoldsTheRunAndOneSpecialFromTheSpawnClearsTheFirstWave) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kTutorialScene), nullptr);
    ASSERT_TRUE(
        RunUntil([] { return GameManagerTutorial::Instance() && Interface().tutorial->Owner().ActiveSelf(); },
                 30 * 5));
    WaveManagerTutorial& rules = *Match().TutorialRules;
    // The autopilot isn't started yet, so nothing presses the intro's control during these three
    // seconds.
    RunFor(3.0);
    EXPECT_FALSE(rules.gameStarted) << "the intro holds the game mode";
    const engine::Vec3 start = Match().UserCar->Owner().Position();
    Autopilot::Start();

    int specials = 0;
    bool ready = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // A special shows as readiness lost between two frames: false, true, true, false
            // counts one. The count is updated before the wave number is tested, so a special seen
            // in the final frame is included.
            const bool now = Match().UserCar->SpecialAttackReady;
            specials += ready && !now ? 1 : 0;
            ready = now;
            return rules.actualCurrentWaveNumber == 1;
        },
        30 * 30));
    EXPECT_EQ(specials, 1) << "one special attack cleared wave 0";
    const engine::Vec3 at = Match().UserCar->Owner().Position();
    // Together with the first test's check of the reach, this shows that the player needn't drive
    // anywhere to clear the wave.
    EXPECT_LT(std::hypot(at.x - start.x, at.z - start.z), 1.0f) << "fired from the spawn point";
}

// What a wave looked like once its last enemy was out.
struct WaveState {
    bool inputPaused = false;
    bool playerAttack = false;
    // Not the opposite of the next flag: both start true and are narrowed enemy by enemy, so a
    // mixed wave leaves both false and a wave without enemies leaves both true.
    bool enemiesStill = true;   // every enemy without its AI and its attack
    bool enemiesActive = true;  // every enemy with both
    std::vector<int> points;    // the map's spawn point each enemy stands on; -1 for none
};

TEST_F(TutorialRunTest, TheShippedRunFollowsTheTutorialsTableToItsWin) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kTutorialScene), nullptr);
    Autopilot::Start();
    ASSERT_TRUE(RunUntil([] { return GameManagerTutorial::Instance() && Match().UserCar; }, 90));
    WaveManagerTutorial& rules = *Match().TutorialRules;
    SpawnManager& spawner = *Match().TutorialSpawner;
    std::map<int, WaveState> seen;
    // Added as soon as the match and its car exist, because a wave that finished spawning before
    // this would have no entry in the map and fail the lookup below.
    spawner.FinishedSpawningEnemies.Add(std::function<void()>([&] {
        WaveState& state = seen[rules.actualCurrentWaveNumber];
        state.inputPaused = Match().PlayerInput->paused;
        state.playerAttack = Match().UserCar->CanAttack;
        const IMapScript& map = *Match().CurrentMap();
        for (const engine::Ref<NewCarClass>& car : spawner.enemyList) {
            // The cast to a reference throws if a car in the list isn't a BaseEnemyClass.
            const auto& enemy = dynamic_cast<const BaseEnemyClass&>(*car);
            const bool ai = enemy.AIBehaviour && enemy.AIBehaviour->AIIsEnabled;
            state.enemiesStill = state.enemiesStill && !ai && !enemy.CanAttack;
            state.enemiesActive = state.enemiesActive && ai && enemy.CanAttack;
            int point = -1;
            for (std::size_t i = 0; i < map.spawnPoints.size(); ++i) {
                const engine::Vec3 at = map.spawnPoints[i]->Position() - enemy.Owner().Position();
                // An enemy stands on a point when it is less than one unit away along the ground;
                // if several points are that near, the last one is kept.
                point = std::hypot(at.x, at.z) < 1.0f ? static_cast<int>(i) : point;
            }
            state.points.push_back(point);
        }
    }));
    // The autopilot presses each tip's control; past the first wave, each wave is cleared once it is
    // out, to the game over.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Wave 0 is left to the autopilot's special. Later waves are touched only once
            // spawning is over, so none is cut short while its enemies are still coming out.
            if (!spawner.spawning && rules.actualCurrentWaveNumber >= 1) {
                // The index and size are read afresh on each pass, which keeps the loop valid
                // should a kill change the list. An enemy passed over, or not yet initialized,
                // gets its turn in a later frame.
                for (std::size_t i = 0; i < spawner.enemyList.size(); ++i) {
                    NewCarClass* enemy = spawner.enemyList[i].Get();
                    if (enemy != nullptr && enemy->Initialized && !enemy->Dead()) {
                        enemy->KillCharacter();
                    }
                }
            }
            return rules.isGameOver;
        },
        30 * 240))
        << "stopped at wave " << rules.actualCurrentWaveNumber;
    // isGameOver alone would also hold for a lost run; gameEnded is what marks the win.
    EXPECT_TRUE(rules.gameEnded) << "the run is won";
    RunFor(1.0);
    EXPECT_TRUE(Interface().GameOverMenuObject->ActiveInHierarchy()) << "the game-over screen shows";

    // Waves 0 and 1 hold the input and the car's attack and face still enemies on fixed points;
    // waves 2 and 3 free both sides.
    const struct {
        int wave;
        bool inputPaused;
        bool playerAttack;
        bool still;
        std::vector<int> points;  // empty: a point out of sight, chosen as in any wave
    } table[] = {
        {0, true, false, true, {0, 2, 4}},
        {1, true, false, true, {5, 6, 7}},
        {2, false, true, false, {}},
        {3, false, true, false, {}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE("wave " + std::to_string(row.wave));
        // Checked first because the subscript below would insert a fresh state for an absent wave,
        // and its two true flags could pass for a result.
        ASSERT_TRUE(seen.contains(row.wave));
        const WaveState& state = seen[row.wave];
        EXPECT_EQ(state.inputPaused, row.inputPaused);
        EXPECT_EQ(state.playerAttack, row.playerAttack);
        EXPECT_TRUE(row.still ? state.enemiesStill : state.enemiesActive);
        if (!row.points.empty()) {
            // Order matters here: the points are listed as the enemies stand in the spawner's
            // list, so 4, 2, 0 would not match 0, 2, 4.
            EXPECT_EQ(state.points, row.points);
        }
    }
}

}  // namespace
