// A new player's first start of the shipped game on the autopilot, against the in-process backend
// on a fresh device: the name typed into the prompt and the guest button, the menu's play into the
// tutorial match, the tutorial won and the menu again, then the wave match at tutorial stage 1.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/Autopilot.h"
#include "autoplay/Taps.h"
#include "combat/cars/NewCarClass.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "hud/InGameControlsUIScript.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "menus/MenusContent.h"
#include "menus/home/UI_HomeScreen.h"
#include "menus/startup/SplashScreen.h"
#include "modes/PVEGameManager.h"
#include "modes/SpawnManager.h"
#include "modes/WaveManager.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"
#include "online/auth/Authentication.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/FirebaseManager.h"
#include "platform/native/NativeDevice.h"
#include "platform/signin/GamesServices.h"
#include "profile/GameStatics.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"
#include "testkit/GameScene.h"
#include "testkit/TemporaryPreferences.h"

namespace {

namespace fs = std::filesystem;
using Brackwyn::OnlineManager::FirebaseManager;
using VXH::VXHProfile;

constexpr double kFrame = 1.0 / 30.0;
constexpr int kFirstClearedWave = 3;

// The whole shipped pack from its first scene, the device store and the backend's data in folders of
// the test's own, and the autopilot on a scripted device that the test can tap with too.
class FirstStartTest : public testkit::GameSceneTest {
protected:
    FirstStartTest()
        : GameSceneTest(RegisterMenusContent,
                        {"assets", "templates", "scenes", "resources", "settings", "backend"}, kFrame),
          data_(fs::path(::testing::TempDir()) / ("first-start-" + std::to_string(::getpid()))) {
        fs::remove_all(data_);
        fs::create_directories(data_);
        ForgetTheLastStart();
    }

    void SetUp() override {
        GameSceneTest::SetUp();
        FirebaseManager::Startup().dataFolder = data_;
        Brackwyn::Common::MainThreadDispatcher::Init();
        IStageRecords::Install(&records_);
        engine::Random::Seed(7);
        IGameStatics::SeedGameplayRandom(7);
        auto device = std::make_unique<engine::ScriptedInputDevice>();
        taps_.emplace(*device);
        engine::InputSystem::Get().SetDevice(std::move(device));
        engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
            [this](engine::Scene& scene) { loaded_.push_back(scene.Name()); }));
    }

    void TearDown() override {
        engine_.reset();
        IStageRecords::Install(nullptr);
        ForgetTheLastStart();
        FirebaseManager::Startup() = {};
        fs::remove_all(data_);
        GameSceneTest::TearDown();
    }

    static void ForgetTheLastStart() {
        SplashScreen::FinishedSplashLoading = false;
        SplashScreen::_alreadyLoaded = false;
        Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedIn.Clear();
        Brackwyn::Authentication::FirebaseAuthClient::OnPlayerSignedOut.Clear();
        VXHProfile::PlayerProfileLoaded.Clear();
        VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXHProfile::ForgetLocalPlayer();
        GameStatics::PlayInterstitialsViewed = 0;
        platform::GamesServices::Device().Reset();
        platform::NativeDevice::Device().Reset();
        platform::NativeDevice::Device().SetLanguage("en");
    }

    static double Now() { return engine::Time::UnscaledTimeExact(); }

    // Runs until `done`, for at most `seconds` of game time; the game time it took, or -1.
    double Within(double seconds, const std::function<bool()>& done) {
        const double start = Now();
        return RunUntil(done, static_cast<int>(seconds / kFrame)) ? Now() - start : -1.0;
    }

    int Loads(const std::string& scene) const {
        return static_cast<int>(std::count(loaded_.begin(), loaded_.end(), scene));
    }

    // The home screen's play button once it takes presses and no curtain is over it.
    static UI_HomeScreen* HomeReady() {
        auto* home = engine::FindFirstActive<UI_HomeScreen>();
        return home != nullptr && Taps::Pressable(home->PlayButton.Get()) && !home->MovingScenes() ? home
                                                                                                   : nullptr;
    }
    // Taps play as soon as the home screen takes it, until `next` has loaded; the game time it took,
    // or -1.
    double TapPlay(const std::string& next, double seconds) {
        return Within(seconds, [&] {
            if (UI_HomeScreen* home = HomeReady(); home != nullptr && taps_->Free()) {
                taps_->Tap(home->PlayButton->Owner());
            }
            return Loads(next) > 0;
        });
    }

    static const VXH::ProfileStats& Stats() { return VXHProfile::LocalPlayer()->ProfileStats; }

    fs::path data_;
    testkit::TemporaryPreferences device_{"first-start"};
    VXH::ProfileStageRecords records_;
    std::optional<Taps> taps_;
    std::vector<std::string> loaded_;
};

TEST_F(FirstStartTest, TheNameAndTheGuestButtonLeadThroughTheTutorialToTheWaveMatchAtTutorialStageOne) {
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(GameStatics::SplashScreen), nullptr);
    Autopilot::Start();

    const double signUp = Within(30.0, [this] { return Loads("MainMenu") > 0; });
    ASSERT_GE(signUp, 0.0) << "the name prompt never led to the menu";
    EXPECT_LE(signUp, 5.0);
    ASSERT_NE(VXHProfile::LocalPlayer(), nullptr);
    EXPECT_TRUE(Brackwyn::Authentication::Authentication::IsAnonymous()) << "signed in as a guest";
    EXPECT_EQ(VXHProfile::LocalPlayer()->PlayerInfo.PlayerName, "Autopilot") << "the typed name";
    EXPECT_EQ(Stats().ActiveTutorialStage, 0);

    const double toTutorial = TapPlay("TutorialScene", 10.0);
    ASSERT_GE(toTutorial, 0.0) << "play on a first start leads to the tutorial";
    // The autopilot answers the tips and fights the taught waves; the later waves, which test its
    // driving rather than the first start, are cleared for it once they are out.
    bool pedalHeld = false;
    const double tutorial = Within(300.0, [&pedalHeld] {
        const GameManagerTutorial* match = GameManagerTutorial::Instance();
        if (match == nullptr || !match->TutorialRules) {
            return false;
        }
        const auto* ui = dynamic_cast<const PVEUITutorialManager*>(match->UserInterfaceManager.Get());
        const InGameControlsUIScript* controls = ui != nullptr ? ui->ControlsPanel() : nullptr;
        pedalHeld =
            pedalHeld || (controls != nullptr && controls->DrivingButton && controls->DrivingButton->Held());
        if (match->TutorialRules->actualCurrentWaveNumber >= kFirstClearedWave &&
            !match->SpawnManager->spawning) {
            for (const engine::Ref<NewCarClass>& enemy : match->SpawnManager->enemyList) {
                if (enemy && enemy->Initialized && !enemy->Dead()) {
                    enemy->KillCharacter();
                }
            }
        }
        return match->TutorialRules->isGameOver;
    });
    ASSERT_GE(tutorial, 0.0) << "the tutorial match never ended";
    EXPECT_TRUE(GameManagerTutorial::Instance()->TutorialRules->gameEnded) << "the tutorial is won";
    EXPECT_TRUE(pedalHeld) << "the driving tip's pedal pressed on its widget";
    const double backHome = Within(60.0, [this] { return Loads("MainMenu") == 2; });
    ASSERT_GE(backHome, 0.0) << "the autopilot returns from the tutorial's game over";
    EXPECT_EQ(Stats().ActiveTutorialStage, 1);

    const double toWaves = TapPlay("GameScene", 10.0);
    ASSERT_GE(toWaves, 0.0) << "play after the tutorial leads to the wave match";
    const double firstWave = Within(30.0, [] {
        const PVEGameManager* match = PVEGameManager::Instance();
        const auto* waves =
            match != nullptr ? dynamic_cast<const WaveManager*>(match->GameModeManager.Get()) : nullptr;
        return waves != nullptr && waves->waveActive;
    });
    ASSERT_GE(firstWave, 0.0) << "the first wave of the wave match starts";
    EXPECT_EQ(records_.ActiveTutorialStage(), 1) << "the wave match runs at tutorial stage 1";
    EXPECT_EQ(Loads("TutorialScene"), 1);
    for (const auto& [step, seconds] : {std::pair{"sign_up", signUp},
                                        {"play_to_tutorial", toTutorial},
                                        {"tutorial", tutorial},
                                        {"back_home", backHome},
                                        {"play_to_waves", toWaves},
                                        {"first_wave", firstWave}}) {
        RecordProperty(std::string(step) + "_seconds", std::to_string(seconds));
    }
}

}  // namespace
