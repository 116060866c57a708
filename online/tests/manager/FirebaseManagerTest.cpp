/*
 * Drives the manager's start-up, from the dependency check through Init to the quit step, with the
 * check and its fix replaced by functions of the test's own. A test sets the hooks in
 * FirebaseManager::Startup() first, then adds a manager and runs frames before it looks at the
 * outcome. What happened is read from the two counters, the log and the services the manager hands
 * out. A second manager destroys itself while the first one lives, so a test that needs several in
 * a row calls EndManager between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "backend/Backend.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/manager/OnlineManagerSettings.h"
#include "online/tests/OnlineFixture.h"
#include "platform/prefs/Preferences.h"
#include "platform/push/PushService.h"

namespace online::testing {
namespace {

using Brackwyn::OnlineManager::FirebaseDatabaseClient;
using Brackwyn::OnlineManager::OnlineManagerSettings;
using platform::DependencyStatus;

class FirebaseManagerTest : public OnlineTest {
protected:
    // Answers the dependency checks in turn with `answers` (none: a check that fails), and counts
    // the checks and the fixes asked for.
    void AnswerChecks(std::vector<std::optional<int>> answers) {
        // Starting from zero lets one test call this for several cases and compare exact counts
        // each time.
        checks_ = 0;
        fixes_ = 0;
        Brackwyn::OnlineManager::OnlineStartup& startup = FirebaseManager::Startup();
        startup.checkDependencies = [this, answers] {
            // The last answer repeats once the list is used up: with {5, 0} the first check gets 5
            // and the second and later ones get 0. The list must therefore hold at least one
            // entry.
            const std::optional<int> answer =
                answers.at(std::min<std::size_t>(checks_++, answers.size() - 1));
            return answer ? platform::CompletedTask<DependencyStatus>(static_cast<DependencyStatus>(*answer))
                          : platform::FaultedTask<DependencyStatus>({"the check failed", 0});
        };
        startup.fixDependencies = [this] {
            ++fixes_;
            return platform::CompletedTask();
        };
    }

    // Counts whole lines equal to the text, so Init's error lines, which begin the same way, are
    // left out. The count runs from the last log_.Clear().
    int InitLines() const {
        const std::vector<std::string> lines = Lines(engine::LogLevel::Info);
        return static_cast<int>(std::count(lines.begin(), lines.end(), "[FirebaseManager]::Init()"));
    }

    // The user id the crash reports of this run carry.
    std::string CrashUserId() {
        FirebaseManager& manager = *FirebaseManager::Instance();
        manager.FirebaseAppDI()->Crashes().RecordReport("a test report");
        // The report only reaches the local backend once the flush has finished, so frames run
        // until then.
        const platform::Task<void> sent = manager.FirebaseAppDI()->Crashes().Flush();
        EXPECT_TRUE(RunFramesUntil([&sent] { return sent.IsDone(); }));
        const std::vector<nlohmann::json> batches =
            manager.LocalBackend()->Received(backend::Telemetry::Kind::Crash);
        // Earlier batches stay in the backend's list, so the newest one is read. A test may thus
        // ask twice in one run and see the id change.
        return batches.empty() ? std::string() : batches.back().value("user_id", std::string());
    }

    int checks_ = 0;
    int fixes_ = 0;
};

TEST_F(FirebaseManagerTest, TheDependencyAnswerDecidesWhetherTheManagerInitialises) {
    // The counts follow from the answers: 4, 5 and 6 each cost one fix and one more check, so {4,
    // 6, 0} makes three checks and two fixes. Among the others, 0 to 3 and 7 go on to Init at
    // once, while 8 and a failed check end the start-up without it.
    const struct {
        const char* name;
        std::vector<std::optional<int>> answers;
        int checks;
        int fixes;
        bool initialises;
    } cases[] = {
        {"available", {0}, 1, 0, true},
        {"disabled", {1}, 1, 0, true},
        {"invalid", {2}, 1, 0, true},
        {"missing", {3}, 1, 0, true},
        {"other", {7}, 1, 0, true},
        {"update required, then available", {5, 0}, 2, 1, true},
        {"permission, updating, then available", {4, 6, 0}, 3, 2, true},
        {"a status the SDK does not define", {8}, 1, 0, false},
        {"a failed check", {std::nullopt}, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, InitLines() would also count the lines of the cases before.
        log_.Clear();
        AnswerChecks(c.answers);
        FirebaseManager& manager = AddManager();
        RunFrames(5);
        EXPECT_EQ(checks_, c.checks);
        EXPECT_EQ(fixes_, c.fixes);
        EXPECT_EQ(manager.IsInitialized(), c.initialises);
        if (!c.initialises) {
            // A database request starts the backend all the same.
            EXPECT_EQ(manager.FirebaseAppDI(), nullptr);
            FirebaseDatabaseClient::GetRawDataFromLocation("GameSettings/v5", nullptr, nullptr, false, false);
            EXPECT_TRUE(manager.IsInitialized());
        }
        EXPECT_NE(manager.FirebaseDatabaseDI(), nullptr);
        // Holds on both paths: Init ran once, whether the check or the database request led to it.
        EXPECT_EQ(InitLines(), 1);
        EndManager();
    }
}

TEST_F(FirebaseManagerTest, InitRunsOnceWhoeverCallsItFirst) {
    // A check that answers only when the test says so.
    platform::TaskSource<DependencyStatus> answer;
    FirebaseManager::Startup().checkDependencies = [answer] { return answer.GetTask(); };
    FirebaseManager& manager = AddManager();
    RunFrames(2);
    EXPECT_FALSE(manager.IsInitialized());

    // The check is still open here, so this request is what runs Init. The answer set further down
    // then comes too late to be the first.
    FirebaseDatabaseClient::GetRawDataFromLocation("GameSettings/v5", nullptr, nullptr, false, false);
    ASSERT_TRUE(manager.IsInitialized());
    // Kept to compare by address: a second Init that built the services anew would show as another
    // pointer, and a renewed push registration as another subscription id.
    platform::CloudServices* services = manager.FirebaseAppDI();
    const std::string subscription = platform::PushService::Device().SubscriptionId();
    EXPECT_FALSE(subscription.empty());

    answer.SetResult(DependencyStatus::Available);
    manager.Init();
    RunFrames(3);
    EXPECT_EQ(manager.FirebaseAppDI(), services);
    EXPECT_EQ(InitLines(), 1);
    const std::vector<std::string> lines = Lines(engine::LogLevel::Info);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[CloudMessaging]::Initialize()."), 1);
    EXPECT_EQ(platform::PushService::Device().SubscriptionId(), subscription);
}

TEST_F(FirebaseManagerTest, CrashReportsCarryTheLastProfileOfTheDeviceUntilOneLoads) {
    StartOnline(false);
    EXPECT_EQ(CrashUserId(), "not-registered");
    EndManager();

    // What a profile load stores, as the next launch finds it.
    platform::Preferences::Device().SetString("Last-UID", "Past-u1");
    StartOnline(false);
    EXPECT_EQ(CrashUserId(), "Past-u1");
    // Takes effect in the running manager, with no restart: the next report carries the new id in
    // place of the stored one.
    FirebaseManager::CrashlyticsSetUserId("u2");
    EXPECT_EQ(CrashUserId(), "u2");
}

TEST_F(FirebaseManagerTest, ASecondManagerDestroysItselfWithoutCheckingAnything) {
    AnswerChecks({0});
    FirebaseManager& first = AddManager("First");
    ASSERT_TRUE(RunFramesUntil([&first] { return first.IsInitialized(); }));
    engine::SceneObject& second = AddManager("Second").Owner();
    // Checked before a frame has run, so the second manager must give way while it is being added.
    // The frames after it show that no late check follows, as checks_ stays at 1.
    EXPECT_TRUE(second.IsDestroyed());
    RunFrames(2);
    EXPECT_EQ(checks_, 1);
    EXPECT_EQ(FirebaseManager::Instance(), &first);
    EXPECT_NE(first.FirebaseDatabaseDI(), nullptr);
}

TEST_F(FirebaseManagerTest, TheQuitStepEndsTheClientsAndTheBackendButKeepsTheFlag) {
    FirebaseManager& manager = StartOnline(true);
    // Makes sure the address was set at all, since otherwise finding it empty after the quit would
    // prove nothing.
    EXPECT_FALSE(OnlineManagerSettings::EditorDatabaseUrl.empty());
    engine_->Quit();
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_EQ(manager.FirebaseAppDI(), nullptr);
    EXPECT_EQ(manager.FirebaseAuthDI(), nullptr);
    EXPECT_EQ(manager.LocalBackend(), nullptr);
    EXPECT_EQ(FirebaseManager::CurrentUser(), nullptr);
    EXPECT_TRUE(OnlineManagerSettings::EditorDatabaseUrl.empty());
}

TEST_F(FirebaseManagerTest, ABackendOthersCanReachNeedsSecretsOfItsOwnAndTheLocalOneTheInstallations) {
    // The pack's settings ship no secrets: the local backend and the clients share this installation's.
    FirebaseManager& local = StartOnline(false);
    const std::string secret = local.SettingsInUse().signInStandInSecret;
    EXPECT_EQ(secret.size(), 44u);
    EXPECT_EQ(local.LocalBackend()->Settings().providerSecret, secret);
    EXPECT_EQ(local.LocalBackend()->Settings().analyticsSecret, local.SettingsInUse().analyticsApiSecret);
    EndManager();
    // A second launch must find the same value, so it is kept on the device and not made anew for
    // each run.
    EXPECT_EQ(StartOnline(false).SettingsInUse().signInStandInSecret, secret);
    EndManager();

    // Starts from the settings file in use and changes just two entries, so the refusal can only
    // come from the new address together with the sign-in value.
    std::ifstream in(FirebaseManager::Startup().servicesFile);
    nlohmann::json settings = nlohmann::json::parse(in);
    settings["backendAddress"] = "https://backend.example.org";
    settings["signInStandInSecret"] = "brackwyn-local-provider-stand-in";
    const std::filesystem::path file = folder_ / "services.json";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the manager opens it.
    std::ofstream(file) << settings.dump();
    FirebaseManager::Startup().servicesFile = file;
    FirebaseManager& remote = AddManager();
    RunFrames(3);
    EXPECT_FALSE(remote.IsInitialized());
    EXPECT_EQ(remote.FirebaseAppDI(), nullptr);
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Error,
                      "[FirebaseManager]::Init() : The service setting \"signInStandInSecret\" cannot serve "
                      "the backend at https://backend.example.org: it holds a value that shipped with the "
                      "game, which anyone can read."));
}

}  // namespace
}  // namespace online::testing
