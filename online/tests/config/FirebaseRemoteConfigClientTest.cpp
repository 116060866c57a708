/*
 * Checks how remote config starts up: it fetches, activates and fills the typed values, then
 * reports itself initialised whether or not the fetch worked. Each test starts the online layer,
 * runs frames until the static Initialized flag is set, and then looks at the log, at where a
 * value came from, or at the typed values. Tests of the failing path swap the service settings
 * before the start, since the start is what triggers the fetch.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "common/RecordJson.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/config/IDFAPopUp.h"
#include "online/tests/OnlineFixture.h"
#include "platform/cloud/ServiceSettings.h"
#include "testkit/PackLoading.h"

namespace online::testing {
namespace {

using Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using Brackwyn::OnlineManager::IDFAPopUp;

class FirebaseRemoteConfigClientTest : public OnlineTest {
protected:
    // Service settings whose remote-config host is a port nothing listens on.
    void UseUnreachableRemoteConfig() {
        // One host is changed in a copy of the regular settings, so the other services keep theirs
        // and the source file stays as it is. Call this before StartOnline.
        std::ifstream in(platform::ServiceSettings::DefaultFile(testkit::SourcePath("content")));
        nlohmann::json settings = nlohmann::json::parse(in);
        settings["hosts"]["remoteConfig"] = "http://127.0.0.1:1/remoteconfig";
        const std::filesystem::path file = folder_ / "services.json";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(file) << settings.dump();
        FirebaseManager::Startup().servicesFile = file;
    }

    // Counting, rather than searching, lets a test show that a line was written exactly once.
    int LinesContaining(engine::LogLevel level, std::string_view text) const {
        const std::vector<std::string> lines = Lines(level);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
};

TEST_F(FirebaseRemoteConfigClientTest, TheStartFetchesActivatesAndThenReportsInitialised) {
    StartOnline(false);
    // The fetch needs frames to finish, so the flag is still down right after the start.
    EXPECT_FALSE(FirebaseRemoteConfigClient::Initialized);
    ASSERT_TRUE(RunFramesUntil([] { return FirebaseRemoteConfigClient::Initialized; }));
    EXPECT_EQ(LinesContaining(engine::LogLevel::Info,
                              "[FirebaseRemoteConfigClient]::FetchAsync : Request succeeded."),
              1);
    platform::RemoteConfig& config = *FirebaseRemoteConfigClient::DI();
    // A remote source shows that the fetched values were activated too; a fetch alone would not
    // change what GetValue returns.
    EXPECT_EQ(config.GetValue("TutorialType").Source(), platform::ConfigSource::Remote);

    // Once a launch: a second start reads nothing again.
    FirebaseRemoteConfigClient::Initialize();
    RunFrames(10);
    // The log was not cleared, so the count covers both calls. The one match is the line of the
    // first fetch.
    EXPECT_EQ(LinesContaining(engine::LogLevel::Info, "FetchAsync"), 1);
}

TEST_F(FirebaseRemoteConfigClientTest, AFailedFetchLeavesTheDefaultsAndStillReportsInitialised) {
    UseUnreachableRemoteConfig();
    StartOnline(false);
    ASSERT_TRUE(RunFramesUntil([] { return FirebaseRemoteConfigClient::Initialized; }));
    EXPECT_EQ(LinesContaining(engine::LogLevel::Error,
                              "[FirebaseRemoteConfigClient]::Couldn't fetch remote config. Error="),
              1);
    EXPECT_EQ(LinesContaining(engine::LogLevel::Error,
                              "[FirebaseRemoteConfigClient]::FetchAsync : Request faulted. Reason = Error, "
                              "ThrottledEndTime = 0."),
              1);

    platform::RemoteConfig& config = *FirebaseRemoteConfigClient::DI();
    EXPECT_EQ(config.GetValue("ThresholdBeforeAdIsShown").LongValue(), 1);
    // Default means the value comes from the defaults set in the app; Static means there is
    // neither a remote value nor a default, as for "TutorialType".
    EXPECT_EQ(config.GetValue("ShowAds").Source(), platform::ConfigSource::Default);
    EXPECT_FALSE(config.GetValue("ShowAds").BooleanValue());
    EXPECT_EQ(config.GetValue("TutorialType").Source(), platform::ConfigSource::Static);
    // The prompt's default is the record's JSON, the same text the backend serves.
    std::ifstream served(testkit::SourcePath("content") / "backend" / "remote_config.json");
    // The entry is JSON kept inside a JSON string, so it is taken out as text and compared
    // character by character.
    EXPECT_EQ(config.GetValue("IDFAPopUp").StringValue(),
              nlohmann::json::parse(served)["entries"]["IDFAPopUp"].get<std::string>());
    EXPECT_EQ(Brackwyn::Common::RecordJson::Read<IDFAPopUp>(config.GetValue("IDFAPopUp").StringValue())
                  .value->Message.at(0),
              "This lets us show you personalized ads, which keeps Vexhaul! free.");
}

TEST_F(FirebaseRemoteConfigClientTest, ValuesThatDoNotConvertFallBackAndTheStartStillEnds) {
    UseUnreachableRemoteConfig();
    StartOnline(false);
    ASSERT_TRUE(RunFramesUntil([] { return FirebaseRemoteConfigClient::Initialized; }))
        << "\"TutorialType\" has no default, and the start ends all the same";
    const FirebaseRemoteConfigClient::Values& values = FirebaseRemoteConfigClient::RemoteConfigValues;
    // The static value of "TutorialType" is an empty text, which does not convert, so the field
    // keeps LongTutorial and one error is logged.
    EXPECT_EQ(values.TutorialType, Brackwyn::SocialNetwork::TutorialType::LongTutorial);
    EXPECT_EQ(values.ControlScheme, Brackwyn::SocialNetwork::ControlScheme::ManualDrivingAutoShooting);
    EXPECT_EQ(values.ThresholdBeforeAdIsShown, 1);
    EXPECT_FALSE(values.CanShowAds);
    ASSERT_TRUE(values.IDFA.has_value());
    EXPECT_EQ(values.IDFA->AcceptButton.at(0), "Allow");
    EXPECT_EQ(LinesContaining(engine::LogLevel::Error, "The value \"\" of \"TutorialType\" does not convert"),
              1);

    struct Case {
        std::map<std::string, nlohmann::json> texts;
        bool ads;
        int threshold;
        Brackwyn::SocialNetwork::TutorialType tutorial;
    };
    // The first row shows that spaces around a truth value and its case do not matter. In the
    // second row no text converts: "2.5" gives 1, the field's own default, and not a 2 cut from
    // it.
    for (const Case& c : {
             Case{{{"ShowAds", " TRUE "}, {"ThresholdBeforeAdIsShown", "3"}, {"TutorialType", "1"}},
                  true,
                  3,
                  Brackwyn::SocialNetwork::TutorialType::ShortTutorial},
             Case{{{"ShowAds", "yes"}, {"ThresholdBeforeAdIsShown", "2.5"}, {"TutorialType", "two"}},
                  false,
                  1,
                  Brackwyn::SocialNetwork::TutorialType::LongTutorial},
         }) {
        platform::RemoteConfig& config = *FirebaseRemoteConfigClient::DI();
        // New defaults take effect here because the fetch failed; an activated remote value would
        // win over them. They are set through a task, so Fill has to wait until it is done.
        const platform::Task<void> set = config.SetDefaults(c.texts);
        ASSERT_TRUE(RunFramesUntil([set] { return set.IsDone(); }));
        // A fresh object for each row, so a fallback shows the field's initial value and not what
        // the row before left.
        FirebaseRemoteConfigClient::Values filled;
        filled.Fill(config);
        EXPECT_EQ(filled.CanShowAds, c.ads) << c.texts.at("ShowAds");
        EXPECT_EQ(filled.ThresholdBeforeAdIsShown, c.threshold) << c.texts.at("ThresholdBeforeAdIsShown");
        EXPECT_EQ(filled.TutorialType, c.tutorial) << c.texts.at("TutorialType");
    }
}

}  // namespace
}  // namespace online::testing
