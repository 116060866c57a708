/*
 * Plays whole tutorial matches in a test scene and checks when tips appear, what they hold up and
 * what the run leaves in the profile. The fixture sets up a two-round stage, and Play stands in
 * for the player by dismissing tips and killing enemies until a condition holds. RecordWaves takes
 * a snapshot of each wave through the spawner's event, while the UI's log supplies counts and
 * times of what was shown. Most tests call Start first, then hook events or swap cameras, and then
 * run the scene. TutorialDeaths covers revives with a shorter stage of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "combat/scene/CineMaCamera.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "modes/tests/tutorial/TutorialScene.h"

namespace {

using engine::SceneObject;
using modes::testing::TutorialSceneTest;

// What a wave looked like once its last enemy was out.
struct WaveState {
    bool inputPaused = false;
    bool playerAttack = false;
    // This list and the two below run in parallel, with one entry per enemy in the order of the
    // spawner's list.
    std::vector<bool> enemyAI;
    std::vector<bool> enemyAttack;
    std::vector<int> points;  // the map's spawn point each enemy stands on; -1 for none
};

class TutorialMatchTest : public TutorialSceneTest {
protected:
    // Two rounds: waves 0 to 2 and the mini-boss, then a wave and the boss. Wave 0 gives a level-up.
    void SetUp() override {
        TutorialSceneTest::SetUp();
        // The numbers are enemies per wave. Waves are counted on across the rounds, so the second
        // round holds waves 4 and 5, and a won run has gone through six.
        Stage({{&Wave(2, true), &Wave(3), &Wave(1), &Wave(1)}, {&Wave(1), &Wave(1)}});
    }

    // The first map's spawn point under the enemy, or -1.
    int PointOf(const NewCarClass& enemy) const {
        // Looks only at the first map, so the result means nothing for enemies spawned on a later
        // round's map.
        const IMapScript* map = match->mapList.front().Get();
        const engine::Vec3 at = enemy.Owner().Position();
        for (std::size_t i = 0; i < map->spawnPoints.size(); ++i) {
            const engine::Vec3 point = map->spawnPoints[i]->Position();
            // Compares on the ground plane and ignores height. An enemy at x 10.6, z 5.3 is about
            // 0.67 from a point at x 10, z 5, so it counts as standing on it.
            if (std::hypot(at.x - point.x, at.z - point.z) < 1.0f) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Plays the run, a player dismissing each tip once the wave is out and clearing each wave.
    bool Play(const std::function<bool()>& done, int frames) {
        // The condition is tested before anything is dismissed. When a test waits for a tip, Play
        // therefore returns with that tip still up, and the test can check what it holds back
        // before dismissing it itself.
        return RunUntil(
            [&] {
                if (done()) {
                    return true;
                }
                // Nothing is killed while enemies are still coming out, so a wave is complete when
                // its state is recorded.
                if (!spawner->spawning) {
                    tutorialUI->tips->Dismiss();
                    KillReady();
                }
                return false;
            },
            frames);
    }

    // Kills the listed enemies that are up; the boss once its introduction is over.
    void KillReady() const {
        // An active boss with the input paused is still being introduced; killing it now would cut
        // the finale short.
        if (rules->bossActive && input->paused) {
            return;
        }
        // Goes by index and reads the size again on each pass, so the loop stays valid if a kill
        // changes the list. An enemy skipped that way is caught on a later call.
        for (std::size_t i = 0; i < spawner->enemyList.size(); ++i) {
            NewCarClass* enemy = spawner->enemyList[i].Get();
            if (enemy != nullptr && enemy->Initialized && !enemy->Dead()) {
                enemy->KillCharacter();
            }
        }
    }

    // Records each wave's state as its last enemy comes out.
    void RecordWaves() {
        // Needs the spawner, so the tests call it after Start but before the first wave is out.
        spawner->FinishedSpawningEnemies.Add(std::function<void()>([this] {
            // Creates the wave's entry on first use, which is why a test can wait for
            // seen.contains(0).
            WaveState& state = seen[rules->actualCurrentWaveNumber];
            state.inputPaused = input->paused;
            state.playerAttack = UserCar()->CanAttack;
            for (const engine::Ref<NewCarClass>& car : spawner->enemyList) {
                const auto* enemy = dynamic_cast<const BaseEnemyClass*>(car.Get());
                // An enemy without an AI behaviour is recorded as having its AI off.
                state.enemyAI.push_back(enemy->AIBehaviour && enemy->AIBehaviour->AIIsEnabled);
                state.enemyAttack.push_back(enemy->CanAttack);
                state.points.push_back(PointOf(*enemy));
            }
        }));
    }

    std::map<int, WaveState> seen;
};

TEST_F(TutorialMatchTest, TheFirstWavesHoldTheInputAndTheEnemiesAtTheScriptedPoints) {
    // The two cursors choose the spawn points of waves 0 and 1; the table below expects the points
    // that follow from 1 and 4.
    firstCursor = 1;
    secondCursor = 4;
    Start();
    RecordWaves();
    ASSERT_TRUE(Play([this] { return rules->actualCurrentWaveNumber >= 4; }, 30 * 90));

    struct Expected {
        bool inputPaused;
        bool playerAttack;
        bool enemiesStill;
        std::vector<int> points;  // empty: the wave mode's choice
    };
    // Waves 0 and 1 hold the input, the player's attack and the enemies. From wave 2 on everything
    // is free and the points are no longer scripted.
    const std::map<int, Expected> table = {
        {0, {true, false, true, {1, 3}}},
        {1, {true, false, true, {4, 5, 6}}},
        {2, {false, true, false, {}}},
        {3, {false, true, false, {}}},
    };
    for (const auto& [wave, expected] : table) {
        SCOPED_TRACE("wave " + std::to_string(wave));
        ASSERT_TRUE(seen.contains(wave));
        const WaveState& state = seen[wave];
        EXPECT_EQ(state.inputPaused, expected.inputPaused);
        EXPECT_EQ(state.playerAttack, expected.playerAttack);
        // Builds a list as long as the recorded one and filled with the expected value, so a
        // single enemy that differs fails the wave.
        EXPECT_EQ(state.enemyAI, std::vector<bool>(state.enemyAI.size(), !expected.enemiesStill));
        EXPECT_EQ(state.enemyAttack, std::vector<bool>(state.enemyAttack.size(), !expected.enemiesStill));
        if (!expected.points.empty()) {
            EXPECT_EQ(state.points, expected.points);
        }
    }
    // The first cursor moves by two per enemy: points 1 and 3, then 5. The second moves by one:
    // points 4, 5 and 6, then 7.
    EXPECT_EQ(rules->FirstWaveSpawnIndex, 5) << "the cursors move on and are never reset";
    EXPECT_EQ(rules->SecondWaveSpawnIndex, 7);
    const testkit::WaveScreenLog& log = ui->log;
    for (const char* tip : {"tip special attack", "tip power-up", "tip automatic shooting", "tip driving"}) {
        EXPECT_EQ(log.Count(tip), 1) << tip;
    }
    EXPECT_EQ(log.Count("special button interactable"), 1);
    EXPECT_FLOAT_EQ(tutorialUI->SpecialAttackButtonCanvasGroup->Alpha(), 1.0f);
}

TEST_F(TutorialMatchTest, TheIntroHoldsTheGameModeAndTheOpeningCallsTheFirstWave) {
    Start();
    RunFor(6.0);
    EXPECT_FALSE(rules->gameStarted) << "the game mode waits for the intro";
    EXPECT_TRUE(input->paused);
    ASSERT_EQ(ui->log.Count("tip intro"), 1);
    tutorialUI->tips->Dismiss();
    const double dismissed = engine::Time::GameTimeExact();
    // No frame is run after the dismissal, so the game mode has to start within the Dismiss call
    // itself.
    EXPECT_TRUE(rules->gameStarted);
    ASSERT_TRUE(RunUntil([this] { return rules->waveActive; }, 30 * 5));
    EXPECT_EQ(ui->log.Count("ShowFirstWaveAnimation"), 0) << "the run opens with its own animation";
    const std::vector<double> glows = ui->log.TimesOf("CallWaveBarGlow");
    ASSERT_EQ(glows.size(), 1u);
    // The opening takes about 2.5 seconds from the dismissal to the wave bar's glow.
    EXPECT_NEAR(glows[0] - dismissed, 2.5, 0.1);
}

TEST_F(TutorialMatchTest, TheStoreTipLeadsToTheStoreAndTheNextRoundWithoutAnExtraLifeOffer) {
    Start();
    ASSERT_TRUE(Play([this] { return ui->log.Count("tip store") == 1; }, 30 * 90));
    const testkit::WaveScreenLog& log = ui->log;
    ASSERT_FALSE(log.TimesOf("ShowTransitionBetweenWavesAnimation").empty());
    // The last transition is taken, as earlier waves of the round may have logged their own; the
    // tip follows it by two seconds.
    EXPECT_NEAR(log.TimesOf("tip store")[0] - log.TimesOf("ShowTransitionBetweenWavesAnimation").back(), 2.0,
                0.05);
    // Time passes with the tip still up, which shows that the store is waiting for the dismissal
    // and not for a timer.
    RunFor(3.0);
    EXPECT_EQ(log.Count("CallGarageStore"), 0) << "the store waits for the tip";
    EXPECT_EQ(rules->roundNumber, 1);
    EXPECT_FALSE(rules->roundActive);
    tutorialUI->tips->Dismiss();
    ASSERT_TRUE(RunUntil([this] { return rules->roundActive; }, 30 * 5));
    EXPECT_EQ(log.Count("CallGarageStore"), 1);
    // Map indices start at zero, so the second round is on the second map.
    EXPECT_EQ(match->currentMapIndex, 1);
    EXPECT_EQ(log.Count("ShowExtraLifeMenu"), 0);
    EXPECT_FALSE(rules->endRoundRoutine.Running());
}

TEST_F(TutorialMatchTest, TheBossTipHaltsTheFinaleWhichEndsOnItsTimings) {
    auto& playerCamera = SceneObject::Create("PlayerCamera").AddComponent<CineMaCamera>();
    auto& bossCamera = SceneObject::Create("BossCamera").AddComponent<CineMaCamera>();
    // Starts inactive, so finding it active later proves that the finale switched to it.
    bossCamera.Owner().SetActive(false);
    Start();
    match->playerCameraScript = playerCamera;
    match->bossCameraScript = bossCamera;
    double spawned = -1.0;
    spawner->FinishedSpawningEnemies.Add(std::function<void()>([&spawned, this] {
        // The event fires for ordinary waves too; only the boss wave's time is wanted.
        if (rules->bossActive) {
            spawned = engine::Time::GameTimeExact();
        }
    }));
    ASSERT_TRUE(Play([this] { return ui->log.Count("tip boss") == 1; }, 30 * 120));
    EXPECT_NEAR(ui->log.TimesOf("tip boss")[0] - spawned, 2.0, 0.1);
    NewCarClass& boss = *spawner->enemyList.front();
    // Remembered now, so that the end of the test can tell whether the finale changed it.
    const bool bossAttack = boss.CanAttack;
    RunFor(5.0);
    EXPECT_TRUE(input->paused) << "the finale waits for the tip";
    EXPECT_FALSE(boss.canDrive);
    EXPECT_TRUE(bossCamera.Owner().ActiveSelf());

    tutorialUI->tips->Dismiss();
    const double dismissed = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([&] { return playerCamera.Owner().ActiveSelf(); }, 30 * 5));
    // Both times are measured from the dismissal: the player's camera returns after 1.5 seconds
    // and the input after 5, which leaves 3.5 seconds between them.
    EXPECT_NEAR(engine::Time::GameTimeExact() - dismissed, 1.5, 0.05);
    ASSERT_TRUE(RunUntil([this] { return !input->paused; }, 30 * 5));
    EXPECT_NEAR(engine::Time::GameTimeExact() - dismissed, 5.0, 0.1);
    EXPECT_TRUE(UserCar()->CanAttack);
    EXPECT_TRUE(boss.canDrive);
    EXPECT_TRUE(boss.Initialized);
    EXPECT_EQ(boss.CanAttack, bossAttack) << "the boss's attack is left as it spawned";
}

TEST_F(TutorialMatchTest, ABossWaveWithoutABossFinishesTheFinale) {
    // Replaces the boss wave with one of no enemies before the run starts. The finale must then
    // log an error and still give the input and the attack back, or the match would hang.
    stage_.StageRounds.back().waves.back() = &Wave(0);
    Start();
    engine::LogCapture logs;
    ASSERT_TRUE(Play([this] { return ui->log.Count("tip boss") == 1; }, 30 * 120));
    tutorialUI->tips->Dismiss();
    ASSERT_TRUE(RunUntil([this] { return !input->paused; }, 30 * 5));
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "the boss wave brought no boss"));
    EXPECT_TRUE(UserCar()->CanAttack);
}

TEST_F(TutorialMatchTest, ACursorPastTheMapsPointsIsLoggedAndTheWaveModeChooses) {
    // Point 7 is the last of the map's eight. The first enemy takes it, and the cursor moves by
    // two to 9, which no longer names a point.
    firstCursor = 7;
    Start();
    engine::LogCapture logs;
    RecordWaves();
    ASSERT_TRUE(Play([this] { return seen.contains(0); }, 30 * 20));
    // Guards the two index reads below.
    ASSERT_EQ(seen[0].points.size(), 2u);
    EXPECT_EQ(seen[0].points[0], 7);
    EXPECT_GE(seen[0].points[1], 0) << "the second enemy still stands on one of the map's points";
    EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "spawn cursor 9 is past the map's 8 spawn points"));
}

struct DeathCase {
    std::string name;
    bool extraLife;
};

class TutorialDeaths : public TutorialSceneTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TutorialDeaths, EveryDeathRevivesUnlessAnExtraLifeIsHeld) {
    // This fixture does not derive from TutorialMatchTest, so it has to set its own stage.
    Stage({{&Wave(1), &Wave(1)}, {&Wave(1), &Wave(1)}});
    records_.extraLives = 1;
    Start();
    ASSERT_TRUE(PlayUntil([this] { return rules->waveActive && !spawner->enemyList.empty(); }, 30 * 10));
    NewPlayerCar& car = *UserCar();
    // Three deaths in a row show that revives are not limited to one per match.
    for (int death = 0; death < 3; ++death) {
        // Set again before each death, so every pass starts from the same state whatever the last
        // revive did with it.
        car.ApplyExtraLife(GetParam().extraLife);
        car.CheckingDeath = true;
        rules->CheckDeath(car, nullptr);
        RunFor(2.0);
        EXPECT_FALSE(car.Dead());
        EXPECT_FALSE(input->paused);
    }
    EXPECT_EQ(ui->log.Count("ShowReviveMenu"), GetParam().extraLife ? 0 : 3)
        << "no roll, no one-revive limit";
    // The two ways of reviving exclude each other: a free revive shows the menu and records
    // nothing, while a held extra life skips the menu and is recorded, three times each.
    EXPECT_EQ(records_.revives.size(), GetParam().extraLife ? 3u : 0u);
    for (const auto& event : records_.events) {
        EXPECT_NE(event.name, "KilledInGame");
    }
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialDeaths,
                         ::testing::Values(DeathCase{"FreeRevive", false}, DeathCase{"ExtraLife", true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(TutorialMatchTest, TheWinShowsTheGameOverAndRecordsNothingInTheProfile) {
    // Puts a fresh record in the profile, so the zeros checked below show that the win wrote
    // nothing to it.
    records_.stages = {{kStageID}};
    Start();
    ASSERT_TRUE(Play([this] { return !ui->gameOvers.empty(); }, 30 * 180));
    // Gives anything written shortly after the game over time to show up in the records.
    RunFor(1.0);
    const testkit::StandInWaveInterface::GameOver& over = ui->gameOvers.front();
    EXPECT_TRUE(over.win);
    EXPECT_EQ(over.endSprite, "GameOver_WaveTest");
    // Four waves in the first round and two in the second.
    EXPECT_EQ(over.currentWave, 6);
    EXPECT_FALSE(over.highscore);
    const auto& record = *records_.Find(kStageID);
    EXPECT_EQ(record.HighestWave, 0);
    EXPECT_EQ(record.Wins, 0);
    EXPECT_EQ(record.Attempts, 0) << "the tutorial counts no attempt";
    EXPECT_TRUE(records_.trackers.find("Finish_Stage") == records_.trackers.end());
    EXPECT_EQ(records_.startedStages, std::vector<std::string>{kStageID});
}

TEST_F(TutorialMatchTest, TheShortTutorialHooksTheMarkerAndDrivingTipsOnce) {
    records_.shortTutorial = true;
    Start();
    ASSERT_TRUE(RunUntil([this] { return ui->log.Count("tip intro") == 1; }, 30 * 5));
    // Leaves and re-enters the screen twice, since a single crossing could not show whether a tip
    // comes back.
    for (int crossing = 0; crossing < 2; ++crossing) {
        match->onExitedScreen.Raise();
        match->onEnteredScreen.Raise();
    }
    EXPECT_EQ(ui->log.Count("tip marker"), 1);
    EXPECT_EQ(ui->log.Count("tip driving"), 2) << "the stand-in tip does not take itself off the event";
}

}  // namespace
