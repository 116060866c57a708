/*
 * Plays the game's start-up frame by frame against a local backend and checks when, and how often,
 * the menu scene loads, or which prompt stops it. StartGame builds a pack, the content, the
 * engine, the backend manager and the game statics; it comes first, because the other helpers step
 * that engine. A test then signs a player in or leaves that to the dialog, calls StartSplash, and
 * steps frames with RunUntil until menuLoads_ rises or a prompt stands on screen. A cached copy of
 * the game data goes into the preferences before StartGame. Much of the start-up's state is
 * static, so the fixture resets it around each test, and TearDownGame does so between the cases of
 * a table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/MainThreadDispatcher.h"
#include "common/Translation.h"
#include "engine/content/Content.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "menus/MenusContent.h"
#include "menus/startup/SplashScreen.h"
#include "menus/tests/startup/DialogWidgets.h"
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
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/TemporaryPreferences.h"

namespace {

namespace fs = std::filesystem;
using Brackwyn::Authentication::FirebaseAuthClient;
using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::FirebaseManager;
using Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using VXH::VXHProfile;

// One step of the fixed clock, in seconds. RunFor divides by it, so 1 s of game time is 30 frames.
constexpr double kFrame = 1.0 / 30.0;
// The stamp served to each test here. A cached copy that carries the same stamp counts as current,
// and the tests rely on that equality rather than on the value.
constexpr std::int64_t kStamp = 1700000000000;

// A game data document with this stamp and version rule.
nlohmann::json Document(std::int64_t stamp, bool forceUpdate = false, const std::string& version = "99.0.0") {
    // XPBase 90 marks values that came from the served document; the cache test stores 70 to tell
    // the two apart. With the default arguments no update is forced, so the high version does not
    // hold the player back.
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
        // The language is static too, and the Hindi test changes it.
        ILanguageSelector::SetCurrentLanguage(Language::English);
        // The engine goes before the content, the reverse of how StartGame makes them, and both go
        // before the folder they were loaded from is removed.
        engine_.reset();
        content_.reset();
        // These events are static and outlive the engine, so a handler left in them would be
        // called in the next test.
        FirebaseAuthClient::OnPlayerSignedIn.Clear();
        FirebaseAuthClient::OnPlayerSignedOut.Clear();
        VXHProfile::PlayerProfileLoaded.Clear();
        VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXHProfile::ForgetLocalPlayer();
        // Undoes the check that the unreachable-backend test puts here; without this, later tests
        // would find no network.
        ConnectivityTest::ReachabilityCheck = platform::NetworkReachable;
        // Drops the paths that StartGame set, which point into the folder removed below.
        FirebaseManager::Startup() = {};
        platform::GamesServices::Device().Reset();
        platform::NativeDevice::Device().Reset();
        fs::remove_all(folder_);
    }

    // Writes the pack with `document` served as the game data, loads it and the splash scene, and
    // starts the backend manager and the game statics there.
    void StartGame(const nlohmann::json& document) {
        // Takes the real settings and resources from the source tree, but scenes and game data of
        // its own, so a test controls what the backend serves. ASSERT macros return from the
        // function they stand in, which is why this helper and SignInAsGuest return void.
        const fs::path game = testkit::SourcePath("content");
        const fs::path pack = folder_ / "pack";
        fs::create_directories(pack);
        for (const char* folder : {"resources", "settings"}) {
            fs::copy(game / folder, pack / folder, fs::copy_options::recursive);
        }
        fs::copy_file(game / "settings.json", pack / "settings.json");
        fs::create_directories(pack / "scenes");
        // The scenes hold no objects, so the managers, the statics and the splash screen are the
        // ones the tests add in code.
        for (const char* scene : {"SplashScreen", "MainMenu", "GameScene", "TutorialScene", "PVPScene"}) {
            std::ofstream(pack / "scenes" / (std::string(scene) + ".json")) << R"({"objects": []})";
        }
        fs::create_directories(pack / "backend");
        fs::copy_file(game / "backend" / "remote_config.json", pack / "backend" / "remote_config.json");
        // The nesting is the database path: the last test finds the stamp under v5/GameData/State
        // in the log.
        std::ofstream(pack / "backend" / "game_settings.json")
            << nlohmann::json{{"v5", {{"GameData", document}}}}.dump();

        std::vector<engine::ContentError> errors;
        content_ = engine::Content::Load(pack, registry_, errors);
        ASSERT_NE(content_, nullptr) << (errors.empty() ? "" : errors.front().ToString());
        engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrame));
        content_->Settings().ApplyTo(*engine_);
        Brackwyn::Common::MainThreadDispatcher::Init();
        // Set before the manager is added below, so that it starts with this pack's services file
        // and keeps its data in the test's folder.
        FirebaseManager::Startup().servicesFile = pack / "settings" / "services.json";
        FirebaseManager::Startup().dataFolder = folder_;
        ASSERT_NE(engine::SceneLoader::Get().LoadScene(0), nullptr);
        // Counts loads by scene name. The tests compare the count with 1 some frames after the
        // first load, so that a second load would show.
        engine::SceneLoader::Get().sceneLoaded.Add(std::function<void(engine::Scene&)>(
            [this](engine::Scene& scene) { menuLoads_ += scene.Name() == "MainMenu" ? 1 : 0; }));
        manager_ = &engine::SceneObject::Create("FirebaseManager").AddComponent<FirebaseManager>();
        statics_ = &engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
        // Returns once the backend is ready, so a test may sign in on its next line.
        ASSERT_TRUE(RunUntil([this] { return manager_->IsInitialized(); }));
    }

    // A player signed in before the start, as one restored from an earlier run.
    void SignInAsGuest() {
        // No failure handler is passed, so a refused sign-in shows as the wait running out. The
        // wait also keeps the local flag alive until the callback has set it.
        bool done = false;
        FirebaseAuthClient::Instance().SignInAnonymously([&done] { done = true; }, nullptr);
        ASSERT_TRUE(RunUntil([&done] { return done; }));
    }

    // The start-up with its dialog, as the splash scene holds it.
    SplashScreen& StartSplash() {
        // The object is switched off while the component and its dialog are put together, so the
        // start-up does not begin before its widgets exist. Switching it on starts it.
        engine::SceneObject& object = engine::SceneObject::Create("SplashScreen");
        object.SetActive(false);
        splash_ = &object.AddComponent<SplashScreen>();
        menus::testing::BuildDialog(splash_->Feedback, &object);
        object.SetActive(true);
        return *splash_;
    }

    // Ends this start of the game, so that a case of a table starts afresh.
    void TearDownGame() {
        // The fixture's constructor and destructor run once per test, not once per case, so a loop
        // over cases needs this. manager_ and statics_ point into the engine destroyed here and
        // are not to be used until the next StartGame sets them.
        engine_.reset();
        content_.reset();
        VXHProfile::PlayerProfileLoaded.Clear();
        VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXHProfile::ForgetLocalPlayer();
        SplashScreen::FinishedSplashLoading = false;
        SplashScreen::_alreadyLoaded = false;
        // This also drops the cached game data. The cases share one stamp, so a copy left by the
        // case before would count as current and hide a new document, such as version 0.0.1 after
        // 99.0.0.
        platform::Preferences::Device().DeleteAll();
        platform::NativeDevice::Device().Reset();
        platform::NativeDevice::Device().SetLanguage("en");
        // The backend's data folder goes as well, so the player of one case is not found signed in
        // by the next.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        menuLoads_ = 0;
        // Prompted answers false for a null splash screen, so no prompt of the old case can be
        // taken for one of the new.
        splash_ = nullptr;
    }

    // Adding 0.5 rounds to the nearest frame, so that a quotient just under a whole number does
    // not lose one: 0.4 s gives 12 frames and 39.5 s gives 1185.
    void RunFor(double seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Steps frames until the condition holds and tells whether it did. The default of 3000 frames
    // is 100 s of game time, and the 4000 some tests pass is about 133 s.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        return testkit::RunPacedUntil(*engine_, done, maxFrames);
    }
    // The condition never holds, so the whole frame budget is spent; the false that comes back is
    // expected and ignored.
    void RunFrames(int frames) {
        RunUntil([] { return false; }, frames);
    }

    // The prompt on screen with this button text, once it has slid in.
    bool Prompted(const std::string& buttonText) const {
        // The text is compared exactly: " try again" and "Try Again" belong to different prompts.
        // The text alone is not enough, because it can be set while the dialog is still sliding
        // in.
        return splash_ != nullptr && splash_->Feedback.ButtonText &&
               splash_->Feedback.ButtonText->text == buttonText && splash_->Feedback.IsOnScreen();
    }
    // Unlike Prompted, this and Type need a splash screen, so call them after StartSplash.
    bool LogInFormShown() const { return splash_->Feedback.GuestLoginButton->Owner().ActiveSelf(); }
    void Type(const std::string& name) { splash_->Feedback.InputField->SetText(name); }

    // The stored flags of the signed-in player.
    std::string StoredFlags() {
        // Steps frames itself while the answer is on its way. Both callbacks end the wait, so a
        // failed read returns an empty string instead of using up the frames. EXPECT is used
        // because ASSERT cannot return from a function with a value.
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
    // Captures from before StartGame, so the lines logged during the start are there to be
    // counted.
    engine::LogCapture log_;
    // Declared before the content and the engine, so it is destroyed after them.
    engine::TypeRegistry registry_;
    std::unique_ptr<engine::Content> content_;
    std::unique_ptr<engine::Engine> engine_;
    // This and the next two pointers do not own their components. Those belong to scene objects
    // and go with the engine, or earlier when a test destroys the object or the scene changes.
    FirebaseManager* manager_ = nullptr;
    GameStatics* statics_ = nullptr;
    SplashScreen* splash_ = nullptr;
    int menuLoads_ = 0;
};

// Within 2 s of game time: the logo's 1.7 s and a few frames.
TEST_F(SplashScreenTest, ASignedInPlayerReachesTheMenuOnceWithOneFlagWriteAndTheCarsMirrored) {
    StartGame(Document(kStamp));
    // The car list is in place before any profile can load, because the owned cars of the profile
    // are mirrored into it on arrival.
    CarStatsScriptable car;
    car.carName = car.ID = "LaraCar";
    CarsData cars;
    cars.TotalCars = {&car};
    statics_->CarsSciptable = &cars;
    SignInAsGuest();
    const double started = engine::Time::UnscaledTimeExact();
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    EXPECT_LE(engine::Time::UnscaledTimeExact() - started, 2.0);
    // Another second of game time, in which a second menu load would show up in the count.
    RunFrames(30);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_TRUE(cars.IsPurchased("LaraCar")) << "the profile's cars, once it arrived";
    EXPECT_EQ(cars.OwnedCars.size(), VXHProfile::LocalPlayer()->ProfileStats.OwnedCars.size());
    EXPECT_EQ(statics_->GameData->Globals.XPBase, 90);
    // The first and the last occurrence being the same place means the flag is there at most once.
    // Two failed searches would be equal as well, so the next line rules out that it is missing.
    EXPECT_EQ(StoredFlags().find("AssignedControlScheme"), StoredFlags().rfind("AssignedControlScheme"));
    EXPECT_NE(StoredFlags().find("AssignedControlScheme"), std::string::npos);
}

TEST_F(SplashScreenTest, AProfileBeforeTheGameDataWaitsForTheGameDataFlagToPassTheGate) {
    StartGame(Document(kStamp));
    engine::Destroy(statics_->Owner());  // the game data comes later, from statics made then
    SignInAsGuest();
    StartSplash();
    // Both halves are awaited, the profile and the end of the splash, so that the missing game
    // data is the one thing still holding the gate.
    ASSERT_TRUE(
        RunUntil([] { return VXHProfile::LocalPlayer() != nullptr && SplashScreen::FinishedSplashLoading; }));
    RunFrames(10);
    EXPECT_EQ(menuLoads_, 0) << "the profile's own call of the gate returns";
    statics_ = &engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
    // No callbacks are passed, so the menu has to come from the game data being marked as loaded,
    // not from an action of the test.
    statics_->GetGameData(nullptr, nullptr);
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    RunFrames(30);
    EXPECT_EQ(menuLoads_, 1);
}

TEST_F(SplashScreenTest, TheGateLoadsTheMenuOnceWhoeverCallsItAndACurrentCacheIsNotReadAgain) {
    // The device holds a copy with the stored stamp: the copy's values are used, not the document's.
    nlohmann::json cached = Document(kStamp);
    // Differs from the served 90, so the value at the end tells which source was used.
    cached["Globals"]["XPBase"] = 70;
    platform::Preferences::Device().SetString("Cache_GameData", cached.dump());
    StartGame(Document(kStamp));
    SignInAsGuest();
    // The menu's load may destroy the splash screen. The reference then tests false, which a plain
    // pointer would not.
    engine::Ref<SplashScreen> splash(StartSplash());
    // The flag is awaited rather than the menu's load, to catch the moment when the gate has been
    // passed and the splash scene may still stand.
    ASSERT_TRUE(RunUntil([] { return SplashScreen::_alreadyLoaded; }));
    // The other callers of the gate, while the splash scene is still there.
    if (splash) {
        splash->LoadNextScene();
        splash->OnProfileLoaded();
    }
    // The third way to the gate, through the game statics, after the two direct calls on the
    // splash screen.
    statics_->SetIsGameDataLoaded(true);
    RunFrames(30);
    EXPECT_EQ(menuLoads_, 1);
    EXPECT_EQ(statics_->GameData->Globals.XPBase, 70) << "no document read";
}

TEST_F(SplashScreenTest, ACacheThatDoesNotParseIsReadAgainFromTheDatabase) {
    platform::Preferences::Device().SetString("Cache_GameData", "{not json");
    StartGame(Document(kStamp));
    SignInAsGuest();
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    EXPECT_EQ(statics_->GameData->Globals.XPBase, 90);
    // The unreadable copy is replaced by the document just read. dump() without an indent writes
    // no spaces, hence the search text without one after the colon.
    EXPECT_NE(platform::Preferences::Device().GetString("Cache_GameData").find("\"XPBase\":90"),
              std::string::npos);
}

TEST_F(SplashScreenTest, ADocumentThatDoesNotParseOffersTheRetryAndKeepsTheDefaults) {
    nlohmann::json document = Document(kStamp);
    // The document is still valid JSON and its stamp is untouched; a string where a record belongs
    // makes just the conversion fail.
    document["Globals"] = "not a record";
    StartGame(document);
    SignInAsGuest();
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return Prompted(" try again"); }));
    EXPECT_FALSE(statics_->IsGameDataLoaded());
    EXPECT_TRUE(statics_->FailedToLoadGameData);
    EXPECT_FALSE(platform::Preferences::Device().HasKey("Cache_GameData")) << "nothing cached";
    EXPECT_EQ(menuLoads_, 0);
}

TEST_F(SplashScreenTest, ANewPlayersNameIsCheckedOnBothButtonsAndSetOnlyWhenAccepted) {
    struct Case {
        std::string name;
        bool guest;
        bool refused;      // the link button plays the warning and sends nothing
        std::string kept;  // the name the player ends with; empty: the guest name
    };
    // The same two names are tried on both buttons. Linking refuses an empty or offensive name,
    // while the guest button goes on and gives a guest name instead; "Falcon" passes and is kept.
    for (const Case& c : {
             Case{"", false, true, ""},
             Case{"big jerk", false, true, ""},
             Case{"", true, false, ""},
             Case{"big jerk", true, false, ""},
             Case{"Falcon", true, false, "Falcon"},
         }) {
        SCOPED_TRACE(c.name + (c.guest ? " as a guest" : " to link"));
        StartGame(Document(kStamp));
        StartSplash();
        // Nobody is signed in, so the start-up asks for a name. The form can be active before the
        // dialog has arrived, so both are awaited.
        ASSERT_TRUE(RunUntil([this] { return LogInFormShown() && splash_->Feedback.IsOnScreen(); }));
        Type(c.name);
        if (c.guest) {
            splash_->Feedback.GuestLoginButton->Press();
            ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
            const std::string name = VXHProfile::LocalPlayer()->PlayerInfo.PlayerName;
            if (c.kept.empty()) {
                // Just the start is compared, since the rest of a guest name is not fixed by the
                // case.
                EXPECT_TRUE(name.starts_with("Guest")) << name;
            } else {
                EXPECT_EQ(name, c.kept);
            }
        } else {
            splash_->Feedback.InteractButton->Press();
            // The press locks the button at once, and 12 frames later it is free again with the
            // dialog still up, so the player can correct the name.
            EXPECT_FALSE(splash_->Feedback.InteractButton->IsInterActable()) << "locked while it shakes";
            RunFor(0.4);
            EXPECT_TRUE(splash_->Feedback.InteractButton->IsInterActable());
            EXPECT_TRUE(splash_->Feedback.IsOnScreen());
            // Leaves a second for an answer to arrive; checking at once would pass even if a
            // request had been sent.
            RunFrames(30);
            EXPECT_FALSE(Brackwyn::Authentication::Authentication::IsAuthenticated()) << "nothing was sent";
        }
        TearDownGame();
    }
}

TEST_F(SplashScreenTest, ALinkSignsInThroughTheGamesServicesAndAFailureOffersTheSameNameAgain) {
    StartGame(Document(kStamp));
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return LogInFormShown() && splash_->Feedback.IsOnScreen(); }));
    // Set before the press, because the outcome decides how the sign-in started by it ends.
    platform::GamesServices::Device().SetOutcome(platform::GamesServices::Outcome::Failed);
    Type("Falcon");
    splash_->Feedback.InteractButton->Press();
    ASSERT_TRUE(RunUntil([this] { return Prompted(" try again"); }));
    EXPECT_EQ(splash_->Feedback.TitleText->text, "Something went wrong");

    platform::GamesServices::Device().SetOutcome(platform::GamesServices::Outcome::SignedIn);
    // The same button now retries. Nothing is typed in between, so the name has to come from the
    // field as it was left.
    splash_->Feedback.InteractButton->Press();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    EXPECT_FALSE(Brackwyn::Authentication::Authentication::IsAnonymous());
    EXPECT_EQ(VXHProfile::LocalPlayer()->PlayerInfo.PlayerName, "Falcon") << "the name still in the field";
}

TEST_F(SplashScreenTest, AGuestLinkingAnAccountOfAnotherPlayerSignsInToThatPlayer) {
    StartGame(Document(kStamp));
    // The games account belongs to a player made earlier.
    bool done = false;
    // Makes the player who owns the games account. The guest sign-in below then takes over as the
    // current user, which leaves the account tied to someone else.
    Brackwyn::Authentication::Authentication::ProviderAuthentication(
        Brackwyn::Authentication::AuthProvider::PlayGames, true, [&done] { done = true; }, nullptr);
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    const std::string owner = FirebaseAuthClient::Instance().CurrentUser()->UserId();
    SignInAsGuest();
    // Checks the setup: if the guest were the owner, the last comparison would hold without any
    // change of player.
    ASSERT_NE(FirebaseAuthClient::Instance().CurrentUser()->UserId(), owner);

    SplashScreen& splash = StartSplash();
    // Sets the name and starts the linking directly, without going through the dialog's button.
    splash.newName = "Falcon";
    splash.ConnectProfile();
    ASSERT_TRUE(RunUntil([this] { return VXHProfile::LocalPlayer() != nullptr; }));
    EXPECT_EQ(FirebaseAuthClient::Instance().CurrentUser()->UserId(), owner);
}

TEST_F(SplashScreenTest, WithTheBackendUnreachableTheRetryReachesTheMenuOnceItIsBack) {
    // Replaced before the start, so the start-up's check fails the first time it asks.
    ConnectivityTest::ReachabilityCheck = [](std::string_view) { return false; };
    StartGame(Document(kStamp));
    SignInAsGuest();
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return Prompted(" try again"); }));
    EXPECT_EQ(splash_->Feedback.TitleText->text, Translation::GetRaw("Connection-Issue-Title"));
    // The network is back before the press, so the retry runs the check again and finds it.
    ConnectivityTest::ReachabilityCheck = platform::NetworkReachable;
    splash_->Feedback.InteractButton->Press();
    ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
    EXPECT_EQ(menuLoads_, 1);
}

TEST_F(SplashScreenTest, GameDataThatNeverComesEndsInTryAgainAfterTheFortiethPoll) {
    // Also when it lands during the last second: after a poll the count is tested first.
    for (const bool landsInTheLastSecond : {false, true}) {
        SCOPED_TRACE(landsInTheLastSecond ? "lands in the 40th second" : "never lands");
        StartGame(Document(kStamp));
        engine::Destroy(statics_->Owner());  // nothing marks the game data loaded by itself
        // Gives the destruction a frame to take effect before the start-up looks for the statics.
        RunFrames(1);
        StartSplash();
        ASSERT_TRUE(RunUntil([this] { return LogInFormShown(); }));
        // The name form marks the start of the wait, since the polls run while the player could be
        // typing.
        const double start = engine::Time::UnscaledTimeExact();
        if (landsInTheLastSecond) {
            // 39.5 s lies between the 39th and the 40th poll, so the data is there when the last
            // poll ends and the prompt must come all the same.
            RunFor(39.5);
            engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>().SetIsGameDataLoaded(true);
        }
        ASSERT_TRUE(RunUntil([this] { return Prompted("Try Again"); }, 4000));
        const double waited = engine::Time::UnscaledTimeExact() - start;
        // Forty polls a second apart take about 40 s. The lower bound catches a wait that gives up
        // early, and the upper one a 41st poll.
        EXPECT_GE(waited, 39.0);
        EXPECT_LT(waited, 40.5) << "the 40th poll, not one more";
        EXPECT_FALSE(LogInFormShown()) << "the connection prompt replaces the name prompt";
        TearDownGame();
    }
}

TEST_F(SplashScreenTest, AForcedUpdateOfAnOlderVersionStopsAtTheOldVersionPrompt) {
    struct Case {
        bool force;
        std::string version;
        bool menu;
    };
    // The prompt needs both a forced update and a newer version: 99.0.0 forced stops, 99.0.0 not
    // forced goes on, and 0.0.1 forced goes on because the running version is not older.
    for (const Case& c :
         {Case{true, "99.0.0", false}, Case{false, "99.0.0", true}, Case{true, "0.0.1", true}}) {
        SCOPED_TRACE(std::to_string(c.force) + " " + c.version);
        StartGame(Document(kStamp, c.force, c.version));
        SignInAsGuest();
        StartSplash();
        if (c.menu) {
            ASSERT_TRUE(RunUntil([this] { return menuLoads_ > 0; }));
        } else {
            ASSERT_TRUE(RunUntil([this] { return Prompted("Close"); }));
            EXPECT_EQ(splash_->Feedback.TitleText->text, "Old version");
            // The profile is there too, and the game data: the gate still refuses.
            ASSERT_TRUE(RunUntil([] { return VXHProfile::LocalPlayer() != nullptr; }));
            splash_->LoadNextScene();
            RunFrames(10);
            EXPECT_EQ(menuLoads_, 0);
            // Closing opens the store page, one address and no other, and asks the engine to quit.
            splash_->Feedback.InteractButton->Press();
            EXPECT_EQ(platform::NativeDevice::Device().OpenedUrls(),
                      std::vector<std::string>{
                          "https://play.google.com/store/apps/details?id=com.Brackwyn.Vexhaul"});
            EXPECT_TRUE(engine_->QuitRequested());
        }
        TearDownGame();
    }
}

TEST_F(SplashScreenTest, HindiShowsTheInlineTextsInArabicAndTheTablesInItsOwnColumn) {
    // Chosen before the start, so that the first prompt is already shown in this language.
    ILanguageSelector::SetCurrentLanguage(Language::Hindi);
    StartGame(Document(kStamp));
    engine::Destroy(statics_->Owner());  // the game data never comes, so the polls run out
    RunFrames(1);
    StartSplash();
    ASSERT_TRUE(RunUntil([this] { return LogInFormShown() && splash_->Feedback.IsOnScreen(); }));
    EXPECT_EQ(splash_->Feedback.TitleText->text, "وين اكاونتك");
    // The polls take about 40 s before this prompt replaces the name form.
    ASSERT_TRUE(RunUntil([this] { return Prompted("حاول مرة اخرى"); }, 4000));
    // The table's Hindi cell is empty, so its English text shows.
    EXPECT_EQ(splash_->Feedback.TitleText->text, "Connection problem");
}

TEST_F(SplashScreenTest, ALoadAskedAgainReusesTheStampItFollowsAndRunsOnlyTheNewActions) {
    // The copy has the served stamp, so both loads below can be answered without reading the
    // document.
    platform::Preferences::Device().SetString("Cache_GameData", Document(kStamp).dump());
    StartGame(Document(kStamp));
    // Separate counters show whether the second load also runs the action of the first.
    int first = 0;
    int second = 0;
    statics_->GetGameData([&first] { ++first; }, nullptr);
    ASSERT_TRUE(RunUntil([&first] { return first == 1; }));
    statics_->GetGameData([&second] { ++second; }, nullptr);
    ASSERT_TRUE(RunUntil([&second] { return second == 1; }));
    // Time for a late repeat of either action to show before the counts are compared.
    RunFrames(30);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The log is the evidence here: each new listener writes a line with its location, so two
    // loads with one line share one listener.
    int subscriptions = 0;
    for (const std::string& line : log_.Texts(engine::LogLevel::Info)) {
        subscriptions +=
            line.find("Subscribing to value changes at DB location: GameSettings/v5/GameData/State") !=
                    std::string::npos
                ? 1
                : 0;
    }
    EXPECT_EQ(subscriptions, 1) << "one stamp listener for the process";
}

}  // namespace
