#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/IGameModeManager.h"
#include "modes/GameManager.h"
#include "modes/PVEGameManager.h"
#include "testkit/StandInGameMode.h"

namespace {

using engine::SceneObject;

class GameManagerTest : public ::testing::Test {
protected:
    static constexpr double kFrameSeconds = 1.0 / 30.0;

    engine::Engine engine{std::make_unique<engine::FixedClock>(kFrameSeconds)};
    GameManager& match = SceneObject::Create("GameManager").AddComponent<GameManager>();

    // Real seconds until the time scale is back at 1; -1 when it is not within `limit` seconds.
    double SecondsUntilLifted(double limit = 10.0) {
        for (int frames = 1; frames * kFrameSeconds <= limit; ++frames) {
            engine.Tick();
            if (engine::Time::TimeScale() == 1.0f) {
                return frames * kFrameSeconds;
            }
        }
        return -1.0;
    }
};

TEST_F(GameManagerTest, WakingTakesTheInstanceFindsThePoolsAndRestoresNormalSpeed) {
    EXPECT_EQ(GameManager::Instance(), &match);
    engine::Time::SetTimeScale(0.0f);
    SceneObject& pools = SceneObject::Create("PoolingManager");
    PoolingManager& pooling = pools.AddComponent<PoolingManager>();
    GameManager* next = nullptr;
    {
        const engine::ConstructionScope wakeOnceSet;
        next = &SceneObject::Create("NextMatch").AddComponent<GameManager>();
        next->PoolingManagerObject = pools;
    }
    EXPECT_EQ(GameManager::Instance(), next);
    EXPECT_EQ(IGameManager::Instance(), next);
    EXPECT_EQ(next->PoolingManager.Get(), &pooling);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    engine::Destroy(next->Owner());
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

TEST_F(GameManagerTest, AWaveModeManagerIsTheWaveModeInstanceThatCombatReachesToo) {
    EXPECT_EQ(PVEGameManager::Instance(), nullptr);
    EXPECT_EQ(IGameManager::Instance()->CurrentStage(), nullptr);
    EXPECT_EQ(match.GameType, GameModeType::Undecided);

    PVEGameManager& wave = SceneObject::Create("PVEGameManager").AddComponent<PVEGameManager>();
    EXPECT_EQ(PVEGameManager::Instance(), &wave);
    EXPECT_EQ(GameManager::Instance(), &wave);
    EXPECT_EQ(IGameManager::Instance(), &wave);
    StageScriptable stage;
    wave.currentStageData = &stage;
    EXPECT_EQ(IGameManager::Instance()->CurrentStage(), &stage);
    EXPECT_EQ(wave.GameType, GameModeType::PVE);
}

using StartedMode = testkit::StandInGameMode;

TEST_F(GameManagerTest, TheUpdateIsRaisedOnceAFrameOnlyWhileTheMatchRunsWithAUserCar) {
    int updates = 0;
    match.OnGameManagerUpdate.Add(std::function<void()>([&updates] { ++updates; }));
    engine.Tick();
    EXPECT_EQ(updates, 0) << "no game mode";

    StartedMode& mode = match.Owner().AddComponent<StartedMode>();
    match.GameModeManager = mode;
    mode.gameStarted = true;
    engine.Tick();
    EXPECT_EQ(updates, 0) << "no user car";

    match.UserCar = SceneObject::Create("Car").AddComponent<NewPlayerCar>();
    engine.RunFrames(3);
    EXPECT_EQ(updates, 3);

    mode.gameStarted = false;
    engine.Tick();
    EXPECT_EQ(updates, 3) << "the match is over";
}

struct SlowMoCase {
    std::string name;
    float slowPercentage;
    float delayedRemoval;
    float slowedTo;
};

class SlowMoTable : public GameManagerTest, public ::testing::WithParamInterface<SlowMoCase> {};

TEST_P(SlowMoTable, SlowsClampedAndLiftsAfterItsDelayInRealTime) {
    const SlowMoCase& c = GetParam();
    match.SlowMo(c.slowPercentage, c.delayedRemoval);
    EXPECT_EQ(engine::Time::TimeScale(), c.slowedTo);
    if (c.slowedTo < 1.0f) {
        EXPECT_NEAR(SecondsUntilLifted(), c.delayedRemoval, kFrameSeconds + 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, SlowMoTable,
                         ::testing::Values(SlowMoCase{"an enemy death", 0.3f, 2.0f, 0.3f},
                                           SlowMoCase{"a standstill", 0.0f, 1.0f, 0.0f},
                                           SlowMoCase{"above one", 1.5f, 0.5f, 1.0f},
                                           SlowMoCase{"below zero", -0.5f, 0.5f, 0.0f}),
                         engine::testing::CaseName{});

TEST_F(GameManagerTest, ASlowMotionWhileOneWaitsToBeLiftedIsIgnored) {
    match.SlowMo(0.5f, 1.0f);
    engine.RunFrames(10);
    match.SlowMo(0.2f, 5.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_NEAR(SecondsUntilLifted() + 10 * kFrameSeconds, 1.0, kFrameSeconds + 1e-6);

    match.SlowMo(0.2f, 5.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f) << "once lifted, the next one is taken";
}

TEST_F(GameManagerTest, APauseThatCameDuringSlowMotionKeepsTheGameStopped) {
    match.SlowMo(0.3f, 1.0f);
    engine.RunFrames(10);
    match.isPaused = true;  // as the pause menu does
    engine::Time::SetTimeScale(0.0f);
    EXPECT_EQ(SecondsUntilLifted(3.0), -1.0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    match.isPaused = false;  // the pause menu's way back
    engine::Time::SetTimeScale(1.0f);
    match.SlowMo(0.3f, 1.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f) << "the skipped lift no longer counts as waiting";
}

}  // namespace
