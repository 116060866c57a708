#pragma once
// The run's online set-up against the real local backend: a data folder of the test's own with the
// pack's service settings, so the backend runs in-process on a free loopback port as in the game, an
// engine on a fixed clock with the dispatcher, and a device store of the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "common/MainThreadDispatcher.h"
#include "engine/core/SceneObject.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/FirebaseManager.h"
#include "platform/cloud/ServiceSettings.h"
#include "profile/ProfileContent.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/GameScene.h"
#include "testkit/PackLoading.h"
#include "testkit/TemporaryPreferences.h"

namespace apptest {

namespace fs = std::filesystem;
using Brackwyn::OnlineManager::FirebaseManager;

class FreshDataFolderTest : public testkit::GameSceneTest {
protected:
    FreshDataFolderTest()
        : GameSceneTest(RegisterProfileContent, {"resources"}, 1.0 / 30.0),
          folder_(fs::path(::testing::TempDir()) /
                  ("run-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        Brackwyn::OnlineManager::OnlineStartup& startup = FirebaseManager::Startup();
        startup = {};
        startup.servicesFile = platform::ServiceSettings::DefaultFile(testkit::SourcePath("content"));
        startup.dataFolder = folder_;
        Brackwyn::Common::MainThreadDispatcher::Init();
        VXH::TransactionManager::Forget();
    }
    ~FreshDataFolderTest() override {
        engine_.reset();
        VXH::VXHProfile::ForgetLocalPlayer();
        VXH::VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXH::TransactionManager::Forget();
        FirebaseManager::Startup() = {};
        fs::remove_all(folder_);
    }

    static fs::path PackRecord() { return testkit::SourcePath("content") / "backend/players/Returning.json"; }

    // What the start-up does for a player signed in on the device: the backend manager comes up, and
    // the profile of the signed-in player loads.
    void StartUp() {
        FirebaseManager& manager =
            engine::SceneObject::Create("FirebaseManager").AddComponent<FirebaseManager>();
        ASSERT_TRUE(RunPaced([&manager] { return manager.IsInitialized(); }));
        ASSERT_TRUE(Brackwyn::Authentication::FirebaseAuthClient::Instance().IsAuthenticated());
        VXH::VXHProfile::PlayerProfileNewlyCreated.Add([this] { ++created_; });
        VXH::VXHProfile::LoadUserProfile();
        ASSERT_TRUE(RunPaced([] { return !VXH::VXHProfile::Instance().IsLoadingProfile(); }));
    }

    // Frames paced by a millisecond of wall time, so the backend's answers meet them.
    bool RunPaced(const std::function<bool()>& done) {
        for (int frame = 0; frame < 4000; ++frame) {
            engine_->Tick();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    fs::path WriteFile(const std::string& name, const std::string& text) const {
        const fs::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    fs::path folder_;
    testkit::TemporaryPreferences preferences_{"run"};
    int created_ = 0;
};

}  // namespace apptest
