/*
 * Drives the ads manager against the device's ad network and checks what it asks for, what it
 * shows and what the caller hears. StartAds brings up the backend and then the manager, and waits
 * for the three preloads. A test next sets the network's answers, calls a show method and uses
 * Settle to step frames until the effect is there. Counts are compared with a value taken just
 * before the call, because the network's record of requests grows through the whole test. The
 * network and the remote values outlive a test, so the fixture resets them at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/OnlineManagerSettings.h"
#include "online/tests/OnlineFixture.h"
#include "platform/ads/AdNetwork.h"
#include "platform/social/SocialNetwork.h"
#include "testkit/StandInStageRecords.h"

namespace online::testing {
namespace {

using Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using Brackwyn::OnlineManager::OnlineManagerSettings;
using platform::AdAnswers;
using platform::AdFormat;
using platform::AdNetwork;
using platform::AdRequest;

constexpr AdRequest::Kind kLoad = AdRequest::Kind::Load;
constexpr AdRequest::Kind kShow = AdRequest::Kind::Show;

class MediationAdvertismentsTest : public OnlineTest {
protected:
    // Interstitials need the remote switch on, so it is the starting state; the test about the
    // switches turns it off itself.
    MediationAdvertismentsTest() {
        Network().Reset();
        FirebaseRemoteConfigClient::RemoteConfigValues.CanShowAds = true;
    }
    ~MediationAdvertismentsTest() override {
        Network().Reset();
        FirebaseRemoteConfigClient::RemoteConfigValues = {};
    }

    static AdNetwork& Network() { return AdNetwork::Device(); }
    // With `loads` false the format's requests fail and `show` never comes into play.
    static void Answer(AdFormat format, AdAnswers::Show show, bool loads = true) {
        Network().SetAnswers(format, {loads, 0.0, show});
    }
    // Counts requests sent, not ads received: a load that fails is counted too. Network().Reset()
    // starts the count again.
    int Loads(AdFormat format) const { return Network().CountOf(kLoad, format); }

    // The manager of the splash scene, started with the backend up; its preloads answered.
    MediationAdvertismentsBase& StartAds() {
        // The backend has to be up before the ads manager wakes. A preload that finds no
        // connection is put off for ten seconds, and the exact counts below would come late.
        StartOnline(false);
        MediationAdvertismentsBase& ads =
            engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
        EXPECT_TRUE(Settle([this] {
            return Loads(AdFormat::Interstitial) == 1 && Loads(AdFormat::Rewarded) == 1 &&
                   Loads(AdFormat::RewardedInterstitial) == 1;
        }));
        // The counts above rise when an ad is asked for, not when it arrives. Five more frames let
        // the answers reach the manager, so that availability can be checked right after StartAds.
        Settle([] { return false; }, 5);
        return ads;
    }

    // Frames, each after the network has given every answer due, until `done` holds.
    bool Settle(const std::function<bool()>& done, int maxFrames = 2000) {
        // The condition is evaluated after a frame, so the wait for the network falls between two
        // frames. What it hands to the main thread there is taken up by the next frame, which is
        // why callers often allow a few frames more.
        return RunFramesUntil(
            [&done] {
                Network().WaitUntilIdle();
                return done();
            },
            maxFrames);
    }

    // A rewarded callback that keeps each answer and whether it came on the main thread.
    IMediationAdvertismentsBase::IncentivizedCallback Keep() {
        // The flag can only go from true to false, so one answer on a wrong thread is still seen
        // after later correct ones. The callback holds `this` and must not outlive the fixture.
        return [this](bool status) {
            answers_.push_back(status);
            onMainThread_ = onMainThread_ && std::this_thread::get_id() == mainThread_;
        };
    }

    testkit::StandInStageRecords records_;
    std::vector<bool> answers_;
    bool onMainThread_ = true;
    // Taken while the fixture is built, on the thread that also runs the frames.
    const std::thread::id mainThread_ = std::this_thread::get_id();
};

TEST_F(MediationAdvertismentsTest, TheStartPreloadsEachKindForItsUnitWithTheBuildsTestDevices) {
    StartAds();
    const std::vector<AdRequest> requests = Network().Requests();
    // The vectors are compared in order, so this fixes the sequence of the preloads as well as the
    // unit of each.
    EXPECT_EQ(requests, (std::vector<AdRequest>{
                            {kLoad, AdFormat::Interstitial, "local-ads-interstitial"},
                            {kLoad, AdFormat::Rewarded, "local-ads-rewarded"},
                            {kLoad, AdFormat::RewardedInterstitial, "local-ads-rewarded-interstitial"}}));
    EXPECT_EQ(Network().TestDeviceIds().size(), 3u);
    const IMediationAdvertismentsBase* ads = IMediationAdvertismentsBase::Instance();
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->IsRewardedAdAvailable());
    EXPECT_TRUE(ads->IsRewardedInterstitialAdAvailable());

    // A later copy in another scene leaves the first in charge.
    const engine::Ref<MediationAdvertismentsBase> copy =
        engine::SceneObject::Create("Ads again").AddComponent<MediationAdvertismentsBase>();
    // The Ref turns false once its component is destroyed, and two frames leave time for that. The
    // rewarded count still being 1 shows that the copy asked for no ad before it went.
    RunFrames(2);
    EXPECT_FALSE(copy);
    EXPECT_EQ(IMediationAdvertismentsBase::Instance(), ads);
    EXPECT_EQ(Loads(AdFormat::Rewarded), 1);
}

// Whatever the player does with a rewarded ad, the screen hears once, on the main thread, and the
// next ad of the kind is asked for.
TEST_F(MediationAdvertismentsTest, EveryRewardedShowAnswersOnceOnTheMainThreadAndTheNextAdIsLoaded) {
    // `status` is what the callback must receive; only an ad watched to the reward gives true.
    const struct {
        const char* name;
        AdAnswers::Show show;
        bool status;
    } outcomes[] = {
        {"watched to the reward", AdAnswers::Show::Rewarded, true},
        {"closed before the reward", AdAnswers::Show::ClosedWithoutReward, false},
        {"failing to show", AdAnswers::Show::FailsToShow, false},
    };
    MediationAdvertismentsBase& ads = StartAds();
    for (const AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        for (const auto& outcome : outcomes) {
            const bool video = format == AdFormat::Rewarded;
            SCOPED_TRACE(std::string(video ? "video, " : "interstitial, ") + outcome.name);
            // Set while an ad is already loaded, so it decides how this show ends; the load that
            // follows succeeds as before.
            Answer(format, outcome.show);
            answers_.clear();
            const int loads = Loads(format);
            ASSERT_TRUE(video ? ads.IsRewardedAdAvailable() : ads.IsRewardedInterstitialAdAvailable());
            if (video) {
                ads.ShowRewardBasedVideo(Keep(), 0);
            } else {
                ads.ShowRewardedInterstitial(Keep(), 0);
            }
            EXPECT_TRUE(answers_.empty()) << "never inside the call";
            // Three waits with different aims: the next ad has been asked for, it has arrived so
            // that the next round's availability check holds, and ten further frames have passed
            // in which a second answer would turn up.
            ASSERT_TRUE(Settle([&] { return Loads(format) == loads + 1; }));
            Settle([&] {
                return video ? ads.IsRewardedAdAvailable() : ads.IsRewardedInterstitialAdAvailable();
            });
            Settle([] { return false; }, 10);
            EXPECT_EQ(answers_, std::vector<bool>{outcome.status});
            EXPECT_TRUE(onMainThread_);
        }
    }
    // One show for each of the three outcomes, the failing one included: the network counts the
    // attempt.
    EXPECT_EQ(Network().CountOf(kShow, AdFormat::Rewarded), 3);
    EXPECT_EQ(Network().CountOf(kShow, AdFormat::RewardedInterstitial), 3);

    // The video's funnel reaches the social network with its count of 1; the interstitial's has none.
    std::vector<std::string> social;
    for (const platform::AppEvent& event : platform::SocialNetwork::Device().LoggedEvents()) {
        social.push_back(event.name);
        EXPECT_EQ(event.valueToSum, 1.0f);
    }
    // Traced by outcome: watched gives Started and Complete, closed gives Started, failing gives
    // Started. A start is therefore reported even when the ad then fails to show.
    EXPECT_EQ(social, (std::vector<std::string>{"Rewarded_Ad_Started", "Rewarded_Ad_Complete",
                                                "Rewarded_Ad_Started", "Rewarded_Ad_Started"}));
}

TEST_F(MediationAdvertismentsTest, AShowWithNothingLoadedLooksThreeTimesHalfASecondApartThenAnswersFalse) {
    // Set before StartAds so that the preloads already fail. StartAds still gets through, as it
    // waits for requests and not for ads.
    Answer(AdFormat::Rewarded, AdAnswers::Show::Rewarded, false);
    Answer(AdFormat::RewardedInterstitial, AdAnswers::Show::Rewarded, false);
    MediationAdvertismentsBase& ads = StartAds();
    for (const AdFormat format : {AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        SCOPED_TRACE(format == AdFormat::Rewarded ? "video" : "interstitial");
        answers_.clear();
        const int loads = Loads(format);
        const double asked = engine::Time::GameTimeExact();
        if (format == AdFormat::Rewarded) {
            EXPECT_FALSE(ads.IsRewardedAdAvailable());
            ads.ShowRewardBasedVideo(Keep(), 0);
        } else {
            EXPECT_FALSE(ads.IsRewardedInterstitialAdAvailable());
            ads.ShowRewardedInterstitial(Keep(), 0);
        }
        ASSERT_TRUE(Settle([this] { return !answers_.empty(); }));
        // Looks at 0, 0.5 and 1.0 seconds put the answer at 1.0. The tolerance of 0.05 is one and
        // a half frames of a thirtieth of a second.
        EXPECT_NEAR(engine::Time::GameTimeExact() - asked, 1.0, 0.05);
        EXPECT_EQ(answers_, std::vector<bool>{false});
        // The result is dropped because the check below reports the actual count when the request
        // does not come.
        Settle([&] { return Loads(format) == loads + 1; });
        EXPECT_EQ(Loads(format), loads + 1) << "a new ad is asked for";
        EXPECT_EQ(Network().CountOf(kShow, format), 0);
    }
}

TEST_F(MediationAdvertismentsTest, OfflineARequestIsAskedAgainTenSecondsLaterAndWithoutNetworkNever) {
    StartOnline(false);
    // Read after the start, when it holds the running backend's address, and kept so that the
    // retry can find the backend again.
    const std::string backend = OnlineManagerSettings::EditorDatabaseUrl;
    OnlineManagerSettings::EditorDatabaseUrl = "http://127.0.0.1:1";  // nothing listens there
    engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
    const double started = engine::Time::GameTimeExact();
    // A pending invoke means that the connection check has failed and the retry is scheduled. Only
    // then may the address be put back; earlier, the first attempt could succeed.
    ASSERT_TRUE(Settle([] { return engine::FindFirstActive<MediationAdvertismentsBase>()->IsInvoking(); }));
    OnlineManagerSettings::EditorDatabaseUrl = backend;
    // Ten seconds of game time are about 300 frames of a thirtieth of a second, well within the
    // limit of 2000.
    ASSERT_TRUE(Settle([this] { return Loads(AdFormat::Rewarded) == 1; }));
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, MediationAdvertismentsBase::kOfflineRetrySeconds,
                0.5);
    // The interstitial is asked for before the rewarded ad, so it needs no wait; the rewarded
    // interstitial comes after it and gets one.
    EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
    Settle([this] { return Loads(AdFormat::RewardedInterstitial) == 1; });
    EXPECT_EQ(Loads(AdFormat::RewardedInterstitial), 1);

    // With the device's network switched off nothing is asked and nothing waits to ask again.
    Network().Reset();
    // The hook is shared by the process; the base fixture's destructor puts the real check back.
    ConnectivityTest::ReachabilityCheck = [](std::string_view) { return false; };
    auto& ads = *engine::FindFirstActive<MediationAdvertismentsBase>();
    ads.RequestInterstitial();
    // One second is enough, since the check is for a scheduled retry and not for its effect ten
    // seconds later.
    RunFrames(30);
    EXPECT_FALSE(ads.IsInvoking());
    EXPECT_TRUE(Network().Requests().empty());
}

TEST_F(MediationAdvertismentsTest, AnInterstitialShowsOnlyWhileAdsAreOnAndNotRemovedAndItsCallbackComesOnce) {
    const struct {
        const char* name;
        bool remoteSwitch;
        bool removedAds;
        bool shows;
    } cases[] = {
        {"ads on", true, false, true},
        {"the remote switch off", false, false, false},
        {"ads removed by a purchase", true, true, false},
    };
    MediationAdvertismentsBase& ads = StartAds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirebaseRemoteConfigClient::RemoteConfigValues.CanShowAds = c.remoteSwitch;
        records_.removedAds = c.removedAds;
        // The query is static and reads both switches anew, so changing them takes effect without
        // restarting the manager.
        EXPECT_EQ(MediationAdvertismentsBase::IsDisabledShowingInterstitial(), !c.shows);
        const int shows = Network().CountOf(kShow, AdFormat::Interstitial);
        const int loads = Loads(AdFormat::Interstitial);
        int called = 0;
        ads.ShowInterstitial([&called] { ++called; }, 0);
        // The callback has two paths: inside the call when ads are disabled, and on a later frame
        // when one is shown. Callers must cope with both.
        EXPECT_EQ(called, c.shows ? 0 : 1) << "at once when disabled";
        // In the disabled cases no load follows, so the condition never holds and all 200 frames
        // run. That is intended: it gives a stray load or a second callback time to appear, and
        // the lower limit keeps it short.
        Settle([&] { return called > 0 && Loads(AdFormat::Interstitial) > loads; }, 200);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Network().CountOf(kShow, AdFormat::Interstitial), shows + (c.shows ? 1 : 0));
        EXPECT_EQ(Loads(AdFormat::Interstitial), loads + (c.shows ? 1 : 0)) << "the next one after a show";
        Settle([] { return false; }, 5);
    }
    // Rewarded ads show whatever the switches say.
    ads.ShowRewardBasedVideo(Keep(), 0);
    // The last case left ads removed by a purchase, and the rewarded video still plays and pays
    // out.
    ASSERT_TRUE(Settle([this] { return !answers_.empty(); }));
    EXPECT_EQ(answers_, std::vector<bool>{true});
}

}  // namespace
}  // namespace online::testing
