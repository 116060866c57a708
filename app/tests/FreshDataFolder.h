#pragma once
// The run's online set-up against the real local backend: the online fixture's data folder and
// pack's service settings, so the backend runs in-process on a free loopback port as in the game,
// with nobody signed in until the test signs someone up.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "online/auth/FirebaseAuthClient.h"
#include "online/tests/OnlineFixture.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/PackLoading.h"

namespace apptest {

class FreshDataFolderTest : public online::testing::OnlineTest {
protected:
    FreshDataFolderTest() { VXH::TransactionManager::Forget(); }
    ~FreshDataFolderTest() override {
        engine_.reset();
        VXH::VXHProfile::ForgetLocalPlayer();
        VXH::VXHProfile::PlayerProfileNewlyCreated.Clear();
        VXH::TransactionManager::Forget();
    }

    static std::filesystem::path PackRecord() {
        return testkit::SourcePath("content") / "backend/players/Returning.json";
    }

    // What the start-up does for a player signed in on the device: the backend manager comes up, and
    // the profile of the signed-in player loads.
    void StartUp() {
        StartOnline(false);
        ASSERT_TRUE(Brackwyn::Authentication::FirebaseAuthClient::Instance().IsAuthenticated());
        VXH::VXHProfile::PlayerProfileNewlyCreated.Add([this] { ++created_; });
        VXH::VXHProfile::LoadUserProfile();
        ASSERT_TRUE(RunFramesUntil([] { return !VXH::VXHProfile::Instance().IsLoadingProfile(); }, 4000));
    }

    std::filesystem::path WriteFile(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = folder_ / name;
        std::ofstream(file) << text;
        return file;
    }

    int created_ = 0;  // new players' records the start-up made
};

}  // namespace apptest
