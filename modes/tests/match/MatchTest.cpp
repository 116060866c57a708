/*
 * Builds a match scene around the real GameManager and checks the order in which it sets up its
 * managers, how its loop runs, and how a game over and the way back to the menu go. Match() puts a
 * recording version of each manager in the scene and gives them all one shared CallLog, so a test
 * can compare the set-up as a single list of names. A test calls Match() first, then runs frames
 * until the mode has started or the interface is logged, and only then acts. The loop is watched
 * through plain counters, read before and after a stretch of frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/profile/ILevelingSystem.h"
#include "modes/GameManager.h"
#include "modes/GameModeManager.h"
#include "testkit/MatchScene.h"
#include "testkit/StandInLoadScreen.h"
#include "testkit/StandInPowerUps.h"

namespace {

using engine::SceneObject;

// What the match's managers were asked to do, in order, with the game time of each.
class CallLog {
public:
    void Add(std::string call) { calls_.emplace_back(std::move(call), engine::Time::GameTimeExact()); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& [name, time] : calls_) {
            names.push_back(name);
        }
        return names;
    }
    // The game time of the first call of that name; -1 when there was none.
    double TimeOf(const std::string& name) const {
        // The calls are kept in the order they came, so the first match is the earliest.
        for (const auto& [call, time] : calls_) {
            if (call == name) {
                return time;
            }
        }
        // Game time does not go below 0, so tests can poll for `>= 0.0` to learn that a call has
        // been made.
        return -1.0;
    }

private:
    std::vector<std::pair<std::string, double>> calls_;
};

class RecordingMode : public GameModeManager {
public:
    // Must be set before the match makes its first call, because the recorders use it without a
    // null check. Match() does so for each of them.
    CallLog* log = nullptr;
    int updates = 0;
    int fixedUpdates = 0;

    // Records the call and then runs the real initialisation, so the base class still does its
    // part of the set-up.
    void Initialize() override {
        log->Add("mode Initialize");
        GameModeManager::Initialize();
    }
    // Does not call the base class: the start is reduced to the flag that RunUntilTheModeStarts()
    // polls.
    void StartGame() override {
        log->Add("mode StartGame");
        gameStarted = true;
    }
    void GameModeUpdate() override { ++updates; }
    void FixedGameModeUpdate() override { ++fixedUpdates; }
};

class RecordingPowerUps : public testkit::StandInPowerUps {
public:
    CallLog* log = nullptr;
    void InitializePowerManager() override { log->Add("power-ups"); }
};

class RecordingLevels : public ILevelingSystem {
public:
    CallLog* log = nullptr;
    int CurrentXP() const override { return 0; }
    int CurrentLevel() const override { return 1; }
    int MinXP() const override { return 0; }
    int RequiredXP() const override { return 0; }
    int LevelStartXP(int /*level*/) const override { return 0; }
    int RewardAmount() const override { return 0; }
    void AddXP(int /*addedXP*/) override {}
    // The one query of this class that is logged; its entry marks where in the build the match
    // asks about levels.
    bool HasLeveledUp() override {
        log->Add("levels");
        return false;
    }
};

class RecordingPools : public PoolingManager {
public:
    CallLog* log = nullptr;
    // Leaves out the base class's work, so no pools are built and only the moment of the call is
    // kept.
    void Initialize() override { log->Add("pools"); }
};

class RecordingInput : public IAVCNewInput {
public:
    CallLog* log = nullptr;
    int lateSteps = 0;  // frames the user's input reached the car
    void Initialize(NewPlayerCar* inputOwner) override {
        // A missing car gets a name of its own, so the expected list of calls also proves that the
        // car existed before the input was set up.
        log->Add(inputOwner != nullptr ? "input" : "input without car");
    }
    void PlayerInputLateUpdate() override { ++lateSteps; }
};

class RecordingInterface : public IUIManager {
public:
    CallLog* log = nullptr;
    int lateSteps = 0;
    std::vector<bool> gameOvers;  // the result of each game-over screen shown

    // A coroutine spread over frames: the entry is written before the wait, and
    // initializedCanvases turns true only three frames later. A match that did not wait for it
    // would show up in the order of the log.
    engine::Sequence InitializeScalers() override {
        log->Add("warm-up");
        co_await engine::WaitFrames(3);
        initializedCanvases = true;
    }
    void InitializeUIManager() override {
        log->Add("interface");
        // Subscribes to the match's late update as part of the set-up, so lateSteps counts how
        // often that event was raised from here on. The match's instance must already exist.
        IGameManager::Instance()->OnGameManagerLateUpdate.Add(this, &RecordingInterface::LateStep);
    }
    void ControlGameCanvas(bool val) override { log->Add(val ? "game canvas shown" : "game canvas hidden"); }
    void ShowGameOver(bool winOrLose) override { gameOvers.push_back(winOrLose); }
    void LateStep() { ++lateSteps; }
};

class MatchTest : public testkit::MatchSceneTest {
protected:
    // A match scene whose managers record what they are asked; with a loading curtain when `curtain`.
    GameManager& Match(bool curtain) {
        if (curtain) {
            // Created before the GameManager, so the curtain is in the scene by the time the match
            // looks for one. Without it curtain_ stays null.
            curtain_ = &SceneObject::Create("LoadScreen").AddComponent<testkit::StandInLoadScreen>();
        }
        // Declared ahead of the first manager and alive until the return, so that the components
        // wake only with their references and logs filled in below.
        const engine::ConstructionScope wakeOnceSet;
        GameManager& match = SceneObject::Create("GameManager").AddComponent<GameManager>();
        match.GameModeManagerObject = &SceneObject::Create("GameMode");
        mode_ = &match.GameModeManagerObject->AddComponent<RecordingMode>();
        match.PowerUpManagerObject = &SceneObject::Create("PowerUps");
        match.PowerUpManagerObject->AddComponent<RecordingPowerUps>().log = &log_;
        match.LevelSystemObject = &SceneObject::Create("Levels");
        match.LevelSystemObject->AddComponent<RecordingLevels>().log = &log_;
        match.PoolingManagerObject = &SceneObject::Create("Pools");
        match.PoolingManagerObject->AddComponent<RecordingPools>().log = &log_;
        match.PlayerInputObject = &SceneObject::Create("Input");
        input_ = &match.PlayerInputObject->AddComponent<RecordingInput>();
        match.UserInterfaceManagerObject = &SceneObject::Create("Interface");
        interface_ = &match.UserInterfaceManagerObject->AddComponent<RecordingInterface>();
        match.DrivableBehaviour =
            content_->FindAsset<Tarvo::VehicleController::VehicleBehaviourSettings>("Vehicles/TestCar");
        mode_->log = input_->log = interface_->log = &log_;
        return match;
    }

    // Runs frames until the game mode has started; false when it does not within 10 s.
    bool RunUntilTheModeStarts() {
        // RunUntil counts frames, so the ten seconds are divided by the length of a frame.
        return RunUntil([this] { return mode_->gameStarted; }, static_cast<int>(10.0 / kFrameSeconds));
    }

    CallLog log_;
    testkit::StandInLoadScreen* curtain_ = nullptr;
    RecordingMode* mode_ = nullptr;
    RecordingInput* input_ = nullptr;
    RecordingInterface* interface_ = nullptr;
};

TEST_F(MatchTest, BehindTheCurtainTheMatchIsBuiltInOrderOnceItLiftsAndTheModeStartsASecondLater) {
    GameManager& match = Match(true);
    // No frame has run since Match(), so the match sees the curtain as loading from its first
    // frame.
    curtain_->IsLoading = true;
    RunFor(1.0);
    // The warm-up of the interface does not wait for the curtain; everything after it in the list
    // does.
    EXPECT_EQ(log_.Names(), std::vector<std::string>{"warm-up"})
        << "nothing is built while the curtain loads";

    curtain_->IsLoading = false;
    const double lifted = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntilTheModeStarts());
    EXPECT_EQ(log_.Names(), (std::vector<std::string>{"warm-up", "mode Initialize", "power-ups", "levels",
                                                      "pools", "input", "interface", "mode StartGame"}));
    EXPECT_GE(log_.TimeOf("mode Initialize"), lifted);
    // The wait can end only on a frame, so it may overrun by up to one; the 1e-6 absorbs rounding.
    EXPECT_NEAR(log_.TimeOf("mode StartGame") - log_.TimeOf("mode Initialize"), 1.0, kFrameSeconds + 1e-6);

    ASSERT_NE(match.UserCar.Get(), nullptr);
    EXPECT_TRUE(match.UserCar->UserCar);
    EXPECT_EQ(match.UserCar->Owner().Tag(), "Player");
    EXPECT_EQ(match.EquippedCar.Get(), car_);
    EXPECT_EQ(match.UserCar->vehicleBehaviour->vehicleSettings, match.DrivableBehaviour);
}

TEST_F(MatchTest, WithoutACurtainTheMatchSaysSoShowsTheControlsAndStartsAnyway) {
    // Has to exist before Match(), or an error logged while the scene is set up would be missed.
    const engine::LogCapture capture;
    Match(false);
    ASSERT_TRUE(RunUntilTheModeStarts());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "ui load screen error no instance"));
    // The canvas entry sits between the interface and the start. With a curtain the same list has
    // no such entry.
    EXPECT_EQ(log_.Names(),
              (std::vector<std::string>{"warm-up", "mode Initialize", "power-ups", "levels", "pools", "input",
                                        "interface", "game canvas shown", "mode StartGame"}));
}

TEST_F(MatchTest, TheLoopIsSilentUntilTheModeStartsAndOnlyADestroyedCarStopsTheUpdate) {
    GameManager& match = Match(false);
    ASSERT_TRUE(RunUntil([this] { return log_.TimeOf("interface") >= 0.0; }, 100));
    // The mode starts one second after its initialisation, so half a second more still falls
    // before the start.
    RunFor(0.5);
    // The counters only grow, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(mode_->updates + mode_->fixedUpdates + interface_->lateSteps + input_->lateSteps, 0)
        << "the car cannot be driven before the start";
    // The car exists both here and after the start, yet the answer changes from true to false: the
    // check depends on the match running as well as on the car.
    EXPECT_TRUE(match.PlayerCheck());

    ASSERT_TRUE(RunUntilTheModeStarts());
    EXPECT_FALSE(match.PlayerCheck());
    // Captures by reference and so reads the counters afresh at each call. Index 0 is the update,
    // the one event that stops with the car; 1 to 3 are the fixed update and the two late steps.
    const auto counts = [&] {
        return std::vector<int>{mode_->updates, mode_->fixedUpdates, interface_->lateSteps,
                                input_->lateSteps};
    };
    const std::vector<int> atStart = counts();
    match.UserCar->Owner().SetActive(false);  // as a dead car is
    RunFor(0.5);
    std::vector<int> later = counts();
    for (std::size_t event = 0; event < later.size(); ++event) {
        EXPECT_GT(later[event], atStart[event]) << "event " << event << " with a deactivated car";
    }

    engine::Destroy(match.UserCar->Owner());
    // Gives the destruction time to take effect before the counts are read; otherwise a last
    // update with the car could pass for one without it.
    RunFor(0.1);
    const std::vector<int> beforeGone = counts();
    RunFor(0.5);
    later = counts();
    EXPECT_EQ(later[0], beforeGone[0]) << "the update stops without a car";
    for (std::size_t event = 1; event < later.size(); ++event) {
        EXPECT_GT(later[event], beforeGone[event]) << "event " << event << " goes on without a car";
    }
}

TEST_F(MatchTest, TheFirstGameOverDecidesAndItsScreenComesHalfARealSecondLaterEvenWhilePaused) {
    Match(false);
    ASSERT_TRUE(RunUntilTheModeStarts());
    // With game time stopped, a wait measured in game time would not end, so the screen can appear
    // only if the delay runs on real time.
    engine::Time::SetTimeScale(0.0f);
    mode_->CallGameOver(false);
    EXPECT_FALSE(mode_->gameStarted);
    EXPECT_TRUE(mode_->isGameOver);

    const engine::LogCapture capture;
    // Set back by hand so that the next line can show the second request clearing it again.
    mode_->gameStarted = true;
    mode_->CallGameOver(true);
    EXPECT_FALSE(mode_->gameStarted) << "a refused request still stops the loop";
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "game over routine was called but still hasn't finished "));

    // 0.4 s is short of the half second and 0.4 + 0.2 = 0.6 s is past it. The screen shows false,
    // the result of the first request, not the true of the second.
    RunFor(0.4);
    EXPECT_TRUE(interface_->gameOvers.empty());
    RunFor(0.2);
    EXPECT_EQ(interface_->gameOvers, std::vector<bool>{false});

    // Asked after the first routine has ended, so what refuses it is the finished game over and
    // not a routine still running.
    mode_->CallGameOver(true);
    RunFor(1.0);
    EXPECT_EQ(interface_->gameOvers, std::vector<bool>{false}) << "one game over a match";
}

class ReturnTable : public MatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturnTable, TheWayBackRunsOnceAtNormalSpeedAndLoadsTheMenu) {
    const bool curtain = GetParam();
    GameManager& match = Match(curtain);
    ASSERT_TRUE(RunUntilTheModeStarts());
    // A reference of its own, because the match it came from goes away with the scene; it can
    // still be tested for whether the car lives.
    const engine::Ref<NewPlayerCar> car = match.UserCar;
    int menusLoaded = 0;
    engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
        [&menusLoaded](engine::Scene& scene) { menusLoaded += scene.BuildIndex() == 1 ? 1 : 0; }));
    // Leaves from a paused match: the return has to count its second in real time and then set the
    // time scale back to 1 itself.
    match.isPaused = true;
    engine::Time::SetTimeScale(0.0f);
    const double asked = engine::Time::UnscaledTimeExact();
    match.Restart();
    RunFor(0.5);
    match.Restart();
    ASSERT_TRUE(RunUntil([] { return engine::Time::TimeScale() == 1.0f; }, 60));
    // Measured from the first request. Had the second one, at 0.5 s, begun the wait anew, this
    // would be about 1.5 s.
    EXPECT_NEAR(engine::Time::UnscaledTimeExact() - asked, 1.0, kFrameSeconds + 1e-6);
    if (curtain) {
        ASSERT_TRUE(car) << "the curtain holds the menu back";
        EXPECT_TRUE(car->invincible);
        EXPECT_EQ(curtain_->shown, 1);
        match.Restart();  // while the curtain comes down
        RunFor(1.5);
        EXPECT_EQ(curtain_->shown, 1);
        EXPECT_EQ(menusLoaded, 0) << "the menu waits for the curtain";
        // Only this lets the waiting menu load; the 1.5 s before it show that time alone does not.
        curtain_->LetSceneLoad();
    }
    // Both cases meet here: one load in total, however many times Restart() was called, and no
    // match instance left behind.
    RunFor(0.2);
    EXPECT_EQ(menusLoaded, 1);
    EXPECT_EQ(engine::Engine::Get().ActiveScene().Name(), "MainMenu");
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Curtain, ReturnTable, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithCurtain" : "WithoutCurtain";
                         });

TEST_F(MatchTest, WithoutACarToDriveTheMatchNamesTheCarAndGoesBack) {
    // Changed before Match(), since the equipped car is read while the match is built. No car has
    // this name.
    statics_.equipped.car = "GhostCar";
    const engine::LogCapture capture;
    GameManager& match = Match(false);
    // The build goes on to the interface even without a car, and by then the way back is already
    // under way.
    ASSERT_TRUE(RunUntil([this] { return log_.TimeOf("interface") >= 0.0; }, 100));
    EXPECT_EQ(match.UserCar.Get(), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "\"GhostCar\""));
    EXPECT_TRUE(match.LoadingCoroutine);
    // Covers the one-second wait of the return and leaves 0.3 s for the menu to load.
    RunFor(1.3);
    EXPECT_EQ(engine::Engine::Get().ActiveScene().Name(), "MainMenu");
}

}  // namespace
