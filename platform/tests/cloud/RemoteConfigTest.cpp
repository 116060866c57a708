// Remote configuration against the real backend, up and down, and against a service that throttles.

#include <httplib.h>

#include <fstream>
#include <thread>

#include "CloudFixture.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// "TutorialType" has no entry here, so it shows what a key without a default gives.
// "ThresholdBeforeAdIsShown" is 1 here and 3 on the backend, which tells the two sources apart.
const std::map<std::string, nlohmann::json> kDefaults = {{"LocalizedCurrency", "false"},
                                                         {"ControlScheme", "0"},
                                                         {"ShowAds", "false"},
                                                         {"ThresholdBeforeAdIsShown", 1}};

class RemoteConfigTest : public CloudFixture {};

// No backend is started, so the fetch fails and the values can come only from the defaults or, for
// a key without one, from the static fallback.
TEST_F(RemoteConfigTest, DefaultsServeWhileTheBackendIsDown) {
    std::unique_ptr<CloudServices> device = Device("a");
    RemoteConfig& config = device->Config();
    ASSERT_TRUE(Await(config.SetDefaults(kDefaults)).IsCompleted());
    EXPECT_EQ(config.Info().lastStatus, FetchStatus::NoFetchYet);
    // A cache age of zero accepts no kept values, so the fetch has to ask the service.
    const Task<void> fetch = Await(config.Fetch(0ms));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(config.Info().lastStatus, FetchStatus::Failure);
    EXPECT_EQ(config.Info().failure, FetchFailure::Error);
    // Activate tells whether it put newly fetched values in force; after a failed fetch there are
    // none.
    EXPECT_FALSE(Await(config.Activate()).Result());

    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 1);
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").Source(), ConfigSource::Default);
    EXPECT_FALSE(config.GetValue("ShowAds").BooleanValue());
    EXPECT_EQ(config.GetValue("TutorialType").Source(), ConfigSource::Static);
    EXPECT_EQ(config.GetValue("TutorialType").StringValue(), "");
}

TEST_F(RemoteConfigTest, FetchedValuesServeOnceActivatedAndAreKeptForTheNextStart) {
    StartBackend();
    {
        // The inner scope ends the first device, so the one made later under the same name has
        // only the data folder to take its values from.
        std::unique_ptr<CloudServices> device = Device("a");
        RemoteConfig& config = device->Config();
        config.SetDefaults(kDefaults);
        ASSERT_TRUE(Await(config.Fetch(0ms)).IsCompleted());
        EXPECT_EQ(config.Info().lastStatus, FetchStatus::Success);
        EXPECT_EQ(config.GetValue("ShowAds").Source(), ConfigSource::Default);  // not active yet
        // The first call puts the fetched values in force; the second finds nothing new and gives
        // false.
        EXPECT_TRUE(Await(config.Activate()).Result());
        EXPECT_FALSE(Await(config.Activate()).Result());
        EXPECT_TRUE(config.GetValue("ShowAds").BooleanValue());
        EXPECT_EQ(config.GetValue("ShowAds").Source(), ConfigSource::Remote);
        EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 3);
        EXPECT_EQ(config.GetValue("TutorialType").LongValue(), 1);
        // The fetched values do not cover this key, so its default still serves after activation.
        EXPECT_EQ(config.GetValue("LocalizedCurrency").Source(), ConfigSource::Default);
    }
    StopBackend();
    AdvanceSeconds(3600);

    // Offline an hour later: the kept values serve, and a fetch within the cache age needs no server.
    std::unique_ptr<CloudServices> restarted = Device("a");
    // No defaults are set on this device, so the 3 below can come only from the values kept on
    // disk.
    RemoteConfig& config = restarted->Config();
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 3);
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").Source(), ConfigSource::Remote);
    // The last fetch is 3600 seconds old. Five hours cover that and the fetch completes from what
    // is kept; thirty minutes do not, so the second one needs the stopped backend and fails.
    EXPECT_TRUE(Await(config.Fetch(5h)).IsCompleted());
    EXPECT_TRUE(Await(config.Fetch(30min)).IsFaulted());
    // The failed fetch leaves the active values in place, and the text keeps its capitals as
    // fetched.
    EXPECT_EQ(config.GetValue("ShowAds").StringValue(), "TRUE");
}

TEST_F(RemoteConfigTest, ACacheFileWithAFieldOfTheWrongTypeKeepsItsValues) {
    // This is the data folder of the device named "a", so the file has to be written before that
    // device is made.
    const std::filesystem::path folder = folder_ / "devices" / "a";
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the device reads it. "fetchedIsNew" holds a text here, and the values beside it must
    // survive that.
    std::ofstream(folder / "remote_config.json")
        << R"({"fetched": {"ShowAds": "TRUE"}, "active": {"ShowAds": "TRUE"}, "fetchedIsNew": "yes",
               "fetchTimeMs": 1})";
    std::unique_ptr<CloudServices> device = Device("a");
    EXPECT_TRUE(device->Config().GetValue("ShowAds").BooleanValue());
    EXPECT_EQ(device->Config().GetValue("ShowAds").Source(), ConfigSource::Remote);
}

// A remote-config service that answers every fetch with 429 and the "Retry-After" it is given.
class ThrottlingService {
public:
    explicit ThrottlingService(std::string retryAfter) {
        server_.Post(R"(/v1/projects/.*)",
                     [this, retryAfter](const httplib::Request&, httplib::Response& response) {
                         // Counted on a server thread and read by the test's thread, hence the
                         // atomic.
                         ++fetches_;
                         response.status = 429;
                         // An empty text sends no header at all, which stands for a service that
                         // names no pause.
                         if (!retryAfter.empty()) {
                             response.set_header("Retry-After", retryAfter);
                         }
                     });
        // Binding before the thread starts makes the port known by the time Host() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun to listen would leave it listening for good.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    ~ThrottlingService() {
        // Makes listen_after_bind return, without which the join would wait forever.
        server_.stop();
        thread_.join();
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Fetches() const { return fetches_; }

private:
    httplib::Server server_;
    std::atomic<int> fetches_ = 0;
    int port_ = 0;
    std::thread thread_;
};

// The header may give seconds or an HTTP date. With the clock at midnight, the date ten minutes
// later means 600 seconds; a missing or unreadable header means 60.
TEST_F(RemoteConfigTest, AThrottledServiceIsNotAskedAgainBeforeItsRetryAfterHasPassed) {
    const struct {
        const char* retryAfter;
        std::int64_t pauseSeconds;
    } cases[] = {{"120", 120}, {"", 60}, {"Thu, 01 Jan 2026 00:10:00 GMT", 600}, {"soon", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retryAfter);
        // Service, client and configuration are new in each case, so the fetch count starts at 0
        // and no pause carries over from the case before.
        ThrottlingService service(c.retryAfter);
        HttpClient http;
        RemoteConfigOptions options;
        options.host = service.Host();
        // Reads the fixture's clock, so AdvanceSeconds moves this configuration's time without any
        // real waiting.
        options.clock = [clock = clock_] { return clock->load(); };
        RemoteConfig config(http, options);
        *clock_ = 1767225600000;  // 2026-01-01 00:00:00 UTC

        ASSERT_TRUE(Await(config.Fetch(0ms)).IsFaulted());
        EXPECT_EQ(config.Info().failure, FetchFailure::Throttled);
        // The end is in milliseconds: a pause of 120 gives 1767225600000 + 120000 = 1767225720000.
        EXPECT_EQ(config.Info().throttledEndTimeMs, *clock_ + c.pauseSeconds * 1000);

        // One second before the end, 119 seconds into a pause of 120, the fetch still fails as
        // throttled, and the count of 1 shows that the service was not asked.
        AdvanceSeconds(c.pauseSeconds - 1);
        EXPECT_TRUE(Await(config.Fetch(0ms)).IsFaulted());
        EXPECT_EQ(config.Info().lastStatus, FetchStatus::Failure);
        EXPECT_EQ(config.Info().failure, FetchFailure::Throttled);
        EXPECT_EQ(service.Fetches(), 1);

        // The pause is over at its very end. The service answers 429 again, so the fetch fails as
        // before and only the count of 2 shows that it was sent.
        AdvanceSeconds(1);
        EXPECT_TRUE(Await(config.Fetch(0ms)).IsFaulted());
        EXPECT_EQ(service.Fetches(), 2);
    }
}

TEST(ConfigValueTest, TextsConvertAsTheGameReadsThem) {
    // Spaces around a text do not matter, and a text that is only partly a number counts as 0, so
    // "12abc" does not become 12. As flags, "1", "true" in any case shown and "yes" hold, but
    // other numbers do not: "7.0" and "-3" are false.
    const struct {
        const char* text;
        double number;
        std::int64_t whole;
        bool flag;
    } cases[] = {
        {"1", 1.0, 1, true},      {"7.0", 7.0, 7, false},   {" 2.5 ", 2.5, 2, false}, {"TRUE", 0.0, 0, true},
        {" true ", 0.0, 0, true}, {"false", 0.0, 0, false}, {"yes", 0.0, 0, true},    {"", 0.0, 0, false},
        {"-3", -3.0, -3, false},  {"12abc", 0.0, 0, false}, {"0", 0.0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ConfigValue value(c.text, ConfigSource::Remote);
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.number);
        EXPECT_EQ(value.LongValue(), c.whole);
        EXPECT_EQ(value.BooleanValue(), c.flag);
    }
}

}  // namespace
}  // namespace platform
