#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using modes::testing::WaveSceneTest;

class WaveFlowTest : public WaveSceneTest {
protected:
    // Records what the run raised: the cleared-wave counts and the category of each spawned enemy.
    void Watch() {
        waves->callOnWaveEnd.Add(
            std::function<void(int)>([this](int cleared) { wavesCleared.push_back(cleared); }));
        spawner->CallOnSpawn.Add(std::function<void(NewCarClass*, int)>([this](NewCarClass* car, int) {
            categories.push_back(dynamic_cast<BaseEnemyClass&>(*car).enemyCategory);
        }));
    }

    // Kills the enemies as they are readied until the game-over screen shows; false when it never did.
    bool PlayToTheEnd(int maxFrames = 30 * 240) {
        return RunUntil(
            [this] {
                KillReady();
                return !ui->gameOvers.empty();
            },
            maxFrames);
    }

    void KillReady() const {
        for (std::size_t i = 0; i < spawner->enemyList.size(); ++i) {
            NewCarClass* enemy = spawner->enemyList[i].Get();
            if (enemy != nullptr && enemy->Initialized && !enemy->Dead()) {
                enemy->KillCharacter();
            }
        }
    }

    // Two rounds of three waves: a level-up in the first round's second wave.
    void TwoRounds() {
        Stage({{&Wave(3), &Wave(2, true), &Wave(1, false, 2)}, {&Wave(2), &Wave(2), &Wave(1)}});
    }

    std::vector<int> wavesCleared;
    std::vector<EnemyCategory> categories;
};

TEST_F(WaveFlowTest, ATwoRoundStagePlaysToAWinOnItsTimelines) {
    TwoRounds();
    Start();
    Watch();
    ASSERT_TRUE(PlayToTheEnd());

    using C = EnemyCategory;
    EXPECT_EQ(categories, (std::vector<C>{C::Normal, C::Normal, C::Normal, C::Normal, C::Normal, C::MiniBoss,
                                          C::Normal, C::Normal, C::Normal, C::Normal, C::Boss}));
    EXPECT_EQ(wavesCleared, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ui->log.Count("CallGarageStore"), 1);
    EXPECT_EQ(ui->log.Count("ShowExtraLifeMenu"), 1);
    EXPECT_EQ(ui->log.Count("InitialPowerupMenuAnimation"), 1);
    // Each round's first wave comes from its count-down, the win's game over from the win timeline.
    EXPECT_EQ(ui->log.Count("CallWaveBarGlow"), 2);
    EXPECT_EQ(ui->log.Count("PlayGo"), 2);
    EXPECT_EQ(ui->log.Count("ShakeWaveBar"), 5);  // four between waves, one before the store
    EXPECT_EQ(ui->log.Count("CheckIfLevelUnlocked"), 1);
    EXPECT_EQ(ui->log.Count("PlayBossDefeated"), 1);
    ASSERT_EQ(ui->gameOvers.size(), 1u);
    EXPECT_TRUE(ui->gameOvers[0].win);
    EXPECT_EQ(ui->gameOvers[0].endSprite, "GameOver_WaveTest");
    EXPECT_EQ(ui->gameOvers[0].currentWave, 6);
    EXPECT_TRUE(ui->gameOvers[0].highscore);
    RunFor(1.0);
    EXPECT_EQ(ui->gameOvers.size(), 1u);

    // The record is the stage's own, found by its ID, though the profile lists another first.
    const auto* record = records_.Find(kStageID);
    EXPECT_EQ(record->Attempts, 1);
    EXPECT_EQ(record->Wins, 1);
    EXPECT_EQ(record->HighestWave, 6);
    EXPECT_EQ(records_.Find("Elsewhere")->Attempts, 0);
    EXPECT_EQ(records_.startedStages, (std::vector<std::string>{kStageID}));
    EXPECT_EQ(records_.EventsNamed("FirstMapWinInGame").size(), 1u);
    EXPECT_EQ(records_.trackers["Finish_Stage"], 1);
    EXPECT_EQ(records_.trackers["Defeat_MiniBoss"], 1);
    EXPECT_EQ(records_.trackers["Defeat_Boss"], 1);
    EXPECT_EQ(records_.latestWave, 6);
    EXPECT_EQ(match->currentMapIndex, 1);
}

TEST_F(WaveFlowTest, ASecondWinCountsButIsNoFirstWin) {
    TwoRounds();
    records_.Find(kStageID)->Won = true;
    Start();
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(records_.Find(kStageID)->Wins, 1);
    EXPECT_EQ(records_.trackers["Finish_Stage"], 1);
    EXPECT_TRUE(records_.EventsNamed("FirstMapWinInGame").empty());
}

TEST_F(WaveFlowTest, TheExtraLifeOfferIsNeverMadeWhileTheCarHoldsOne) {
    TwoRounds();
    Start();
    ASSERT_TRUE(RunUntil([this] { return UserCar() != nullptr; }, 100));
    UserCar()->ApplyExtraLife(true);
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_EQ(ui->log.Count("ShowExtraLifeMenu"), 0);
    EXPECT_EQ(ui->log.Count("CallGarageStore"), 1);
}

// No wave ends while the spawner still works or while a level-up's pick waits; the heal comes a
// quarter second after the pick.
TEST_F(WaveFlowTest, AWaveEndsOnlyOnceTheSpawnerIsDoneAndThePickIsMade) {
    Stage({{&Wave(2, true), &Wave(1)}});
    Start();
    Watch();
    ASSERT_TRUE(RunUntil([this] { return waves->waveActive && !spawner->spawning; }, 30 * 10));
    for (bool* gate : {&spawner->spawning, &waves->leveling}) {
        *gate = true;
        ASSERT_TRUE(RunUntil(
            [this] {
                KillReady();
                return spawner->enemyList.empty();
            },
            30 * 5));
        RunFor(1.0);
        EXPECT_TRUE(waves->waveActive);
        EXPECT_TRUE(wavesCleared.empty());
        *gate = false;
    }

    // Hurt, so that the level-up's heal shows.
    NewPlayerCar& car = *UserCar();
    const float max = car.playerStats.CurrentMaxHealth();
    car.playerStats.SetCurrentHealth(0.5f * max);
    const float hurt = car.playerStats.CurrentHealth();
    ASSERT_TRUE(RunUntil([this] { return ui->log.Count("InitialPowerupMenuAnimation") == 1; }, 30 * 5));
    const double picked = engine::Time::GameTimeExact();
    EXPECT_EQ(car.playerStats.CurrentHealth(), hurt);
    ASSERT_TRUE(RunUntil([&car, hurt] { return car.playerStats.CurrentHealth() > hurt; }, 30 * 2));
    EXPECT_NEAR(engine::Time::GameTimeExact() - picked, 0.25, kFrameSeconds * 1.5);
    EXPECT_NEAR(car.playerStats.CurrentHealth() - hurt, 0.15f * max, 1e-3f);
    EXPECT_EQ(wavesCleared, (std::vector<int>{1}));
}

// A boss wave that brings no boss skips the boss's steps, and the run goes on to its end.
TEST_F(WaveFlowTest, AFinaleWithoutABossFinishesItsIntroductionAndTheRunIsWon) {
    Stage({{&Wave(1), &Wave(0)}});
    Start();
    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_TRUE(ui->gameOvers[0].win);
    EXPECT_FALSE(waves->finalWaveRoutine.Running());
    EXPECT_TRUE(UserCar()->CanAttack);
}

}  // namespace
