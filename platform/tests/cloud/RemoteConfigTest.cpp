// Remote configuration against the real backend, up and down.

#include <fstream>

#include "CloudFixture.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

const std::map<std::string, nlohmann::json> kDefaults = {{"LocalizedCurrency", "false"},
                                                         {"ControlScheme", "0"},
                                                         {"ShowAds", "false"},
                                                         {"ThresholdBeforeAdIsShown", 1}};

class RemoteConfigTest : public CloudFixture {};

TEST_F(RemoteConfigTest, DefaultsServeWhileTheBackendIsDown) {
    std::unique_ptr<CloudServices> device = Device("a");
    RemoteConfig& config = device->Config();
    ASSERT_TRUE(Await(config.SetDefaults(kDefaults)).IsCompleted());
    EXPECT_EQ(config.Info().lastStatus, FetchStatus::NoFetchYet);
    const Task<void> fetch = Await(config.Fetch(0ms));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(config.Info().lastStatus, FetchStatus::Failure);
    EXPECT_EQ(config.Info().failure, FetchFailure::Error);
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
        std::unique_ptr<CloudServices> device = Device("a");
        RemoteConfig& config = device->Config();
        config.SetDefaults(kDefaults);
        ASSERT_TRUE(Await(config.Fetch(0ms)).IsCompleted());
        EXPECT_EQ(config.Info().lastStatus, FetchStatus::Success);
        EXPECT_EQ(config.GetValue("ShowAds").Source(), ConfigSource::Default);  // not active yet
        EXPECT_TRUE(Await(config.Activate()).Result());
        EXPECT_FALSE(Await(config.Activate()).Result());
        EXPECT_TRUE(config.GetValue("ShowAds").BooleanValue());
        EXPECT_EQ(config.GetValue("ShowAds").Source(), ConfigSource::Remote);
        EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 3);
        EXPECT_EQ(config.GetValue("TutorialType").LongValue(), 1);
        EXPECT_EQ(config.GetValue("LocalizedCurrency").Source(), ConfigSource::Default);
    }
    StopBackend();
    AdvanceSeconds(3600);

    // Offline an hour later: the kept values serve, and a fetch within the cache age needs no server.
    std::unique_ptr<CloudServices> restarted = Device("a");
    RemoteConfig& config = restarted->Config();
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 3);
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").Source(), ConfigSource::Remote);
    EXPECT_TRUE(Await(config.Fetch(5h)).IsCompleted());
    EXPECT_TRUE(Await(config.Fetch(30min)).IsFaulted());
    EXPECT_EQ(config.GetValue("ShowAds").StringValue(), "TRUE");
}

TEST_F(RemoteConfigTest, ACacheFileWithAFieldOfTheWrongTypeKeepsItsValues) {
    const std::filesystem::path folder = folder_ / "devices" / "a";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "remote_config.json")
        << R"({"fetched": {"ShowAds": "TRUE"}, "active": {"ShowAds": "TRUE"}, "fetchedIsNew": "yes",
               "fetchTimeMs": 1})";
    std::unique_ptr<CloudServices> device = Device("a");
    EXPECT_TRUE(device->Config().GetValue("ShowAds").BooleanValue());
    EXPECT_EQ(device->Config().GetValue("ShowAds").Source(), ConfigSource::Remote);
}

TEST(ConfigValueTest, TextsConvertAsTheGameReadsThem) {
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
