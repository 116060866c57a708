/*
 * Checks which events get out on two separate paths. Analytics events go through the client to the
 * local backend and are read back from what it received, so they need a started manager and a
 * flush. Attribution events go to the device's service, whose record is read directly, so that
 * test starts no manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/Backend.h"
#include "online/analytics/AdjustWrapper.h"
#include "online/analytics/FirebaseAnalyticsClient.h"
#include "online/tests/OnlineFixture.h"
#include "platform/attribution/Attribution.h"
#include "testkit/StandInStatics.h"

namespace online::testing {
namespace {

using Brackwyn::OnlineManager::AdjustWrapper;
using Brackwyn::OnlineManager::FirebaseAnalyticsClient;

class AnalyticsTest : public OnlineTest {
protected:
    // The event names the backend's analytics received, in order.
    std::vector<std::string> SentEventNames() {
        // The instance is dereferenced unchecked: call StartOnline first.
        FirebaseManager& manager = *FirebaseManager::Instance();
        // Events travel in batches, so those still held are pushed out and frames run until that
        // is done. The list covers everything received so far, not just what came since the last
        // call.
        const platform::Task<void> sent = manager.FirebaseAppDI()->Events().Flush();
        EXPECT_TRUE(RunFramesUntil([&sent] { return sent.IsDone(); }));
        std::vector<std::string> names;
        for (const nlohmann::json& batch :
             manager.LocalBackend()->Received(backend::Telemetry::Kind::Analytics)) {
            for (const nlohmann::json& event : batch["events"]) {
                names.push_back(event["name"].get<std::string>());
            }
        }
        return names;
    }
};

TEST_F(AnalyticsTest, EventsTakeThePrefixWhenAskedAndOnlyParameterlessOnesIgnoreTheSwitch) {
    StartOnline(false);
    auto& statics = engine::SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();
    FirebaseAnalyticsClient::LogEvent("FinishedTutorial", true);
    FirebaseAnalyticsClient::LogEvent("FinishedTutorial", false);
    FirebaseAnalyticsClient::LogEvent("PlayerLevelUp", "PlayerLevel", 3, true);
    // Three events went out before this. Of the three after it, CreatedProfile has no parameters
    // and passes, while the two with parameters are dropped, which makes four names in all.
    statics.AllowEventLogging = false;
    FirebaseAnalyticsClient::LogEvent("CreatedProfile", true);
    FirebaseAnalyticsClient::LogEvent("PlayerLevelUp", "PlayerLevel", 4, true);
    FirebaseAnalyticsClient::LogEvent("KilledInGame", true, {{"StageID", std::string("Stage1")}});
    EXPECT_EQ(SentEventNames(),
              (std::vector<std::string>{"VXHEvents_FinishedTutorial", "FinishedTutorial",
                                        "VXHEvents_PlayerLevelUp", "VXHEvents_CreatedProfile"}));
}

TEST_F(AnalyticsTest, OnlyEventsWithATokenReachTheAttributionServiceStartedOnceForTheBuild) {
    AdjustWrapper::InitializeSDK();
    // The repeated call must change nothing: one start is recorded below, not two.
    AdjustWrapper::InitializeSDK();
    EXPECT_EQ(platform::Attribution::Device().Starts(), std::vector<std::string>{"brackwynlocl"});

    // This name has no token, so it ends as an info line; the next one has a token and is the
    // single event tracked.
    AdjustWrapper::LogEvent("EnteredPVP");
    AdjustWrapper::LogEvent("EnteredFirstRun", {{"stage", "1"}});
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Info, "Trying to log an undefined event: \"EnteredPVP\""));
    const std::vector<platform::AttributionEvent> tracked = platform::Attribution::Device().TrackedEvents();
    // ASSERT, because the lines below read the first element.
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0].token, "ef01lc");
    EXPECT_EQ(tracked[0].callbackParameters,
              (std::vector<std::pair<std::string, std::string>>{{"stage", "1"}}));
}

}  // namespace
}  // namespace online::testing
