// The game's loop played in-process through GameRun, on the shipped content against the local
// backend on loopback, with a fixed seed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameRun.h"
#include "testkit/PackLoading.h"

// A stage record in a failure message, by its fields.
void PrintTo(const RunSummary::StageRecord& record, std::ostream* out) {
    *out << "{attempts " << record.attempts << ", wins " << record.wins << ", losses " << record.losses
         << ", highest wave " << record.highestWave << (record.won ? ", won}" : ", not won}");
}

namespace {

namespace fs = std::filesystem;

// Seeds whose loops on the first stage the autopilot plays to their game over, each within a bound
// of simulated seconds for the whole loop: a returning player's, and a first start's with its
// tutorial match (about 300 and 580 s of them).
constexpr std::uint32_t kSeed = 4;
constexpr double kLoopBound = 900.0;
constexpr std::uint32_t kNewPlayerSeed = 7;
constexpr double kNewPlayerLoopBound = 900.0;

RunOptions Options() {
    RunOptions options;
    options.content = testkit::SourcePath("content");
    options.seed = kSeed;
    return options;
}

// What every loop played to its game over comes to: the match ended either way within the loop's
// bound, with no frame let go while a request was in flight, and the run applied (the device's queue
// empty) with the backend's stored profile equal to the local one.
void ExpectAppliedWithin(const RunSummary& summary, double loopBound) {
    EXPECT_EQ(summary.stageID, "Stage1");
    EXPECT_TRUE(summary.result == RunSummary::Result::Won || summary.result == RunSummary::Result::Lost)
        << summary.ToString();
    EXPECT_GT(summary.wavesTotal, 0);
    EXPECT_LE(summary.wavesReached, summary.wavesTotal);
    EXPECT_LE(summary.loop.simulated, loopBound) << summary.ToString();
    EXPECT_GT(summary.match.simulated, 0.0);
    EXPECT_EQ(summary.frameHoldsRunOut, 0);
    ASSERT_TRUE(summary.stored) << summary.ToString();
    EXPECT_TRUE(summary.profileDifferences.empty()) << summary.ToString();
    ASSERT_TRUE(summary.storedStage) << summary.ToString();
}

// A copy of the shipped pack in a folder of the test's own, removed with it.
class PackCopy {
public:
    PackCopy() : root_(fs::path(::testing::TempDir()) / ("pack-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::copy(testkit::SourcePath("content"), root_, fs::copy_options::recursive);
    }
    ~PackCopy() { fs::remove_all(root_); }
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;

    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

// The played stage's record in the pack's returning player, before any run of this test.
RunSummary::StageRecord ShippedRecord(const std::string& stageID) {
    const nlohmann::json player =
        nlohmann::json::parse(std::ifstream(testkit::SourcePath("content/backend/players/Returning.json")));
    for (const nlohmann::json& stage : player["ProfileStats"]["Stages"]) {
        if (stage["ID"] == stageID) {
            return {stage["Attempts"], stage["Wins"], stage["Losses"], stage["HighestWave"], stage["Won"]};
        }
    }
    return {};
}

// The autopilot taps the game over's return the first frame the button takes it, so the run is
// applied although the return comes as early as the game allows.
TEST(GameRunTest, AReturningPlayersLoopIsAppliedOnceAndTheStoredProfileEqualsTheLocalOne) {
    GameRun first(Options());
    ASSERT_EQ(first.Play(), 0);
    const RunSummary& summary = first.Summary();
    ASSERT_NO_FATAL_FAILURE(ExpectAppliedWithin(summary, kLoopBound));
    // One run more than the shipped record counts, whichever way it ended: applied exactly once.
    const RunSummary::StageRecord shipped = ShippedRecord("Stage1");
    EXPECT_EQ(summary.storedStage->attempts, shipped.attempts + 1);
    EXPECT_EQ(summary.storedStage->wins + summary.storedStage->losses, shipped.wins + shipped.losses + 1);
    EXPECT_EQ(summary.storedStage->wins - shipped.wins, summary.result == RunSummary::Result::Won ? 1 : 0);
}

// A first start: the name typed, the guest button, the tutorial match the first play leads to, then
// the wave match at tutorial stage 1. That stage offers no revive and keeps no win or loss: the run
// counts an attempt and its highest wave (and a win unlocks the next stage), and its game over moves
// the tutorial on once more, as the tutorial's did.
TEST(GameRunTest, ANewPlayersTutorialAndWaveMatchAreAppliedWithoutAStageResult) {
    RunOptions options = Options();
    options.newPlayer = true;
    options.seed = kNewPlayerSeed;
    GameRun run(options);
    ASSERT_EQ(run.Play(), 0);
    const RunSummary& summary = run.Summary();
    ASSERT_NO_FATAL_FAILURE(ExpectAppliedWithin(summary, kNewPlayerLoopBound));
    EXPECT_EQ(summary.revives, 0) << summary.ToString();
    EXPECT_EQ(*summary.storedStage, (RunSummary::StageRecord{1, 0, 0, summary.wavesReached, false}))
        << summary.ToString();
    EXPECT_EQ(summary.storedTutorialStage, 2);
}

// Two runs in one process, as the benchmark plays them: the second finds nothing the first left.
// They leave the match through the pause menu at a bound, which keeps them short.
TEST(GameRunTest, TheSameSeedTwiceGivesTheSameSummaryButForWallTimeAndALeftMatchRecordsNothing) {
    RunOptions options = Options();
    options.seconds = 60.0;
    GameRun first(options);
    ASSERT_EQ(first.Play(), 0);
    const RunSummary& summary = first.Summary();
    EXPECT_EQ(summary.result, RunSummary::Result::Left) << summary.ToString();
    EXPECT_GT(summary.kills[0], 0) << "the match was played before it was left";
    ASSERT_TRUE(summary.storedStage);
    EXPECT_EQ(*summary.storedStage, ShippedRecord("Stage1")) << "nothing recorded";

    GameRun again(options);
    ASSERT_EQ(again.Play(), 0);
    EXPECT_EQ(again.Summary().WithoutWallTime(), summary.WithoutWallTime())
        << "first:\n"
        << summary.ToString() << "again:\n"
        << again.Summary().ToString();
}

TEST(GameRunTest, GameDataTheGameCannotReadEndsTheRunInTheStartUpAtItsPrompt) {
    const PackCopy pack;
    const fs::path settings = pack.Root() / "backend" / "game_settings.json";
    nlohmann::json document = nlohmann::json::parse(std::ifstream(settings));
    document["v5"]["GameData"]["Globals"] = "not a record";
    std::ofstream(settings) << document.dump();

    RunOptions options = Options();
    options.content = pack.Root();
    GameRun run(options);
    ::testing::internal::CaptureStderr();
    const int code = run.Play();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(errors.find("brackwyn: the step 'start-up' did not finish within 45 s of simulated time; it "
                          "waited for the menu with the player signed in; the game shows a prompt"),
              std::string::npos)
        << errors;
    EXPECT_NE(errors.find("with the button \" try again\""), std::string::npos) << errors;
    EXPECT_LE(run.Summary().loop.simulated, 45.1);
}

}  // namespace
