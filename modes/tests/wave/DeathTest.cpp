/*
 * Sends one death per table row through the wave rules' CheckDeath and checks what it spends,
 * offers and records. Each case starts a real run, waits for a wave with an enemy, then sets the
 * run's progress by hand and seeds the gameplay random so that the first roll is known. An extra
 * life ends the case early, while the other cases go on to the lost game and its events. The
 * seeding has to come after the wave has begun, as any earlier draw would use up the chosen roll.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Random.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using modes::testing::WaveSceneTest;

// The first seed whose first roll of 0..99 lies in [low, high).
std::uint32_t SeedRolling(int low, int high) {
    // The search has no upper limit, so the range must contain at least one value from 0 to 99 or
    // it never ends. Only the first roll of the seed is known to fit.
    for (std::uint32_t seed = 1;; ++seed) {
        const int roll = engine::RandomGenerator(seed).Next(0, 100);
        if (roll >= low && roll < high) {
            return seed;
        }
    }
}

struct DeathCase {
    std::string name;
    bool extraLife = false;
    bool tutorialComplete = true;
    bool revivedBefore = false;
    int cleared = 0;  // waves cleared in the run
    int best = 0;     // the stage's best wave before the run
    int rollLow = 0;  // the seed's first roll lies in [rollLow, rollHigh)
    // Exclusive, so the defaults of 0 and 100 accept any roll, for cases where its value does not
    // matter.
    int rollHigh = 100;
    bool hitter = true;
    // In percent: the revive is offered when the roll is below it. A roll of 35 to 69 fails
    // against 35 and passes against 70.
    int chance = 35;  // the revive chance the rules decide
    bool revive = false;
};

class DeathTable : public WaveSceneTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTable, ADeathSpendsAnExtraLifeOrRollsForTheReviveOnce) {
    const DeathCase& c = GetParam();
    Stage({{&Wave(1), &Wave(1), &Wave(1)}, {&Wave(1), &Wave(1)}});
    // Two, so that a spent life leaves 1 and an untouched stock stays at 2.
    records_.extraLives = 2;
    records_.tutorialStage = c.tutorialComplete ? testkit::StandInStageRecords::kTutorialStagesCount : 0;
    records_.Find(kStageID)->HighestWave = c.best;
    Start();
    // An enemy has to be in the list already, because the first one is used as the hitter below.
    ASSERT_TRUE(RunUntil([this] { return waves->waveActive && !spawner->enemyList.empty(); }, 30 * 10));
    NewPlayerCar& car = *UserCar();
    car.ApplyExtraLife(c.extraLife);
    // Written over the running match, so the case gets its progress without playing those waves.
    waves->actualCurrentWaveNumber = c.cleared;
    waves->isRevived = c.revivedBefore;
    auto* enemy = dynamic_cast<BaseEnemyClass*>(spawner->enemyList[0].Get());
    const std::uint32_t seed = SeedRolling(c.rollLow, c.rollHigh);
    IGameStatics::SeedGameplayRandom(seed);

    // With a best of 0, one cleared wave is past the best and gives 70, while no cleared wave
    // gives 35. Two cleared against a best of 4 also gives 35. The call must not draw, or
    // CheckDeath would no longer get the seed's first roll.
    EXPECT_EQ(waves->DecideReviveMenuChance(), c.chance);
    car.CheckingDeath = true;
    waves->CheckDeath(car, c.hitter ? enemy : nullptr);
    RunFor(2.0);

    EXPECT_TRUE(input->paused || c.extraLife);
    if (c.extraLife) {
        EXPECT_EQ(records_.extraLives, 1);
        EXPECT_EQ(records_.revives,
                  (std::vector<IStageRecords::ReviveType>{IStageRecords::ReviveType::ExtraLife}));
        EXPECT_EQ(ui->log.Count("DeactivateUsedExtraLifeSpriteAnimation"), 1);
        EXPECT_FALSE(car.Dead());
        EXPECT_FALSE(car.playerStats.HasExtraLife);
        EXPECT_FALSE(input->paused);
        // Nothing was drawn.
        EXPECT_EQ(IGameStatics::GameplayRandom().Next(0, 100), engine::RandomGenerator(seed).Next(0, 100));
        EXPECT_TRUE(ui->gameOvers.empty());
        return;
    }
    EXPECT_EQ(records_.extraLives, 2);
    EXPECT_EQ(ui->log.Count("ShowReviveMenu"), c.revive ? 1 : 0);
    // The run is marked as revived once the menu has been offered, even though the offer is
    // declined here, and a mark from before stays.
    EXPECT_TRUE(waves->isRevived == (c.revive || c.revivedBefore));
    // The stand-in's revive is declined, so every case ends in the car's death and a lost game.
    ASSERT_EQ(ui->gameOvers.size(), 1u);
    EXPECT_FALSE(ui->gameOvers[0].win);
    const auto killed = records_.EventsNamed("KilledInGame");
    const auto lost = records_.EventsNamed("LoseInGame");
    // The game over is still shown, but neither the events nor the stage's losses are touched.
    if (!c.tutorialComplete) {
        EXPECT_TRUE(killed.empty());
        EXPECT_TRUE(lost.empty());
        EXPECT_EQ(records_.Find(kStageID)->Losses, 0);
        return;
    }
    EXPECT_EQ(records_.Find(kStageID)->Losses, 1);
    ASSERT_EQ(lost.size(), 1u);
    // The loss reports the waves cleared in this run, not the stage's best.
    EXPECT_EQ(std::get<int>(lost[0].parameters[1].second), c.cleared);
    // After a revive was offered, the death is reported as a loss only, without the event that
    // names the killer.
    if (c.revive) {
        EXPECT_TRUE(killed.empty());
        return;
    }
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].sinks, IStageRecords::Backend | IStageRecords::Social);
    EXPECT_EQ(std::get<std::string>(killed[0].parameters[0].second), kStageID);
    EXPECT_EQ(std::get<std::string>(killed[0].parameters[1].second), c.hitter ? enemy->ID : "Unidentified");
}

// Fields not named in a row keep their defaults. Each name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Deaths, DeathTable,
    ::testing::Values(DeathCase{.name = "AnExtraLifeIsSpentWithoutARoll", .extraLife = true},
                      // A roll of 35 to 69 offers the revive only past the stage's best wave.
                      DeathCase{.name = "FirstRunWaveOneRollsAgainst35", .rollLow = 35, .rollHigh = 70},
                      DeathCase{.name = "FirstRunWaveTwoRollsAgainst70",
                                .cleared = 1,
                                .rollLow = 35,
                                .rollHigh = 70,
                                .chance = 70,
                                .revive = true},
                      DeathCase{.name = "BelowTheBestRollsAgainst35",
                                .cleared = 2,
                                .best = 4,
                                .rollLow = 0,
                                .rollHigh = 35,
                                .revive = true},
                      DeathCase{.name = "TheReviveIsOfferedOncePerRun",
                                .revivedBefore = true,
                                .rollLow = 0,
                                .rollHigh = 35},
                      DeathCase{.name = "AnUnfinishedTutorialOffersNothingAndReportsNothing",
                                .tutorialComplete = false,
                                .rollLow = 0,
                                .rollHigh = 35},
                      DeathCase{.name = "NoHitterIsUnidentified", .rollLow = 90, .hitter = false}),
    [](const ::testing::TestParamInfo<DeathCase>& param) { return param.param.name; });

}  // namespace
