// The wave mode's records of a run in the local player's profile and the run's transaction.

#include "profile/service/ProfileStageRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/social/SocialNetwork.h"
#include "profile/tests/ProfileFixture.h"

namespace VXH::testing {
namespace {

// Runs the wave mode's record keeper against the local player's profile and the transaction
// manager it feeds. SetUp goes online and installs a player with two stage records, one active
// mission and the tutorial finished; the tests then call `records` and read the outcome back
// through `Stats()`, the open run transaction, the queue or the stored record. Those are shared,
// static state, so SetUp installs a new player for each test. A run has to be started before its
// kills, revives and waves are reported, and finishing it moves it into the queue.
class ProfileStageRecordsTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        StartOnline();
        CollectiveProfile player;
        player.ProfileStats.ActiveTutorialStage = ProfileStageRecords::kTutorialStagesCount;
        // Unlock order, not the stage list's.
        player.ProfileStats.Stages = {StageData("Stage2", 4), StageData("Stage1", 2)};
        player.ProfileStats.Missions.emplace();
        player.ProfileStats.Missions->ActiveMissions = {{"Defeat_Boss", false, false, 1, 3}};
        player.ProfileStats.ExtraLives = 2;
        VXHProfile::SetLocalPlayer(player);
    }

    // Returns a reference into the installed player, so a test can both check what `records` wrote
    // and put the profile into another state, as the tutorial tests do with ActiveTutorialStage.
    static ProfileStats& Stats() { return VXHProfile::LocalPlayer()->ProfileStats; }

    ProfileStageRecords records;
};

// Stage1 sits at index 1, so a lookup by position or by the number in the ID would change Stage2
// instead. Stage1 ends with one attempt and two wins, and its highest wave goes from 2 to 5.
TEST_F(ProfileStageRecordsTest, TheStagesRecordIsFoundByItsIDWhateverItsPlace) {
    EXPECT_TRUE(records.CountAttempt("Stage1"));
    const IStageRecords::Win win = records.RecordWin("Stage1");
    EXPECT_TRUE(win.recorded);
    EXPECT_TRUE(win.first);
    EXPECT_EQ(win.attempts, 1);
    EXPECT_FALSE(records.RecordWin("Stage1").first);
    EXPECT_TRUE(records.RecordLoss("Stage2"));
    EXPECT_EQ(records.HighestWave("Stage1"), 2);
    EXPECT_TRUE(records.SetHighestWave("Stage1", 5));
    // Setting the same wave again reports false: 5 is already stored, so there is no new best to
    // record.
    EXPECT_FALSE(records.SetHighestWave("Stage1", 5));

    const StageData& second = Stats().Stages[1];
    EXPECT_EQ(second.Attempts, 1);
    EXPECT_EQ(second.Wins, 2);
    EXPECT_EQ(second.HighestWave, 5);
    EXPECT_EQ(Stats().Stages[0].Attempts, 0);
    EXPECT_EQ(Stats().Stages[0].Losses, 1);

    // An ID without a record is refused by the return value: false for the three writers and wave
    // 0 for the reader.
    EXPECT_FALSE(records.CountAttempt("Stage9"));
    EXPECT_FALSE(records.RecordWin("Stage9").recorded);
    EXPECT_FALSE(records.RecordLoss("Stage9"));
    EXPECT_EQ(records.HighestWave("Stage9"), 0);
}

TEST_F(ProfileStageRecordsTest, TheRunsKillsRevivesMissionsAndExperienceGoToTheQueue) {
    records.StartStage("Stage1");
    records.StageKilledEnemy("SedanNormalEnemy", EnemyCategory::Normal);
    records.StageKilledEnemy("SedanNormalEnemy", EnemyCategory::Normal);
    // Kills are grouped by enemy ID and category together. The same ID killed as Boss opens a
    // second entry, so three kills become two entries, the first with a count of 2.
    records.StageKilledEnemy("SedanNormalEnemy", EnemyCategory::Boss);
    records.StageAddRevive(IStageRecords::ReviveType::ExtraLife, 0);
    records.StageSetWave(3);
    records.AddTracker("Defeat_Boss", 1);
    // No active mission has this ID, so only Defeat_Boss moves, from 1 to 2, and the queue checked
    // below holds one transaction.
    records.AddTracker("Finish_Stage", 1);

    // This reference points into CurrentStageTransaction, which FinishStage empties, so everything
    // read through it has to come before that call.
    const FinishStageTransaction& run = *TransactionManager::Instance().CurrentStageTransaction;
    EXPECT_EQ(run.StageID, "Stage1");
    ASSERT_EQ(run.Enemies.size(), 2u);
    EXPECT_EQ(run.Enemies[0].Count, 2);
    EXPECT_EQ(run.Enemies[1].Type, EnemyCategory::Boss);
    ASSERT_EQ(run.Revives.size(), 1u);
    EXPECT_EQ(run.Revives[0].ReviveType, FinishStageTransaction::Revive::Type::ExtraLife);
    EXPECT_EQ(run.LatestWave, 3);
    EXPECT_EQ(Stats().Missions->ActiveMissions[0].Tracker, 2);
    EXPECT_EQ(TransactionManager::Instance().Transactions.size(), 1u);

    const int experience = Stats().XP;
    records.StageEarnedExperience(120);
    EXPECT_EQ(Stats().XP, experience + 120) << "the local profile gets it as the backend will";
    records.FinishStage(true);
    EXPECT_FALSE(TransactionManager::Instance().CurrentStageTransaction) << "the run is queued";
    const Transaction& queued = TransactionManager::Instance().Transactions.back();
    EXPECT_EQ(queued.Type, Transaction::TransactionType::FinishStage);
    // The search text has no space after the colon, so it relies on the body being written as
    // compact JSON.
    EXPECT_NE(queued.Body.find("\"Experience\":120"), std::string::npos) << queued.Body;
    EXPECT_NE(queued.Body.find("\"Won\":true"), std::string::npos) << queued.Body;
}

TEST_F(ProfileStageRecordsTest, AFlagIsRecordedOnceAndTheTutorialGatesTheRecords) {
    EXPECT_TRUE(records.RecordFlag("EnteredFirstRun"));
    EXPECT_FALSE(records.RecordFlag("EnteredFirstRun"));
    EXPECT_FALSE(records.RecordFlag("NoSuchFlag"));
    // The list holds one entry after three calls: the repeat and the unknown name both returned
    // false and added nothing.
    EXPECT_EQ(Stats().ProfileFlags, (std::vector<std::string>{"EnteredFirstRun"}));
    EXPECT_TRUE(records.TutorialComplete());
    Stats().ActiveTutorialStage = 0;
    EXPECT_FALSE(records.TutorialComplete());

    records.AdvanceTutorialStage();
    EXPECT_EQ(records.TutorialStage(), 1);
    // The write goes without a callback, so the read may come before it lands.
    std::string stored;
    for (int read = 0; read < 20 && stored != "1"; ++read) {
        stored = Stored(VXHProfile::LocalPlayerProfileStatsPath() + "/ActiveTutorialStage");
    }
    EXPECT_EQ(stored, "1");
}

// Both conditions must hold: tutorial stage 0 and a record that asks for ShortTutorial. Each other
// row breaks just one of them, so a failure shows which condition was dropped.
TEST_F(ProfileStageRecordsTest, TheShortTutorialIsTheNewPlayersWhoseRecordAsksForIt) {
    using Brackwyn::SocialNetwork::TutorialType;
    const struct {
        int stage;
        TutorialType type;
        bool shortTutorial;
    } cases[] = {{0, TutorialType::ShortTutorial, true},
                 {1, TutorialType::ShortTutorial, false},
                 {0, TutorialType::LongTutorial, false},
                 {0, TutorialType::None, false}};
    for (const auto& c : cases) {
        Stats().ActiveTutorialStage = c.stage;
        VXHProfile::LocalPlayer()->PlayerInfo.TutorialType = c.type;
        EXPECT_EQ(records.InShortTutorial(), c.shortTutorial) << c.stage << " " << static_cast<int>(c.type);
    }
}

TEST_F(ProfileStageRecordsTest, AnEventReachesTheSocialNetworkOnlyWhenItNamesThatSink) {
    // Device() is shared by the whole process, so the log is emptied before the test and again at
    // its end to keep events from leaking between tests.
    platform::SocialNetwork& social = platform::SocialNetwork::Device();
    social.Reset();
    records.LogEvent("PVP_MatchWin", {{"Killcount", 3}}, IStageRecords::Backend);
    EXPECT_TRUE(social.LoggedEvents().empty());
    // The sinks are bit flags joined with |. The double 100.5 arrives as a float; it has an exact
    // binary form, so the equality check below is sound.
    records.LogEvent("PVP_EarlyExit", {{"PlayTime", 100.5}, {"Killcount", 2}, {"Map", std::string("Yard")}},
                     IStageRecords::Backend | IStageRecords::Social);
    const std::vector<platform::AppEvent> logged = social.LoggedEvents();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].name, "PVP_EarlyExit");
    EXPECT_EQ(logged[0].parameters,
              (std::vector<std::pair<std::string, platform::AppEvent::Value>>{
                  {"PlayTime", 100.5f}, {"Killcount", 2}, {"Map", std::string("Yard")}}));
    social.Reset();
}

}  // namespace
}  // namespace VXH::testing
