// The autopilot asked to leave a match before its end: through the match's pause menu back to the
// menu, the run left unrecorded as the game leaves it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Autopilot.h"
#include "autoplay/tests/ShippedWaveScene.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "hud/tests/versus/VersusMatch.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/TemporaryPreferences.h"

namespace {

using VXH::Transaction;
using VXH::TransactionManager;

bool Queued(Transaction::TransactionType type) {
    const std::vector<Transaction>& queue = TransactionManager::Instance().Transactions;
    return std::any_of(queue.begin(), queue.end(),
                       [type](const Transaction& transaction) { return transaction.Type == type; });
}

// `done`, noting each frame whether the running match is paused.
std::function<bool()> NotingPause(std::function<bool()> done, bool& paused) {
    return [done = std::move(done), &paused] {
        const IGameManager* match = IGameManager::Instance();
        paused = paused || (match != nullptr && match->isPaused);
        return done();
    };
}

// The shipped wave scene after the start-up, its run kept by the profile's own records and queue:
// a local player with the pack's first stage unlocked and chosen.
class WavePauseExitTest : public autoplay::testing::ShippedWaveSceneTest {
protected:
    WavePauseExitTest() { TransactionManager::Forget(); }

    void SetUp() override {
        ShippedWaveSceneTest::SetUp();
        VXH::CollectiveProfile player;
        player.ProfileStats.ActiveTutorialStage = VXH::ProfileStageRecords::kTutorialStagesCount;
        player.ProfileStats.Stages = {VXH::StageData("Stage1", 0)};
        player.ProfileStats.SelectedStageID = "Stage1";
        VXH::VXHProfile::SetLocalPlayer(player);
        IStageRecords::Install(&records_);
        engine::Random::Seed(11);
        IGameStatics::SeedGameplayRandom(4);
        engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
            [this](engine::Scene& scene) { menuLoads_ += scene.Name() == "MainMenu" ? 1 : 0; }));
    }

    void TearDown() override {
        IStageRecords::Install(nullptr);
        VXH::VXHProfile::ForgetLocalPlayer();
        TransactionManager::Forget();
        GameSceneTest::TearDown();
    }

    static bool MidWave() {
        const IWaveManager* waves = IWaveManager::OfMatch();
        return waves != nullptr && waves->waveActive;
    }

    testkit::TemporaryPreferences device_{"pause-exit"};
    VXH::ProfileStageRecords records_;
    int menuLoads_ = 0;
};

// Asked before the match's scene loads, the autopilot leaves the match that scene brings once it
// takes a pause.
class WavePauseExitAskedTest : public WavePauseExitTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WavePauseExitAskedTest, TheMatchIsLeftThroughThePauseMenuAndTheRunIsNotQueued) {
    const bool askedBeforeTheScene = GetParam();
    Autopilot& autopilot = Autopilot::Start();
    if (askedBeforeTheScene) {
        autopilot.LeaveMatch();
    }
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kWaveScene), nullptr);
    if (!askedBeforeTheScene) {
        ASSERT_TRUE(RunUntil(MidWave, kFps * 20)) << "the first wave is called";
        autopilot.LeaveMatch();
    }
    bool paused = false;
    ASSERT_TRUE(RunUntil(NotingPause([this] { return menuLoads_ > 0; }, paused), kFps * 20))
        << "the autopilot never got back to the menu";
    EXPECT_TRUE(paused) << "the way out goes through the pause menu";
    RunFor(2.0);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_TRUE(TransactionManager::Instance().CurrentStageTransaction) << "the run was started, unsent";
    EXPECT_FALSE(Queued(Transaction::TransactionType::FinishStage));
}

// Asked over the game over, which takes no pause, the autopilot leaves as it always does, and the
// request goes with that match.
TEST_F(WavePauseExitTest, AMatchEndedAnotherWayTakesTheRequestWithIt) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kWaveScene), nullptr);
    Autopilot& autopilot = Autopilot::Start();
    ASSERT_TRUE(RunUntil(MidWave, kFps * 20));
    IGameManager::Instance()->UserCar->KillCharacter();
    ASSERT_TRUE(RunUntil([] { return IGameManager::Instance()->GameModeManager->isGameOver; }, kFps * 10));
    autopilot.LeaveMatch();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }, kFps * 60)) << "the game over's return";
    EXPECT_TRUE(Queued(Transaction::TransactionType::FinishStage));

    ASSERT_NE(engine::SceneLoader::Get().LoadScene(kWaveScene), nullptr);
    bool paused = false;
    ASSERT_TRUE(RunUntil(NotingPause(MidWave, paused), kFps * 20));
    RunFor(2.0);
    EXPECT_FALSE(paused || IGameManager::Instance()->isPaused) << "the next match is played";
}

INSTANTIATE_TEST_SUITE_P(Asked, WavePauseExitAskedTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& asked) {
                             return asked.param ? "BeforeTheScene" : "MidWave";
                         });

using VersusPauseExitTest = hud::testing::VersusInterfaceMatchTest;

TEST_F(VersusPauseExitTest, TheMatchIsLeftEarlyThroughTheSettingsPanel) {
    Play();
    records_.events.clear();
    Autopilot::Start().LeaveMatch();
    bool paused = false;
    ASSERT_TRUE(RunUntil(NotingPause([] { return SceneName() == "MainMenu"; }, paused), 30 * 5))
        << "the autopilot never got back to the menu";
    EXPECT_TRUE(paused) << "the panel was opened";
    ASSERT_EQ(records_.events.size(), 1u);
    EXPECT_EQ(records_.events[0].name, "PVP_EarlyExit") << "the early exit's own report, nothing else";
    EXPECT_TRUE(records_.startedStages.empty());
    EXPECT_TRUE(records_.finishedRuns.empty());
}

}  // namespace
