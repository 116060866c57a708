/*
 * Presses play and versus on home screens and compares the ad network's counts of interstitial
 * shows and loads before and after each press. Whether a press shows an ad depends on the remote
 * threshold, the running count in GameStatics and the local player's tutorial stage, which each
 * case sets before its presses. The manager has to have loaded its first ad, and the remote values
 * have to have arrived, before the cases begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "menus/home/UI_HomeScreen.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/tests/OnlineFixture.h"
#include "platform/ads/AdNetwork.h"
#include "profile/GameStatics.h"
#include "profile/service/VXHProfile.h"

namespace {

using Brackwyn::OnlineManager::FirebaseRemoteConfigClient;
using platform::AdFormat;
using platform::AdNetwork;
using platform::AdRequest;

// The home screen's play and versus presses against the real advertisement manager on the ad
// network's stand-in, with interstitials on.
class AdGateTest : public online::testing::OnlineTest {
protected:
    AdGateTest() { AdNetwork::Device().Reset(); }
    ~AdGateTest() override {
        AdNetwork::Device().Reset();
        // These values are static and outlast the test, so they are put back for whichever test
        // runs next in the process.
        FirebaseRemoteConfigClient::RemoteConfigValues = {};
        GameStatics::PlayInterstitialsViewed = 0;
        VXH::VXHProfile::ForgetLocalPlayer();
    }

    static int Shown() { return AdNetwork::Device().CountOf(AdRequest::Kind::Show, AdFormat::Interstitial); }
    static int Loaded() { return AdNetwork::Device().CountOf(AdRequest::Kind::Load, AdFormat::Interstitial); }
    // Waits for the ad device to go idle before each look at the condition, so its pending answers
    // are in by then. With a condition that is never true it simply runs maxFrames frames, and the
    // result is ignored.
    bool Settle(const std::function<bool()>& done, int maxFrames = 2000) {
        return RunFramesUntil(
            [&done] {
                AdNetwork::Device().WaitUntilIdle();
                return done();
            },
            maxFrames);
    }
};

TEST_F(AdGateTest, TheFirstCountedPressShowsAnInterstitialThenEveryThresholdthPress) {
    StartOnline(false);
    engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
    // The first press is expected to show an ad, so one must already be loaded.
    ASSERT_TRUE(Settle([] { return Loaded() == 1; }));
    Settle([] { return false; }, 5);
    // Once the start has fetched the remote values, which would put the switch back.
    ASSERT_TRUE(FirebaseRemoteConfigClient::Initialized);
    FirebaseRemoteConfigClient::RemoteConfigValues.CanShowAds = true;
    enum Press { Play, Versus };
    struct Case {
        const char* name;
        int threshold;
        int tutorialStage;
        std::vector<Press> presses;
        std::vector<bool> shows;  // by press
    };
    // With threshold 3 the ads fall on counted presses 1, 4 and 7, play and versus sharing one
    // count. During the tutorial a play press is not counted, so the third press, the first
    // versus, is counted press 1 and shows the ad.
    for (const Case& test : std::vector<Case>{
             {"threshold 1", 1, 3, {Play, Versus, Play}, {true, true, true}},
             {"threshold 3",
              3,
              3,
              {Play, Versus, Play, Play, Versus, Versus, Play},
              {true, false, false, true, false, false, true}},
             {"tutorial running", 3, 0, {Play, Play, Versus, Versus}, {false, false, true, false}},
         }) {
        SCOPED_TRACE(test.name);
        FirebaseRemoteConfigClient::RemoteConfigValues.ThresholdBeforeAdIsShown = test.threshold;
        // Starts the count again, so that each case has a first counted press of its own.
        GameStatics::PlayInterstitialsViewed = 0;
        VXH::CollectiveProfile player;
        player.ProfileStats.ActiveTutorialStage = test.tutorialStage;
        VXH::VXHProfile::SetLocalPlayer(player);
        for (std::size_t press = 0; press < test.presses.size(); ++press) {
            SCOPED_TRACE("press " + std::to_string(press + 1));
            // A play press leaves SceneLoading set on its screen, so each press gets a new home
            // screen.
            engine::SceneObject& object = engine::SceneObject::Create("Home");
            UI_HomeScreen& home = object.AddComponent<UI_HomeScreen>();
            const int shown = Shown();
            const int loaded = Loaded();
            if (test.presses[press] == Play) {
                home.PlayGame();
                // The repeat must neither show an ad nor be counted. If it were counted, the
                // threshold 3 case would show its second ad on press 3 instead of press 4.
                home.PlayGame();
            } else {
                home.PlayPVP();
            }
            if (test.shows[press]) {
                // The closed ad is followed by the next one's load, answered before the next press.
                EXPECT_TRUE(Settle([&] { return Loaded() == loaded + 1; }));
            }
            // Runs after presses without an ad as well, giving an unwanted show time to reach the
            // count.
            Settle([] { return false; }, 5);
            EXPECT_EQ(Shown() - shown, test.shows[press] ? 1 : 0);
            if (test.presses[press] == Play) {
                EXPECT_TRUE(home.SceneLoading) << "the press goes on to its scene";
            }
            engine::Engine::Get().Destroy(object);
            RunFrames(1);
        }
    }
}

}  // namespace
