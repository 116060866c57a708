/*
 * Tests the match managers on a ticking engine: how the newest one takes over the static instance,
 * how the wave mode changes maps, and how slow motion sets the global time scale and lifts it. The
 * fixture makes a plain GameManager first, and a test that adds another manager replaces it as the
 * instance. Slow motion is timed by counting engine ticks, since the scale under test slows game
 * time itself.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/tests/core/CaseName.h"
#include "modes/GameManager.h"
#include "modes/MapScript.h"
#include "modes/PVEGameManager.h"
#include "testkit/MatchScene.h"

namespace {

using engine::SceneObject;

class GameManagerTest : public testkit::MatchSceneTest {
protected:
    engine::Engine& engine = *engine_;
    // Made while the fixture is constructed, before SetUp, so it already is the instance when a
    // test body starts.
    GameManager& match = SceneObject::Create("GameManager").AddComponent<GameManager>();

    // Real seconds until the time scale is back at 1; -1 when it is not within `limit` seconds.
    double SecondsUntilLifted(double limit = 10.0) {
        // The scale is read after each tick, so the result is a whole number of frames, at least
        // one. The ticks really advance the engine: a caller that ran frames before must add them
        // itself.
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
    // Stands for a stopped game left behind; the next manager has to bring the scale back to 1 as
    // it wakes.
    engine::Time::SetTimeScale(0.0f);
    SceneObject& pools = SceneObject::Create("PoolingManager");
    PoolingManager& pooling = pools.AddComponent<PoolingManager>();
    GameManager* next = nullptr;
    {
        // Holds back waking until the block ends, so that the manager finds PoolingManagerObject
        // already set.
        const engine::ConstructionScope wakeOnceSet;
        next = &SceneObject::Create("NextMatch").AddComponent<GameManager>();
        next->PoolingManagerObject = pools;
    }
    EXPECT_EQ(GameManager::Instance(), next);
    EXPECT_EQ(IGameManager::Instance(), next);
    EXPECT_EQ(next->PoolingManager.Get(), &pooling);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

    engine::Destroy(next->Owner());
    // The earlier manager still exists, but the instance does not fall back to it.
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

TEST_F(GameManagerTest, TheNextRoundsMapTakesOverAndTheUserCarStartsOnIt) {
    PVEGameManager& wave = SceneObject::Create("PVEGameManager").AddComponent<PVEGameManager>();
    engine.Tick();  // the match is built and the user's car spawned
    ASSERT_TRUE(wave.UserCar);
    for (const float x : {0.0f, 40.0f}) {
        SceneObject& map = SceneObject::Create("Map");
        MapScript& anchors = map.AddComponent<MapScript>();
        SceneObject& start = SceneObject::Create("PlayerSpawnPoint", &map);
        // The two start points differ in x alone, 0 and 40, so the car's position tells which map
        // it was put on.
        start.SetPositionAndRotation({x, 0.5f, -10.0f}, engine::Euler({0.0f, 90.0f, 0.0f}));
        anchors.playerSpawnPoint = start;
        wave.mapList.emplace_back(&anchors);
    }
    wave.IncrementMaps();
    EXPECT_FALSE(wave.mapList[0]->Owner().ActiveSelf());
    EXPECT_TRUE(wave.mapList[1]->Owner().ActiveSelf());
    EXPECT_EQ(wave.CurrentMap(), wave.mapList[1].Get());
    NewPlayerCar& car = *wave.UserCar;
    // The position is read from the physics sphere's object, the rotation from the car's own.
    EXPECT_NEAR(
        engine::Distance(car.vehicleBehaviour->physicsSphere->Owner().Position(), {40.0f, 0.5f, -10.0f}),
        0.0f, 1e-4f);
    EXPECT_NEAR(engine::Angle(car.Owner().Rotation(), engine::Euler({0.0f, 90.0f, 0.0f})), 0.0f, 1e-3f);
}

struct SlowMoCase {
    std::string name;
    // A factor and not a percentage: 0.3 runs the game at 0.3 of its normal speed.
    float slowPercentage;
    float delayedRemoval;
    float slowedTo;
};

class SlowMoTable : public GameManagerTest, public ::testing::WithParamInterface<SlowMoCase> {};

TEST_P(SlowMoTable, SlowsClampedAndLiftsAfterItsDelayInRealTime) {
    const SlowMoCase& c = GetParam();
    match.SlowMo(c.slowPercentage, c.delayedRemoval);
    EXPECT_EQ(engine::Time::TimeScale(), c.slowedTo);
    // A case clamped to 1 never slows the game, so there is no lift to time.
    if (c.slowedTo < 1.0f) {
        // The lift shows at a frame's end, so it may be one frame off the delay; the small extra
        // absorbs rounding.
        EXPECT_NEAR(SecondsUntilLifted(), c.delayedRemoval, kFrameSeconds + 1e-6);
    }
}

// Out of range values end at the nearest bound: 1.5 gives 1 and -0.5 gives 0. At a scale of 0 game
// time stands still, so those cases pass only if the delay runs in real time.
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
    // Ten frames of the first second are already gone and are added back. Had the second call
    // restarted the wait, the sum would be above 5 instead of 1.
    EXPECT_NEAR(SecondsUntilLifted() + 10 * kFrameSeconds, 1.0, kFrameSeconds + 1e-6);

    match.SlowMo(0.2f, 5.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.2f) << "once lifted, the next one is taken";
}

TEST_F(GameManagerTest, APauseThatCameDuringSlowMotionKeepsTheGameStopped) {
    match.SlowMo(0.3f, 1.0f);
    engine.RunFrames(10);
    match.isPaused = true;  // as the pause menu does
    engine::Time::SetTimeScale(0.0f);
    // Three seconds is well past the one second delay, so -1 shows that the lift left the paused
    // game alone.
    EXPECT_EQ(SecondsUntilLifted(3.0), -1.0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);

    match.isPaused = false;  // the pause menu's way back
    engine::Time::SetTimeScale(1.0f);
    // A call made while a lift is waiting is ignored, so the new scale is taken only if the
    // skipped lift ended its wait.
    match.SlowMo(0.3f, 1.0f);
    EXPECT_EQ(engine::Time::TimeScale(), 0.3f) << "the skipped lift no longer counts as waiting";
}

}  // namespace
