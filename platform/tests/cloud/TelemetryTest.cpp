// Analytics events and crash reports reach the backend in batches; a failed batch waits for the next.

#include <chrono>
#include <memory>

#include "CloudFixture.h"
#include "LoopbackRelay.h"

namespace platform {
namespace {

using nlohmann::json;

class TelemetryTest : public CloudFixture {
protected:
    // GoogleTest builds a fresh fixture for each test, so the backend is started before a test
    // body creates its device.
    TelemetryTest() { StartBackend(); }
};

TEST_F(TelemetryTest, EventsGoInBatchesWithTheUserAndTheirProperties) {
    std::unique_ptr<CloudServices> device = Device("a");
    Analytics& analytics = device->Events();
    analytics.SetUserId("uid-1");
    analytics.SetUserProperty("Language", "Arabic");
    analytics.LogEvent("VXHEvents_CreatedProfile");
    // Parameters keep their type on the wire: the string arrives as JSON "Tank" and the 64-bit
    // integer as the bare number 3.
    analytics.LogEvent("VXHEvents_KilledInGame", {{"Enemy", std::string("Tank")}, {"Wave", std::int64_t{3}}});
    analytics.LogEvent("In_App_Purchase", AnalyticsParameter{"Price", 0.99});
    // Three events do not fill a batch, so the flush is what sends them. Waiting for it keeps the
    // checks below from racing the upload.
    ASSERT_TRUE(Await(analytics.Flush()).IsCompleted());

    const std::vector<json> batches = Server().Received(backend::Telemetry::Kind::Analytics);
    ASSERT_EQ(batches.size(), 1u);
    const json& batch = batches[0];
    EXPECT_EQ(batch["client_id"], device->InstallationId());
    EXPECT_EQ(batch["user_id"], "uid-1");
    // A user property arrives wrapped in an object with a "value" key, while event parameters are
    // sent as bare values.
    EXPECT_EQ(batch["user_properties"], json({{"Language", {{"value", "Arabic"}}}}));
    // An event logged without parameters still carries an empty "params" object.
    EXPECT_EQ(batch["events"], json::parse(R"([
        {"name": "VXHEvents_CreatedProfile", "params": {}},
        {"name": "VXHEvents_KilledInGame", "params": {"Enemy": "Tank", "Wave": 3}},
        {"name": "In_App_Purchase", "params": {"Price": 0.99}}])"));
}

TEST_F(TelemetryTest, AFullBatchGoesByItselfAndAFailedOneIsSentLater) {
    // The device reaches the backend over a network that is lost for a while.
    auto network = std::make_unique<LoopbackRelay>(Server().Port(), std::chrono::milliseconds(0));
    // The port is kept so that a second relay can later open at the very address this device was
    // given.
    const int port = network->Port();
    std::unique_ptr<CloudServices> device = DeviceAt("a", network->Origin());
    // Nothing calls Flush here: the 25th event fills the batch and sends it.
    for (int i = 0; i < 25; ++i) {
        device->Events().LogEvent("Event" + std::to_string(i));
    }
    // There is no future to wait on for a batch that goes by itself, so the server is polled until
    // it shows up.
    ASSERT_TRUE(
        WaitUntil([&] { return Server().Received(backend::Telemetry::Kind::Analytics).size() == 1; }));
    EXPECT_EQ(Server().Received(backend::Telemetry::Kind::Analytics)[0]["events"].size(), 25u);

    CrashReporter& crashes = device->Crashes();
    crashes.SetUserId("uid-1");
    crashes.SetCustomKey("Scene", "GameScene");
    crashes.Log("wave 3 started");
    crashes.RecordReport("NullReference in Boss", "Boss.cpp:10");
    // Destroying the relay cuts the device off while one report is still queued, so the next flush
    // must fault and keep that report.
    network.reset();
    EXPECT_TRUE(Await(crashes.Flush()).IsFaulted());
    // Turning collection off drops the report made after it, but the one queued before still goes
    // out with the next flush.
    crashes.SetCollectionEnabled(false);
    crashes.RecordReport("not collected");
    network = std::make_unique<LoopbackRelay>(Server().Port(), std::chrono::milliseconds(0), port);
    ASSERT_TRUE(Await(crashes.Flush()).IsCompleted());

    const std::vector<json> reports = Server().Received(backend::Telemetry::Kind::Crash);
    // Exactly one upload got through: the faulted flush delivered nothing, and the retry neither
    // lost nor doubled the report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["user_id"], "uid-1");
    EXPECT_EQ(reports[0]["custom_keys"], json({{"Scene", "GameScene"}}));
    EXPECT_EQ(reports[0]["logs"], json::array({"wave 3 started"}));
    ASSERT_EQ(reports[0]["reports"].size(), 1u);
    EXPECT_EQ(reports[0]["reports"][0]["message"], "NullReference in Boss");
    EXPECT_EQ(reports[0]["reports"][0]["stack"], "Boss.cpp:10");
    EXPECT_EQ(reports[0]["reports"][0]["time"], clock_->load());  // the device's clock
}

TEST_F(TelemetryTest, TextThatIsNotUtf8IsSentWithReplacementCharacters) {
    std::unique_ptr<CloudServices> device = Device("a");
    // 0xC3 opens a two-byte UTF-8 sequence that is not completed here, and 0xFF occurs nowhere in
    // UTF-8. Each becomes one U+FFFD, and the text before it stays.
    device->Events().LogEvent("VXHEvents_Named", {{"Name", std::string("Zo\xc3")}});
    device->Crashes().Log("cut \xff");
    device->Crashes().RecordReport("boom");
    ASSERT_TRUE(Await(device->Events().Flush()).IsCompleted());
    ASSERT_TRUE(Await(device->Crashes().Flush()).IsCompleted());
    EXPECT_EQ(Server().Received(backend::Telemetry::Kind::Analytics).at(0)["events"][0]["params"]["Name"],
              "Zo\uFFFD");
    EXPECT_EQ(Server().Received(backend::Telemetry::Kind::Crash).at(0)["logs"][0], "cut \uFFFD");
}

}  // namespace
}  // namespace platform
