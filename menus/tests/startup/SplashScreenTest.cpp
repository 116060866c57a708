#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "menus/MenusContent.h"
#include "menus/startup/SplashScreen.h"
#include "online/auth/Authentication.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/manager/FirebaseManager.h"
#include "platform/native/NativeDevice.h"
#include "platform/prefs/Preferences.h"
#include "platform/signin/GamesServices.h"
#include "profile/GameStatics.h"
#include "profile/service/VXHProfile.h"
#include "testkit/PackLoading.h"
#include "testkit/TemporaryPreferences.h"

namespace {

namespace fs = std::filesystem;
using Brackwyn::Authentication::FirebaseAuthClient;
using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::FirebaseManager;
using Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using VXH::VXHProfile;

constexpr double kFrame = 1.0 / 30.0;
constexpr std::int64_t kStamp = 1700000000000;

// A game data document with this stamp and version rule.
nlohmann::json Document(std::int64_t stamp, bool forceUpdate = false, const std::string& version = "99.0.0") {
    return {{"State", {{"Timestamp", stamp}, {"UseCache", true}}},
            {"RemoteConfig", {{"Android", {{"CurrentVersion", version}, {"ForceUpdate", forceUpdate}}}}},
            {"Globals", {{"XPBase", 90}}}};
}

// The start of the game against the local backend on a free loopback port: a pack of the test's own
// (the game's settings and resources, an empty menu scene, and the game data the backend serves),
// the splash scene's services made in code, and the start-up with its dialog's widgets. Frames are
// paced by a millisecond of wall time so that the backend's answers meet them.
class SplashScreenTest : public ::testing::Test {
protected:
    SplashScreenTest()
        : folder_(fs::path(::testing::TempDir()) /
                  ("splash-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        SplashScreen::FinishedSplashLoading = false;
        SplashScreen::_alreadyLoaded = false;
        VXHProfile::ForgetLocalPlayer();
        platform::GamesServices::Device().Reset();
        platform::NativeDevice::Device().Reset();
        platform::NativeDevice::Device().SetLanguage("en");
        Brackwyn::Common::MainThreadDispatcher::Init();
        RegisterMenusContent(registry_);
    }

    ~SplashScreenTest() override {
        engine_.reset();
        content_.reset();
        FirebaseAuthClient::OnPlayerSignedIn.Clear();
        FirebaseAuthClient::OnPlayerSignedOut.Clear();
        VXHProfile::PlayerProfileLoaded.Clear();
        VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXHProfile::ForgetLocalPlayer();
        ConnectivityTest::ReachabilityCheck = platform::NetworkReachable;
        FirebaseManager::Startup() = {};
        platform::GamesServices::Device().Reset();
        platform::NativeDevice::Device().Reset();
        fs::remove_all(folder_);
    }

    // Writes the pack with `document` served as the game data, loads it and the splash scene, and
    // starts the backend manager and the game statics there.
    void StartGame(const nlohmann::json& document) {
        const fs::path game = testkit::SourcePath("content");
        const fs::path pack = folder_ / "pack";
        fs::create_directories(pack);
        for (const char* folder : {"resources", "settings"}) {
            fs::copy(game / folder, pack / folder, fs::copy_options::recursive);
        }
        fs::copy_file(game / "settings.json", pack / "settings.json");
        fs::create_directories(pack / "scenes");
        for (const char* scene : {"SplashScreen", "MainMenu", "GameScene", "TutorialScene", "PVPScene"}) {
            std::ofstream(pack / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";
        }
        fs::create_directories(pack / "backend");
        fs::copy_file(game / "backend" / "remote_config.json", pack / "backend" / "remote_config.json");
        std::ofstream(pack / "backend" / "game_settings.json")
            << nlohmann::json{{"v5", {{"GameData", document}}}}.dump();

        std::vector<engine::ContentError> errors;
        content_ = engine::Content::Load(pack, registry_, errors);
        ASSERT_NE(content_, nullptr) << (errors.empty() ? "" : errors.front().ToString());
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrame));
        content_->Settings().ApplyTo(*engine_);
        Brackwyn::Common::MainThreadDispatcher::Init();
        FirebaseManager::Startup().servicesFile = pack / "settings" / "services.json";
        FirebaseManager::Startup().dataFolder = folder_;
        ASSERT_NE(engine::SceneLoader::Get().LoadScene(0), nullptr);
        engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
            [this](engine::Scene& scene) { menuLoads_ += scene.Name() == "MainMenu" ? 1 : 0; }));
        manager_ = &engine::SceneObject::Create("FirebaseManager").AddComponent<FirebaseManager>();
        statics_ = &engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
        ASSERT_TRUE(RunUntil([this] { return manager_->IsInitialized(); }));
    }

    // A player signed in before the start, as one restored from an earlier run.
    void SignInAsGuest() {
        bool done = false;
        FirebaseAuthClient::Instance().SignInAnonymously([&done] { done = true; }, nullptr);
        ASSERT_TRUE(RunUntil([&done] { return done; }));
    }

    // The start-up with its dialog, as the splash scene holds it.
    SplashScreen& StartSplash() {
        engine::SceneObject& object = engine::SceneObject::Create("SplashScreen");
        object.SetActive(false);
        splash_ = &object.AddComponent<SplashScreen>();
        ScreenFeedback& feedback = splash_->Feedback;
        engine::SceneObject& panel = engine::SceneObject::Create("Feedback", &object);
        feedback.FeedbackObject = panel.AddComponent<engine::RectTransform>();
        feedback.TitleText = engine::SceneObject::Create("Title", &panel).AddComponent<engine::Text>();
        feedback.ArguementText = engine::SceneObject::Create("Body", &panel).AddComponent<engine::Text>();
        engine::SceneObject& holder = engine::SceneObject::Create("Holder", &panel);
        feedback.NameFieldHolder = holder;
        engine::SceneObject& input = engine::SceneObject::Create("Input", &holder);
        input.AddComponent<engine::RectTransform>();
        feedback.InputField = input.AddComponent<engine::InputField>();
        feedback.InteractButton = Button("Interact", panel);
        feedback.GuestLoginButton = Button("Guest", panel);
        feedback.ORText = engine::SceneObject::Create("Or", &panel);
        feedback.ButtonText = engine::SceneObject::Create("Label", &panel).AddComponent<engine::Text>();
        object.SetActive(true);
        return *splash_;
    }

    static ButtonHelper& Button(const char* name, engine::SceneObject& parent) {
        engine::SceneObject& object = engine::SceneObject::Create(name, &parent);
        object.AddComponent<engine::RectTransform>();
        object.AddComponent<engine::Image>();
        return object.AddComponent<ButtonHelper>();
    }

    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            engine_->Tick();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    void RunFrames(int frames) {
        RunUntil([] { return false; }, frames);
    }

    // The prompt on screen with this button text, once it has slid in.
    bool Prompted(const std::string& buttonText) const {
        return splash_ != nullptr && splash_->Feedback.ButtonText &&
               splash_->Feedback.ButtonText->text == buttonText && splash_->Feedback.IsOnScreen();
    }
    bool LogInFormShown() const { return splash_->Feedback.GuestLoginButton->Owner().ActiveSelf(); }
    void Type(const std::string& name) { splash_->Feedback.InputField->SetText(name); }

    // The stored flags of the signed-in player.
    std::string StoredFlags() {
        std::string raw;
        bool done = false;
        FirebaseDatabaseClient::GetRawDataFromLocation(
            VXHProfile::LocalPlayerProfileStatsPath() + "/ProfileFlags",
            [&](const std::string& json) {
                raw = json;
                done = true;
            },
            [&done] { done = true; }, false, true);
        EXPECT_TRUE(RunUntil([&done] { return done; }));
        return raw;
    }

    fs::path folder_;
    testkit::TemporaryPreferences preferences_{"splash"};
    engine::LogCapture log_;
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    FirebaseManager* manager_ = nullptr;
    GameStatics* statics_ = nullptr;
    SplashScreen* splash_ = nullptr;
    int menuLoads_ = 0;
};

TEST_F(SplashScreenTest, ASignedInPlayerReachesTheMenuOnceWithOneFlagWrite) {
    StartGame(Document(kStamp));
    SignInAsGuest();
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    RunFrames(30);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_EQ(statics_->GameData->Globals.XPBase, 90);
    EXPECT_EQ(StoredFlags().find("AssignedControlScheme"), StoredFlags().rfind("AssignedControlScheme"));
    EXPECT_NE(StoredFlags().find("AssignedControlScheme"), std::string::npos);
}

}  // namespace
