#pragma once
// The one advertisement manager of the process, a persistent object of the splash scene: an
// interstitial between the menu and a match, a rewarded ad (the revive, the free loot box) and a
// rewarded interstitial (the extra life). It preloads one ad of each kind as it starts and the next
// one after each is shown; every request first asks the connectivity check and, while that says
// offline, is asked again by name 10 s of game time later. A device without any network makes no
// request and schedules none: the next show or close asks again.
//
// The network's events come on its own thread. Those that reach screens or analytics (closed,
// opened, reward earned, dismissed) are handed to the main thread through the dispatcher; the rest
// only set flags and log. Every callback to a screen runs on the main thread, once per show: with
// true when the reward was earned, with false when no ad could be shown or the player closed it
// before the reward. All log lines go through the game's general logger.
//
// The game shows no banner, so the network's banner path is not built.

#include <atomic>
#include <memory>
#include <string>

#include "common/BwDebugLogger.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "interfaces/online/IMediationAdvertismentsBase.h"
#include "platform/ads/AdNetwork.h"

class MediationAdvertismentsBase
    : public Brackwyn::Common::InstancerPersistant<MediationAdvertismentsBase, IMediationAdvertismentsBase> {
public:
    static void Describe(engine::TypeBuilder<MediationAdvertismentsBase>& type);

    static constexpr float kOfflineRetrySeconds = 10.0f;
    static constexpr float kShowRetrySeconds = 0.5f;
    static constexpr int kShowAttempts = 3;  // looks at the ad, kShowRetrySeconds apart

    // Raised when a rewarded ad has loaded (on the network's thread); nothing in the game listens.
    static inline VoidDelegate RewardedAdLoadedCallback;

    MediationAdvertismentsBase();
    ~MediationAdvertismentsBase() override;

    // A remote switch turns interstitials off for everyone, and a player who bought the removal of ads
    // never sees one; rewarded ads show either way.
    static bool IsDisabledShowingInterstitial();
    // Shows the interstitial, or calls `callback` at once when it is disabled or not loaded (then
    // asking for one). The repetitions are not used.
    void ShowInterstitial(VoidDelegate callback, int numberOfRepetitions);

    bool IsRewardedAdAvailable() const override;
    void ShowRewardBasedVideo(IncentivizedCallback callback, int numberOfRepetitions) override;
    bool IsRewardedInterstitialAdAvailable() const override;
    void ShowRewardedInterstitial(IncentivizedCallback callback, int numberOfRepetitions) override;

    // Each asks for one ad of its kind while its gate is open; also what the offline retry calls.
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void RequestRewardedInterstitial();

    void WakeStep() override;
    void StartStep() override;

private:
    enum class Kind { Interstitial, Rewarded, RewardedInterstitial };
    // What the network's thread writes: shared, so that a late event of a destroyed manager is harmless.
    struct Shared;

    void Request(Kind kind, const char* retryName);
    void LoadInterstitial();
    void LoadRewardedInterstitial();
    // Hands `handler` to the main thread, where it runs while the manager of `shared` lives.
    static void OnMainThread(const std::shared_ptr<Shared>& shared,
                             void (MediationAdvertismentsBase::*handler)());
    // A rewarded show with nothing loaded looks again 0.5 s later while looks are left, else answers
    // false and asks for an ad.
    void NotLoaded(Kind kind, int numberOfRepetitions);
    engine::Sequence RetryShow(Kind kind, int numberOfRepetitions);
    // Calls and clears the pending rewarded callback.
    void AnswerIncentivized(bool status);

    void HandleInterstitialClosed();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardedInterstitialRewarded();
    void HandleRewardedInterstitialDismissed();

    static const Brackwyn::Common::BwDebugLogger& Logger();

    std::shared_ptr<Shared> shared_;
    std::shared_ptr<platform::FullScreenAd> interstitial;
    std::shared_ptr<platform::FullScreenAd> rewardBasedVideo;
    std::shared_ptr<platform::FullScreenAd> rewardedInterstitial;
    IncentivizedCallback incentivizedCallback;
    VoidDelegate interstitialCallback;
};
