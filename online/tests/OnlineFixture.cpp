/*
 * Gives a test its own online world and takes it down again. The constructor sets the startup data
 * before any manager exists, because a manager wakes as soon as it is added. The helpers then
 * create the manager and step frames until the answers from the backend's threads have arrived.
 * The startup data, the sign-in events and the device services are shared by the whole process, so
 * the destructor puts them back for the next test.
 */
#include "online/tests/OnlineFixture.h"

#include <unistd.h>

#include <chrono>

#include "common/BwDebugLogger.h"
#include "common/MainThreadDispatcher.h"
#include "engine/core/Engine.h"
#include "online/OnlineContent.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/OnlineManagerSettings.h"
#include "platform/attribution/Attribution.h"
#include "platform/cloud/ServiceSettings.h"
#include "platform/crypto/SignedToken.h"
#include "platform/push/PushService.h"
#include "platform/social/SocialNetwork.h"
#include "testkit/PackLoading.h"

namespace online::testing {

namespace fs = std::filesystem;
using Brackwyn::Authentication::FirebaseAuthClient;

// The process id and the test's name make up the folder, as in "online-4711-SomeTest", so test
// processes running side by side do not share one. It is emptied first, since a process id can
// come round again.
OnlineTest::OnlineTest()
    : GameSceneTest(RegisterOnlineContent, {"resources"}, 1.0 / 30.0),
      folder_(fs::path(::testing::TempDir()) /
              ("online-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Brackwyn::OnlineManager::OnlineStartup& startup = FirebaseManager::Startup();
    // Back to the defaults before two fields are set, so no other field carries over from an
    // earlier test.
    startup = {};
    startup.servicesFile = platform::ServiceSettings::DefaultFile(testkit::SourcePath("content"));
    startup.dataFolder = folder_;
    Brackwyn::Common::MainThreadDispatcher::Init();
}

OnlineTest::~OnlineTest() {
    // The engine goes first: its objects end while the folder and the shared services they may use
    // are still in place.
    engine_.reset();
    FirebaseAuthClient::OnPlayerSignedIn.Clear();
    FirebaseAuthClient::OnPlayerSignedOut.Clear();
    ConnectivityTest::ReachabilityCheck = platform::NetworkReachable;
    Brackwyn::OnlineManager::OnlineManagerSettings::EditorDatabaseUrl.clear();
    Brackwyn::Common::BwDebugLogger::ForceOn = true;
    platform::PushService::Device().Reset();
    platform::SocialNetwork::Device().Reset();
    platform::Attribution::Device().Reset();
    FirebaseManager::Startup() = {};
    fs::remove_all(folder_);
}

FirebaseManager& OnlineTest::AddManager(const std::string& name) {
    return engine::SceneObject::Create(name).AddComponent<FirebaseManager>();
}

FirebaseManager& OnlineTest::StartOnline(bool signIn) {
    FirebaseManager& manager = AddManager();
    // EXPECT and not ASSERT, because ASSERT returns without a value and this method must return
    // the manager. A failed start is recorded and the test runs on.
    EXPECT_TRUE(RunFramesUntil([&manager] { return manager.IsInitialized(); }));
    if (signIn) {
        bool signedIn = false;
        FirebaseAuthClient::Instance().SignInAnonymously([&signedIn] { signedIn = true; }, nullptr);
        EXPECT_TRUE(RunFramesUntil([&signedIn] { return signedIn; }));
    }
    return manager;
}

void OnlineTest::EndManager() {
    if (FirebaseManager* manager = FirebaseManager::Instance()) {
        engine::Destroy(manager->Owner());
    }
    RunFrames(1);
}

bool OnlineTest::RunFramesUntil(const std::function<bool()>& done, int maxFrames) {
    return testkit::RunPacedUntil(*engine_, done, maxFrames);
}

void OnlineTest::RunFrames(int frames) {
    // The condition never holds, so exactly `frames` frames run; the false that comes back means
    // nothing here.
    RunFramesUntil([] { return false; }, frames);
}

std::string OnlineTest::Uid() {
    const platform::UserPointer user = FirebaseAuthClient::Instance().CurrentUser();
    return user ? user->UserId() : std::string();
}

platform::AuthCredential OnlineTest::PlayGamesCredential(const std::string& playerId) {
    const FirebaseManager* manager = FirebaseManager::Instance();
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // For "p1" the token names "Player p1" and runs out 600 seconds from now. The signing secret
    // is read from the running manager's settings, so start the manager before asking for a
    // credential.
    return platform::AuthCredential::PlayGames(platform::SignedToken::Sign(
        {{"iss", "playgames.google.com"},
         {"sub", playerId},
         {"name", "Player " + playerId},
         {"exp", now + 600}},
        platform::AsBytes(manager != nullptr ? manager->SettingsInUse().signInStandInSecret
                                             : std::string())));
}

}  // namespace online::testing
