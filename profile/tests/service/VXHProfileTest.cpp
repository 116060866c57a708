// The profile service against the real local backend and its clients.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/BwDebugLogger.h"
#include "common/RecordJson.h"
#include "engine/core/Time.h"
#include "interfaces/profile/IGameStatics.h"
#include "online/messaging/CloudMessaging.h"
#include "platform/prefs/Preferences.h"
#include "profile/records/PlayerPreferences.h"
#include "profile/tests/ProfileFixture.h"

namespace VXH::testing {
namespace {

using Brackwyn::Common::RecordJson;
using Brackwyn::OnlineManager::FirebaseDatabaseClient;

// Exercises loading, creating, updating and signing out of a player profile against a local
// backend. A test seeds a stored record, calls Load and compares three places: the counters fed by
// the service's events, the local player in memory and the record read back from the backend. The
// transaction queue takes part as well, since a load first has to send it, clear it or set it
// aside. Writes made without a callback land some frames later, so tests run frames before they
// read the store.
class VXHProfileTest : public ProfileTest {
protected:
    VXHProfileTest() {
        VXHProfile::PlayerProfileLoaded.Add(std::function<void()>([this] { ++loaded_; }));
        VXHProfile::PlayerProfileNewlyCreated.Add(std::function<void()>([this] { ++created_; }));
        VXHProfile::ProfileDataFailedToLoad.Add(std::function<void()>([this] { ++dataFailed_; }));
    }

    // Stored records are put in place by the backend itself: a client may not write its economy.
    static void Seed(const std::string& path, const std::string& json) {
        online::testing::FirebaseManager::Instance()->LocalBackend()->Seed(path, nlohmann::json::parse(json));
    }
    static std::string Record() { return VXHProfile::LocalPlayerDataPath(); }
    // A stored user record of this player with these stats; the player info and mini profile as asked.
    void StoreRecord(const std::string& stats, bool withInfo, std::optional<std::string> userId) {
        // The record is joined as text, so `stats` must itself be a valid JSON object. With
        // {"Gold":78}, player info and no user id the result is
        // {"ProfileStats":{"Gold":78},"PlayerInfo":{"PlayerName":"Stored"}}. No user id leaves
        // ProfileData out altogether, while an empty one writes a mini profile with an empty
        // UserId; the load test needs both forms.
        std::string record = R"({"ProfileStats":)" + stats;
        if (withInfo) {
            record += R"(,"PlayerInfo":{"PlayerName":"Stored"})";
        }
        if (userId) {
            record +=
                R"(,"ProfileData":{"MiniProfile":{"UserId":")" + *userId + R"(","DisplayName":"Stored"}})";
        }
        Seed(Record(), record + "}");
    }
    // Loads and runs until the load has ended.
    void Load() {
        VXHProfile::LoadUserProfile();
        // The ASSERT leaves only this helper, not the calling test, so after a timeout the caller
        // goes on and its own checks fail too. The few frames afterwards give work that follows
        // the end of the load time to run.
        ASSERT_TRUE(RunFramesUntil([] { return !VXHProfile::Instance().IsLoadingProfile(); }, 4000));
        RunFrames(5);
    }

    int loaded_ = 0;
    int created_ = 0;
    int dataFailed_ = 0;
};

// Each row gives a stored record and what the load must make of it: install it, create a new
// player or refuse it. A record without stats counts as a new player, one without player info is
// completed, and one without a usable mini profile is refused and left as it was. The last two
// rows fix the limit for a waiting queue: at tutorial stage 2 it is dropped, at stage 3 it is sent
// before the install.
TEST_F(VXHProfileTest, TheLoadInstallsCreatesOrRefusesByWhatTheRecordHolds) {
    StartOnline();
    Register("SaveTransactions", 200);
    const std::string uid = Uid();
    struct Case {
        const char* what;
        std::optional<std::string> stats;  // none: no record at all
        bool withInfo;
        std::optional<std::string> userId;
        bool queued;
        int loaded, created, dataFailed;
        int sends;
        int gold;  // of LocalPlayer afterwards; 0: LocalPlayer unchanged
    };
    const Case cases[] = {
        {"no stats: a new player, the queue cleared", std::nullopt, false, std::nullopt, true, 0, 1, 0, 0,
         500},
        {"no player info: only it written, the stats kept", R"({"Gold":77,"ActiveTutorialStage":5})", false,
         uid, false, 1, 0, 0, 0, 77},
        {"no mini profile", R"({"Gold":78})", true, std::nullopt, false, 0, 0, 1, 0, 0},
        {"a mini profile without a user id", R"({"Gold":79})", true, "", false, 0, 0, 1, 0, 0},
        {"a queue at tutorial stage 2: cleared", R"({"Gold":80,"ActiveTutorialStage":2})", true, uid, true, 1,
         0, 0, 0, 80},
        {"a queue at tutorial stage 3: sent first", R"({"Gold":81,"ActiveTutorialStage":3})", true, uid, true,
         1, 0, 0, 1, 81},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        loaded_ = created_ = dataFailed_ = 0;
        // Calls accumulate over the whole test, so each row counts only those added since this
        // point.
        const std::size_t sendsBefore = Calls("SaveTransactions").size();
        // Writing null removes the record the previous row left. Without it the first row's case,
        // no record at all, would depend on its place in the table.
        Seed(Record(), "null");
        if (entry.stats) {
            StoreRecord(*entry.stats, entry.withInfo, entry.userId);
        }
        if (entry.queued) {
            TransactionManager::Instance().SetStage({"Stage1"});
        }
        CollectiveProfile before;
        // No row expects a Gold of -1, so finding it after the load proves that the local player
        // was not replaced.
        before.ProfileStats.Gold = -1;
        VXHProfile::SetLocalPlayer(before);

        Load();
        EXPECT_EQ(loaded_, entry.loaded);
        EXPECT_EQ(created_, entry.created);
        EXPECT_EQ(dataFailed_, entry.dataFailed);
        EXPECT_EQ(Calls("SaveTransactions").size() - sendsBefore, static_cast<std::size_t>(entry.sends));
        // The queue must end up empty in each row, whether it was sent, cleared or never filled;
        // `sends` tells the first two apart.
        EXPECT_TRUE(TransactionManager::Instance().Transactions.empty());
        EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, entry.gold == 0 ? -1 : entry.gold);
        const std::string stored = Stored(Record());
        const CollectiveProfile kept = RecordJson::Read<CollectiveProfile>(stored).value.value();
        // A refused load must not change the store, so the expected gold then comes from the
        // seeded text, 78 or 79. Both refused rows have stats, which is what makes the dereference
        // valid; a new row with gold 0 needs them too.
        EXPECT_EQ(kept.ProfileStats.Gold,
                  entry.gold == 0 ? RecordJson::Read<ProfileStats>(*entry.stats).value->Gold : entry.gold);
        // Only an installed or created profile has had its login refresh, which fills in the
        // device list; a refused record may lack both of these fields.
        if (entry.gold != 0) {
            EXPECT_EQ(kept.ProfileData.MiniProfile.UserId, uid);
            EXPECT_FALSE(kept.PlayerInfo.PlayerDevices.Devices.empty());
        }
    }
}

TEST_F(VXHProfileTest, ANewPlayersRecordNamesAGuestAndKeepsNoPictureForOne) {
    StartOnline();
    // Fixes the random part of the guest name. The number is padded to six digits, so 4217 gives
    // Guest004217, and the same name must reach the mini profile, the player info and the
    // signed-in account.
    VXHProfile::GuestNumberDraw = [] { return 4217; };
    Load();
    ASSERT_EQ(created_, 1);
    const CollectiveProfile stored = RecordJson::Read<CollectiveProfile>(Stored(Record())).value.value();
    EXPECT_EQ(stored.ProfileData.MiniProfile.DisplayName, "Guest004217");
    EXPECT_EQ(stored.PlayerInfo.PlayerName, "Guest004217");
    EXPECT_EQ(stored.ProfileData.MiniProfile.UserId, Uid());
    EXPECT_EQ(stored.PlayerInfo.GameVersion, IGameStatics::CurrentVersion());
    EXPECT_EQ(stored.PlayerInfo.CurrentScheme,
              Brackwyn::SocialNetwork::ControlScheme::ManualDrivingAutoShooting);
    EXPECT_EQ(stored.ProfileStats.SelectedStageID, "Stage1");
    EXPECT_EQ(stored.PlayerInfo.PlayerDevices.Devices.at(0).DeviceId,
              online::testing::FirebaseManager::Instance()->FirebaseAppDI()->InstallationId());
    EXPECT_EQ(Brackwyn::Authentication::FirebaseAuthClient::Instance().CurrentUser()->DisplayName(),
              "Guest004217");
    EXPECT_EQ(platform::Preferences::Device().GetString("Last-UID"), "Past-" + Uid());

    // The server reads the account's creation as finished once this mark stands beside the stats.
    bool completed = false;
    VXHProfile::UpdateNewlyCreatedProfile([&completed] { completed = true; }, nullptr);
    ASSERT_TRUE(RunFramesUntil([&completed] { return completed; }));
    // The completion callback alone is not taken as proof that the mark is stored, so the store is
    // polled for it separately, within a limit.
    EXPECT_TRUE(RunFramesUntil(
        [this] {
            return Stored(VXHProfile::LocalPlayerProfileStatsPath() + "/FinishedCreatingAccount") == "true";
        },
        50));

    // These cover the ways a picture address is treated. The first gets a width and height of 960
    // added, the second has no picture and takes over the first one's, the third has its size part
    // changed from s96 to s520, and the last is kept as it is.
    const std::vector<platform::UserProvider> providers = {
        {"facebook.com", "f1", "Ana", "ana@example.com", "https://graph.example/ana"},
        {"password", "ana@example.com", "Ana", "ana@example.com", ""},
        {"google.com", "g1", "Ana", "ana@example.com", "https://photos.example/ana/s96-c/photo.jpg"},
        {"playgames.google.com", "p1", "Ana", "", "https://other.example/ana.png"},
    };
    const std::vector<std::string> pictures = {
        "https://graph.example/ana?width=960&height=960", "https://graph.example/ana?width=960&height=960",
        "https://photos.example/ana/s520-c/photo.jpg", "https://other.example/ana.png"};
    const std::vector<Brackwyn::SocialNetwork::EmailInfo> entries =
        VXHProfile::EmailEntries(providers, false);
    // The loop indexes `pictures` and `providers` by entry, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(entries.size(), providers.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].ProfileImgUrl, pictures[i]) << i;
        EXPECT_EQ(entries[i].ProviderUserId, providers[i].uid);
    }
    // With true as the second argument the same providers give entries without any picture,
    // including those that bring an address of their own.
    for (const Brackwyn::SocialNetwork::EmailInfo& entry : VXHProfile::EmailEntries(providers, true)) {
        EXPECT_EQ(entry.ProfileImgUrl, "");
    }
}

TEST_F(VXHProfileTest, ALoadAskedForDuringOneIsIgnored) {
    StartOnline();
    StoreRecord(R"({"Gold":90})", true, Uid());
    VXHProfile::LoadUserProfile();
    // Load below makes a third request while the first is still running. One loaded event for the
    // three shows that the later ones were dropped rather than queued.
    VXHProfile::LoadUserProfile();
    Load();
    EXPECT_EQ(loaded_, 1);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 90);

    // Each install waits for the push id, but only one wait runs.
    Brackwyn::OnlineManager::CloudMessaging::OneSignalId.clear();
    Load();
    EXPECT_EQ(loaded_, 2);
    const std::vector<std::string> info = Lines(engine::LogLevel::Info);
    // Two loads have ended by now with no push id to store, yet the line that marks the start of
    // the wait may appear only once.
    EXPECT_EQ(std::count(info.begin(), info.end(), "[VXHProfile]::SaveMessagingTokens()."), 1);
    // The wait that is still running must pick up the id and write it. The store returns JSON
    // text, hence the quotes in the expected value.
    Brackwyn::OnlineManager::CloudMessaging::OneSignalId = "push-1";
    RunFrames(60);
    EXPECT_EQ(Stored(Record() + "/PlayerInfo/OneSignalId"), "\"push-1\"");
    // The id is static, so it is emptied again for the tests that follow.
    Brackwyn::OnlineManager::CloudMessaging::OneSignalId.clear();
}

TEST_F(VXHProfileTest, TheMiniProfileSetsTheLoggingSwitch) {
    StartOnline();
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        Seed(
            Record(),
            R"({"ProfileStats":{"Gold":1},"PlayerInfo":{"PlayerName":"Stored"},"ProfileData":{"MiniProfile":{)"
            R"("UserId":")" +
                Uid() + R"(","EnableDebugLogging":)" + (enabled ? "true" : "false") + "}}}");
        // The switch is set to the opposite of the stored value first, so the check passes only if
        // the load really changes it, in both directions.
        Brackwyn::Common::BwDebugLogger::ForceOn = !enabled;
        Load();
        EXPECT_EQ(Brackwyn::Common::BwDebugLogger::ForceOn, enabled);
    }
}

TEST_F(VXHProfileTest, NamesFlagsAndTheTutorialAreWrittenWhereTheRecordKeepsThem) {
    StartOnline();
    StoreRecord(R"({"ActiveTutorialStage":3,"Gold":100})", true, Uid());
    Load();
    VXHProfile::SetNewName("Ana");
    // The first naming records the AssignedName flag, and this second one has no effect: Ana stays
    // in all three places checked below.
    VXHProfile::SetNewName("Bob");
    VXHProfile::RecordFlag(ProfileStats::Flags::EnteredFirstRun);
    VXHProfile::RecordFlag(ProfileStats::Flags::FinishedFirstRun);
    // A repeated flag is not added again, so the list keeps three entries in the order in which
    // they were first recorded, and FinishedFirstRun lies under index 2.
    VXHProfile::RecordFlag(ProfileStats::Flags::EnteredFirstRun);
    // The argument is a step, not a target: 3 plus 1 is stored as 4. The local player stays at 3
    // here, so code that reads the stage right after this call still sees the old one.
    VXHProfile::Instance().UpdateTutorialProgress(1);
    RunFrames(60);

    const CollectiveProfile stored = RecordJson::Read<CollectiveProfile>(Stored(Record())).value.value();
    EXPECT_EQ(stored.PlayerInfo.PlayerName, "Ana");
    EXPECT_EQ(stored.ProfileData.MiniProfile.DisplayName, "Ana");
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileData.MiniProfile.DisplayName, "Ana");
    EXPECT_EQ(stored.ProfileStats.ProfileFlags,
              (std::vector<std::string>{"AssignedName", "EnteredFirstRun", "FinishedFirstRun"}));
    EXPECT_EQ(Stored(VXHProfile::LocalPlayerProfileStatsPath() + "/ProfileFlags/2"), "\"FinishedFirstRun\"");
    EXPECT_EQ(stored.ProfileStats.ActiveTutorialStage, 4);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.ActiveTutorialStage, 3);

    // The price may equal the balance but not exceed it: with 100 gold, 101 is refused and takes
    // nothing, while 100 is accepted and leaves 0.
    EXPECT_FALSE(PlayerPreferences::BuyWithGold(101));
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 100);
    EXPECT_TRUE(PlayerPreferences::BuyWithGold(100));
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 0);
}

TEST_F(VXHProfileTest, TheWatchedStatsReplaceTheLocalOnes) {
    StartOnline();
    StoreRecord(R"({"Gold":3})", true, Uid());
    Load();
    int updates = 0;
    VXHProfile::PlayerStatsUpdated.Add(std::function<void()>([&updates] { ++updates; }));
    VXHProfile::UpdatePlayerStats();
    // The watch reports the current stats once before any change. Waiting for that first report
    // keeps it apart from the one caused by the seed below, so the final count is exactly 2.
    ASSERT_TRUE(RunFramesUntil([&updates] { return updates == 1; }));
    Seed(VXHProfile::LocalPlayerProfileStatsPath() + "/Gold", "9");
    ASSERT_TRUE(RunFramesUntil([] { return VXHProfile::LocalPlayer()->ProfileStats.Gold == 9; }));
    EXPECT_EQ(updates, 2);
}

// Flags are stored under numeric keys, and with key 1 absent they arrive as an object instead of a
// plain list. The load must take the values in key order and close the gap, giving two
// neighbouring entries.
TEST_F(VXHProfileTest, AFlagListWithAGapStillLoads) {
    StartOnline();
    Seed(Record(),
         R"({"ProfileStats":{"ProfileFlags":{"0":"AssignedName","2":"EnteredPVP"}},"PlayerInfo":{},)"
         R"("ProfileData":{"MiniProfile":{"UserId":")" +
             Uid() + R"("}}})");
    Load();
    ASSERT_EQ(loaded_, 1);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.ProfileFlags,
              (std::vector<std::string>{"AssignedName", "EnteredPVP"}));
}

TEST_F(VXHProfileTest, ARefusedQueueIsSentAgainAtTheBackOffsPaceAndAnIncurableOneIsSetAside) {
    StartOnline();
    Register("SaveTransactions", 299);
    StoreRecord(R"({"Gold":5,"ActiveTutorialStage":3})", true, Uid());
    TransactionManager::Instance().SetStage({"Stage1"});
    // The Load helper is not used because it expects the load to end, and this one stays open as
    // long as the queue is refused.
    VXHProfile::LoadUserProfile();
    std::vector<double> sentAt;
    const double start = engine::Time::UnscaledTimeExact();
    while (engine::Time::UnscaledTimeExact() - start < 120.0) {
        RunFrames(1);
        // Time is sampled after every frame, so a send is stamped with the frame in which it was
        // first seen. That is why the checks below allow some lateness but no early send.
        if (Calls("SaveTransactions").size() > sentAt.size()) {
            sentAt.push_back(engine::Time::UnscaledTimeExact() - start);
        }
    }
    // Each pause follows the previous send's answer: 1, 2, 4, 8, 16, then 30 s.
    const std::vector<double> pauses = {1, 2, 4, 8, 16, 30, 30};
    // Eight sends fit into the 120 seconds: the seven pauses add up to 91, and one more pause of
    // 30 would reach 121.
    ASSERT_EQ(sentAt.size(), pauses.size() + 1);
    for (std::size_t i = 0; i < pauses.size(); ++i) {
        // Never sooner; later by no more than the frames a round trip takes.
        EXPECT_GE(sentAt[i + 1] - sentAt[i], pauses[i]) << i;
        EXPECT_LT(sentAt[i + 1] - sentAt[i], pauses[i] + 1.0) << i;
    }
    EXPECT_TRUE(VXHProfile::Instance().IsLoadingProfile());
    EXPECT_EQ(loaded_, 0);

    // With this answer the queue is not retried. It is moved to a preferences key and emptied, and
    // the held-up load then finishes with the stored gold. The next send can be up to 30 seconds
    // away, hence the generous limit.
    Register("SaveTransactions", 211);
    ASSERT_TRUE(RunFramesUntil([this] { return loaded_ == 1; }, 2000));
    EXPECT_TRUE(TransactionManager::Instance().Transactions.empty());
    EXPECT_TRUE(platform::Preferences::Device().HasKey(TransactionManager::kSetAsideKey));
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 5);
}

// The menus' selector, as far as the game raises its change.
class Selector : public ILanguageSelector {
public:
    using ILanguageSelector::ChangeLanguage;
};

TEST_F(VXHProfileTest, ALanguageChangeIsStoredAndASignOutLeavesANewPlayersStats) {
    StartOnline();
    StoreRecord(R"({"Gold":3})", true, Uid());
    Load();
    Selector::ChangeLanguage(Language::Arabic);
    RunFrames(60);
    EXPECT_EQ(Stored(VXHProfile::LocalPlayerMiniProfilePath() + "/SelectedLanguage"), "1");
    // The language is changed through a static call and so outlives this test; it is put back for
    // the others.
    Selector::ChangeLanguage(Language::English);

    SignOut();
    RunFrames(2);
    // Signing out replaces the local player with a new one: the 500 gold a new player starts with
    // instead of the stored 3, and no user id.
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.Gold, 500);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileData.MiniProfile.UserId, "");
}

TEST_F(VXHProfileTest, TheLoginRefreshKeepsOneEntryADeviceAndAChosenScheme) {
    StartOnline(false);
    using Brackwyn::SocialNetwork::ControlScheme;
    using Brackwyn::SocialNetwork::TutorialType;
    Brackwyn::SocialNetwork::PlayerInfo info;
    // The closing brace in the search text also pins these two fields as the last ones written,
    // scheme before tutorial type.
    EXPECT_NE(RecordJson::Write(info).value->find(R"("CurrentScheme":3,"TutorialType":2})"),
              std::string::npos);
    info.UpdateData();
    EXPECT_EQ(info.CurrentScheme, ControlScheme::ManualDrivingAutoShooting);
    EXPECT_EQ(info.TutorialType, TutorialType::LongTutorial);
    info.CurrentScheme = ControlScheme::AutoDrivingAutoShooting;
    info.TutorialType = TutorialType::ShortTutorial;
    const Brackwyn::JDateTime first = info.PlayerDevices.Devices.at(0).LastLogin;
    // A marker value: if the second refresh rebuilt the device entry instead of updating its login
    // time, this text would be lost.
    info.PlayerDevices.Devices[0].OsVersion = "older";
    bool updated = false;
    info.UpdateData([&updated] { updated = true; });
    // No frames are run between the call and this check, so the callback has to be called before
    // UpdateData returns.
    EXPECT_TRUE(updated);
    EXPECT_EQ(info.CurrentScheme, ControlScheme::AutoDrivingAutoShooting);
    // The two settings differ on a refresh: the chosen scheme is kept, but ShortTutorial goes back
    // to LongTutorial.
    EXPECT_EQ(info.TutorialType, TutorialType::LongTutorial);
    ASSERT_EQ(info.PlayerDevices.Devices.size(), 1u);
    // Equality is allowed because the clock may not have moved between the two refreshes.
    EXPECT_GE(info.PlayerDevices.Devices[0].LastLogin, first);
    EXPECT_EQ(info.PlayerDevices.Devices[0].OsVersion, "older");
    EXPECT_EQ(info.PlayerDevices.Devices[0].DeviceName, "");
}

}  // namespace
}  // namespace VXH::testing
