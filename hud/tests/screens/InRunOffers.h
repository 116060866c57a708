#pragma once
// The pack's interface in a wave-mode match of one stage ("Stage1", best wave 6), the profile's
// records of the test's own and the advertisement manager on the ad network's stand-in, every kind
// loaded unless a test says otherwise before StartAds. The manager's connectivity check finds a host
// on loopback that takes connections.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/MainThreadDispatcher.h"
#include "common/StringExtension.h"
#include "hud/InGameExtraLifeScreen.h"
#include "hud/InGameReviveMenuUIScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "modes/WaveManager.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "online/manager/OnlineManagerSettings.h"
#include "platform/ads/AdNetwork.h"
#include "testkit/StandInStageRecords.h"

namespace hud::testing {

using platform::AdAnswers;
using platform::AdFormat;
using platform::AdNetwork;

inline constexpr const char* kRevive = "ScreensCanvas/Revive/Canvas/Holder";
inline constexpr const char* kExtraLife = "ScreensCanvas/ExtraLife/Canvas/Holder";

// A host on loopback that takes connections, so that the ad manager's connectivity check says online.
class ListeningHost {
public:
    ListeningHost() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket_, 64);
        socklen_t length = sizeof address;
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~ListeningHost() { ::close(socket_); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_;
    int port_ = 0;
};

// The ad manager's world for a test on a running engine: its callbacks' dispatcher, `host` as the
// address its connectivity check reaches, and the ad network's stand-in cleared, every kind loading.
inline void OfferAdsThrough(const ListeningHost& host) {
    Brackwyn::Common::MainThreadDispatcher::Init();
    Brackwyn::OnlineManager::OnlineManagerSettings::EditorDatabaseUrl = host.Url();
    AdNetwork::Device().Reset();
    for (const AdFormat format :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial}) {
        AdNetwork::Device().SetAnswers(format, {});
    }
}
inline void WithdrawAds() {
    AdNetwork::Device().Reset();
    Brackwyn::OnlineManager::OnlineManagerSettings::EditorDatabaseUrl.clear();
}

class InRunOffersTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        OfferAdsThrough(host_);
        ILanguageSelector::ChangeLanguage(Language::English);
        stage.ID = "Stage1";
        match->stage = &stage;
        records.stages = {{"Stage1", 6}};
        waves = &match->Owner().AddComponent<WaveManager>();
        match->GameModeManager = waves;
        StartMatch();
        waves->gameStarted = true;
        revive = root->ReviveScript.Get();
        extraLife = root->ExtraLifeScript.Get();
        ASSERT_TRUE(revive != nullptr && extraLife != nullptr);
    }
    void TearDown() override {
        ILanguageSelector::ChangeLanguage(Language::English);
        WithdrawAds();
    }

    static AdNetwork& Network() { return AdNetwork::Device(); }

    // The manager of the splash scene, its preloads answered.
    void StartAds() {
        ads = &engine::SceneObject::Create("Ads").AddComponent<MediationAdvertismentsBase>();
        ASSERT_TRUE(Settle([] {
            return Network().CountOf(platform::AdRequest::Kind::Load, AdFormat::RewardedInterstitial) == 1 &&
                   Network().CountOf(platform::AdRequest::Kind::Load, AdFormat::Rewarded) == 1;
        }));
        Settle([] { return false; }, 3);
    }
    // Frames, each after the network has given its answers, until `done` holds.
    bool Settle(const std::function<bool()>& done, int maxFrames = 400) {
        return RunUntil(
            [&done] {
                Network().WaitUntilIdle();
                return done();
            },
            maxFrames);
    }
    void SettleFor(double seconds) {
        const double end = engine::Time::GameTimeExact() + seconds;
        Settle([end] { return engine::Time::GameTimeExact() >= end - 1e-6; }, 10000);
    }

    void Tap(const std::string& path) { player.Tap(CentreOf(path)); }
    bool Open(const engine::RectTransform* canvas) const { return canvas->Owner().ActiveInHierarchy(); }
    std::string TextOf(const std::string& path) const {
        return Widget(path).GetComponent<engine::Text>()->text;
    }
    bool Heard(std::string_view clip) const {
        for (const engine::SoundRecord& sound : Audio().History()) {
            if (sound.clip == clip) {
                return true;
            }
        }
        return false;
    }
    // The car as the wave mode leaves it when it hands it to the revive offer: all but dead, its
    // death being checked and the user's input held.
    void Dying() {
        car->RemoveInvincibility();  // the start's is long over when a car dies
        car->MainHealth = 0.5f;
        car->CheckingDeath = true;
        input->paused = true;
    }
    // The car's death: it leaves the match.
    bool Died() const { return !car->Owner().ActiveSelf(); }
    static std::string Arabic(const std::string& text) {
        return Brackwyn::Common::StringExtension::FixRtlLetters(text);
    }

    ListeningHost host_;
    testkit::StandInStageRecords records;
    testkit::ScriptedPlayer player;
    StageScriptable stage;
    WaveManager* waves = nullptr;
    InGameReviveMenuUIScript* revive = nullptr;
    InGameExtraLifeScreen* extraLife = nullptr;
    MediationAdvertismentsBase* ads = nullptr;
};

}  // namespace hud::testing
