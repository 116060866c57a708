// The versus match as it runs: the timer and its last seconds, deaths and respawns, the ranking and
// the result at the end, the game over's cancelled respawns, the maps and the first-entry record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "modes/tests/versus/VersusScene.h"

namespace modes::testing {
namespace {

class VersusFlowTest : public VersusSceneTest {
protected:
    int Blinks() const {
        // Counts the fades down to 0.25, one for each blink. The comparison is exact, which works
        // because 0.25 has an exact float value.
        return static_cast<int>(std::count(ui->timerFades.begin(), ui->timerFades.end(), 0.25f));
    }
};

// The warning belongs to a match that runs down into its last seconds: one that is only 10 seconds
// long ends without it, and an endless one neither warns nor ends.
TEST_F(VersusFlowTest, TheTimerEndsTheMatchAndBlinksInItsLastSeconds) {
    struct Case {
        const char* name;
        float length;
        bool infinite;
        bool ticks;
    };
    for (const Case& c :
         {Case{"a full match", 240.0f, false, true}, Case{"a short match", 10.0f, false, false},
          Case{"an endless match", 240.0f, true, false}}) {
        SCOPED_TRACE(c.name);
        Play(c.length, c.infinite);
        if (c.length > 10.0f && !c.infinite) {
            // Stops just above the last ten seconds, where neither the ticking nor the blinking
            // may have begun. The other two cases have no such stretch to check.
            ASSERT_TRUE(RunUntil([this] { return rules->Timer < 10.5f; }, 10000));
            EXPECT_FALSE(rules->PlayingTicking);
            EXPECT_EQ(Blinks(), 0);
        }
        // The 500 frames have to outlast the 10.5 seconds at most that are left on the timer. The
        // endless match uses them all up and must still be running.
        const bool ended = RunUntil([this] { return rules->gameEnded; }, 500);
        EXPECT_EQ(ended, !c.infinite);
        EXPECT_EQ(rules->PlayingTicking, c.ticks);
        EXPECT_EQ(Blinks() > 0, c.ticks);
        if (ended) {
            EXPECT_LE(rules->Timer, 0.0f);
            EXPECT_FALSE(rules->gameStarted);
            // A further second after the end shows that the game over is raised once and not again
            // on later frames.
            RunFor(1.0);
            EXPECT_EQ(ui->gameOvers.size(), 1u);
        }
        // Each case plays a match of its own, so the old one is destroyed and a frame is run
        // before the next Play.
        engine::Destroy(match->Owner());
        RunFor(frameSeconds_);
    }
}

TEST_F(VersusFlowTest, ADeathTalliesOnceAndTheCarComesBackFiveSecondsLater) {
    Play();
    NewPlayerCar& user = CarAt(0);
    NewPlayerCar& opponent = CarAt(2);
    opponent.MainHealth = 0.5f;  // as a car at the death threshold has
    rules->CheckDeath(opponent, &user);
    // A different hitter is passed on purpose: if the second call counted, car 1 would gain a kill
    // and car 2 a second death.
    rules->CheckDeath(opponent, &CarAt(1));  // while respawning: nothing
    EXPECT_EQ(rules->Players[2].PlayerDeaths, 1);
    EXPECT_EQ(rules->Players[0].PlayerKills, 1);
    EXPECT_EQ(rules->Players[1].PlayerKills, 0);
    EXPECT_FALSE(opponent.Owner().Parent()->ActiveSelf());
    // The respawn screen, the hidden canvas and the disabled special button are for the user's own
    // death, so an opponent's death leaves all three alone.
    EXPECT_EQ(ui->Count("ShowRespawn"), 0);
    EXPECT_TRUE(ui->canvasShown);
    EXPECT_EQ(ui->controls->specialTurnedOff, 0);

    // Brackets the delay from both sides: still respawning after 4.9 seconds, back within the next
    // ten frames.
    RunFor(4.9);
    EXPECT_TRUE(opponent.Respawning);
    EXPECT_TRUE(RunUntil([&] { return !opponent.Respawning; }, 10));
    EXPECT_TRUE(opponent.Owner().Parent()->ActiveSelf());
    EXPECT_FALSE(opponent.Dead());
    EXPECT_FLOAT_EQ(opponent.MainHealth, opponent.playerStats.CurrentMaxHealth());
    const auto& points = match->CurrentMap()->spawnPoints;
    // Whichever spawn point was chosen will do, but the position must match it exactly.
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const engine::Ref<SceneObject>& point) {
        return point->Position() == opponent.Owner().Parent()->Position();
    })) << "not back at a spawn point";
    EXPECT_TRUE(rules->RespawningPlayers.empty());
    // A hit of 10 straight after the return must change the health by 0, which shows the car is
    // protected for a while.
    EXPECT_FLOAT_EQ(opponent.ChangeHealth(-10.0f, DamageType::Bullet, &user, true), 0.0f) << "no grace";

    // The same call for the user's car now does what it did not do for the opponent.
    rules->CheckDeath(user, &opponent);
    EXPECT_EQ(ui->Count("ShowRespawn"), 1);
    EXPECT_FALSE(ui->canvasShown);
    EXPECT_EQ(ui->controls->specialTurnedOff, 1);
}

TEST_F(VersusFlowTest, OnlyAnotherListedCarIsCreditedWithAKill) {
    Play();
    NewPlayerCar& dying = CarAt(1);
    NewCarClass stranger;  // no car of the match
    // No hitter, the dying car itself and a car outside the match: each death is counted for car
    // 1, and none gives a kill to a listed car.
    for (NewCarClass* hitter : std::vector<NewCarClass*>{nullptr, &dying, &stranger}) {
        // CheckDeath ignores a car that is already respawning, so without this reset only the
        // first of the three deaths would count.
        dying.Respawning = false;
        rules->CheckDeath(dying, hitter);
    }
    int kills = 0;
    for (const UIPlayers& row : rules->Players) {
        kills += row.PlayerKills;
    }
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(rules->Players[1].PlayerDeaths, 3);
}

TEST_F(VersusFlowTest, TheMostKillsWinByCarNotByName) {
    struct Case {
        const char* name;
        std::string userName;
        std::vector<int> kills;
        bool won;
    };
    // With kills 5, 7, 7, 2 cars 1 and 2 tie and the earlier one leads, so car 1 wins. With 7, 7,
    // 3, 1 the user is the earlier one. In the last case the user shares the name of car 1, and a
    // result looked up by name would wrongly be a win.
    for (const Case& c : {Case{"an opponent ahead on a tie", "Ana", {5, 7, 7, 2}, false},
                          Case{"the user first among equals", "Ana", {7, 7, 3, 1}, true},
                          Case{"a user named like the winning decoy", "P", {5, 7, 7, 2}, false}}) {
        SCOPED_TRACE(c.name);
        statics_.displayName = c.userName;
        // The records outlive the match, so the first case's loss would otherwise be counted again
        // in the third.
        records_.events.clear();
        Play();
        for (std::size_t i = 0; i < c.kills.size(); ++i) {
            rules->Players[i].PlayerKills = c.kills[i];
        }
        rules->Players[0].PlayerDeaths = 2;
        rules->Players[0].PlayerPickupTotal = 4;
        // Leaves a hundredth of a second, so the match ends by its own timer within a few frames,
        // with the tallies set above.
        rules->Timer = 0.01f;
        ASSERT_TRUE(RunUntil([this] { return rules->gameEnded; }, 5));
        RunFor(1.0);
        const std::vector<UIPlayers> ranked = rules->Ranking();
        EXPECT_EQ(ranked.front().PlayerIndex, c.won ? 0 : 1);
        ASSERT_EQ(ui->gameOvers, std::vector<bool>{c.won});
        const auto events = records_.EventsNamed(c.won ? "PVP_MatchWin" : "PVP_MatchLose");
        ASSERT_EQ(events.size(), 1u);
        // Kills, deaths and pickups have different values in every case, so a mix-up between them
        // would show.
        const IStageRecords::Parameters expected = {
            {"Killcount", c.kills[0]}, {"Deathcount", 2}, {"PickupTotal", 4}};
        EXPECT_EQ(events[0].parameters, expected);
        EXPECT_EQ(events[0].sinks, IStageRecords::Backend | IStageRecords::Social);
        engine::Destroy(match->Owner());
        RunFor(frameSeconds_);
    }
}

TEST_F(VersusFlowTest, ACancelledRespawnMovesAndRevivesNobodyAndLeavesTheLoop) {
    Play();
    NewPlayerCar& opponent = CarAt(3);
    // Taken before the death, so that a move to a spawn point would be noticed later.
    const engine::Vec3 where = opponent.Owner().Parent()->Position();
    rules->CheckDeath(opponent, &CarAt(0));
    rules->CancelAllRespawns();
    EXPECT_TRUE(rules->RespawningPlayers.empty());
    EXPECT_FALSE(opponent.Respawning);
    // Longer than the five seconds a respawn takes, so a respawn that was still running would have
    // finished by now.
    RunFor(6.0);
    EXPECT_FALSE(opponent.Owner().Parent()->ActiveSelf());
    EXPECT_EQ(opponent.Owner().Parent()->Position(), where);

    // An entry that ended, kept by someone else, counts no more: a second death of the car that it
    // would take for its own does not bring the car back through it.
    RespawnObject kept(1.0f, opponent);
    kept.CancelRespawn();
    // Puts the car in a state that a live entry would finish: half a second left, and two seconds
    // are run.
    opponent.Respawning = true;
    opponent.RespawnTimer = 0.5f;
    RunFor(2.0);
    EXPECT_TRUE(opponent.Respawning);
    EXPECT_FALSE(opponent.Owner().Parent()->ActiveSelf());
}

TEST_F(VersusFlowTest, TheFirstEntryIsRecordedOnceAndOnlyTheFirstMapIsActive) {
    // Both maps are instantiated, but only the first of the list may be active.
    maps_.mapPrefabs = {Template("Maps/Yard"), Template("Maps/Docks")};
    Play();
    ASSERT_EQ(match->mapList.size(), 2u);
    EXPECT_TRUE(match->mapList[0]->Owner().ActiveSelf());
    EXPECT_FALSE(match->mapList[1]->Owner().ActiveSelf());
    engine::Destroy(match->Owner());
    RunFor(frameSeconds_);
    // The second match uses the same records, where the flag is already set, so neither the flag
    // nor the event may appear twice.
    Start();
    EXPECT_EQ(records_.flags, std::vector<std::string>{"EnteredPVP"});
    ASSERT_EQ(records_.EventsNamed("EnteredPVP").size(), 1u);
    // The first entry also goes to Attribution, unlike the match results, which go to Backend and
    // Social only.
    EXPECT_EQ(records_.EventsNamed("EnteredPVP")[0].sinks,
              IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
}

}  // namespace
}  // namespace modes::testing
