#pragma once
// The profile against the real local backend: the online fixture's backend manager and signed-in
// player, with cloud functions of the test's own registered on the backend, which answer as the
// test says and keep every form they were sent.

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend/Backend.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/tests/OnlineFixture.h"
#include "profile/cloud/VXHCloudMethods.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace VXH::testing {

// One form a test function was sent.
struct FunctionCall {
    std::string function;
    std::vector<std::pair<std::string, std::string>> fields;
};

class ProfileTest : public online::testing::OnlineTest {
protected:
    using Answer = std::pair<int, std::string>;  // status and body

    ProfileTest() { TransactionManager::Forget(); }
    ~ProfileTest() override {
        for (engine::Event<>* event :
             {&VXHProfile::PlayerProfileLoaded, &VXHProfile::PlayerProfileFailedToLoad,
              &VXHProfile::ProfileDataFailedToLoad, &VXHProfile::PlayerProfileNewlyCreated,
              &VXHProfile::PlayerStatsUpdated}) {
            event->Clear();
        }
        VXHProfile::GuestNumberDraw = nullptr;
        VXHCloudMethods::TimeoutSeconds = 60;
        TransactionManager::Forget();
    }

    // `name` answers with what `answer` gives, after `delay` of wall time.
    void Register(const std::string& name, std::function<Answer()> answer,
                  std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        backend::Backend* backend = online::testing::FirebaseManager::Instance()->LocalBackend();
        ASSERT_NE(backend, nullptr);
        backend->RegisterFunction(name, [this, name, answer, delay](const backend::FunctionCall& call) {
            {
                std::lock_guard lock(mutex_);
                calls_.push_back({name, call.fields.All()});
            }
            std::this_thread::sleep_for(delay);
            const Answer reply = answer();
            return backend::FunctionReply{reply.first, reply.second};
        });
    }
    void Register(const std::string& name, int status, std::string body = "{}") {
        Register(name, [status, body] { return Answer{status, body}; });
    }

    std::vector<FunctionCall> Calls(const std::string& function = {}) {
        std::lock_guard lock(mutex_);
        std::vector<FunctionCall> calls;
        for (const FunctionCall& call : calls_) {
            if (function.empty() || call.function == function) {
                calls.push_back(call);
            }
        }
        return calls;
    }
    // The stored JSON at `path` as the backend holds it ("" when nothing).
    std::string Stored(const std::string& path) {
        std::string raw;
        bool done = false;
        Brackwyn::OnlineManager::FirebaseDatabaseClient::GetRawDataFromLocation(
            path,
            [&](const std::string& json) {
                raw = json;
                done = true;
            },
            [&] { done = true; }, false, true);
        EXPECT_TRUE(RunFramesUntil([&] { return done; }));
        return raw;
    }
    void SignOut() {
        Brackwyn::Authentication::FirebaseAuthClient::Instance().SignOut();
        EXPECT_TRUE(RunFramesUntil([] { return Uid().empty(); }));
    }
    bool HasLine(engine::LogLevel level, const std::string& line) const {
        const std::vector<std::string> lines = Lines(level);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

private:
    std::mutex mutex_;
    std::vector<FunctionCall> calls_;
};

}  // namespace VXH::testing
