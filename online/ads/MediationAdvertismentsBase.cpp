/*
 * Loads, shows and replaces three kinds of full-screen ad and answers the screen waiting on each.
 * A request passes its gate, the network check and the connectivity answer before an ad loads. The
 * ad's events then set flags in Shared or queue a handler on the main thread, which answers the
 * pending callback, reopens the gate and requests the next ad. WakeStep has to come first, because
 * it puts the manager in Shared, where queued tasks look for it. StartStep then creates the
 * rewarded ad before the first request, which loads that same object.
 */
#include "online/ads/MediationAdvertismentsBase.h"

#include <utility>

#include "common/MainThreadDispatcher.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "interfaces/profile/IStageRecords.h"
#include "online/analytics/AdjustWrapper.h"
#include "online/analytics/FirebaseAnalyticsClient.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/FirebaseManager.h"
#include "platform/http/Reachability.h"
#include "platform/social/SocialNetwork.h"

namespace {

using Brackwyn::OnlineManager::FirebaseManager;

constexpr const char* kLocalBackendHost = "127.0.0.1";

// Without settings the ids come from a static empty object, so the returned reference stays valid
// after the call.
const platform::AdvertisementIds& Ids() {
    static const platform::AdvertisementIds none;
    const platform::ServiceSettings* settings = FirebaseManager::Startup().Settings();
    return settings != nullptr ? settings->advertisements : none;
}

// Whether the device has any network toward the backend: the local one is always on loopback.
bool DeviceHasNetwork() {
    std::string host = kLocalBackendHost;
    const platform::ServiceSettings* settings = FirebaseManager::Startup().Settings();
    if (settings != nullptr && !settings->backendAddress.empty()) {
        // An address that does not parse leaves the loopback host in place, just as an empty one
        // does.
        if (const std::optional<platform::UrlHost> remote = platform::UrlHostOf(settings->backendAddress)) {
            host = remote->host;
        }
    }
    return ConnectivityTest::ReachabilityCheck(host);
}

// Any show text other than the two compared here, an empty or misspelt one included, counts as
// Rewarded.
platform::AdAnswers AnswersOf(const platform::AdvertisementIds::StandIn& standIn) {
    platform::AdAnswers answers;
    answers.loads = standIn.loads;
    answers.loadDelaySeconds = standIn.loadDelaySeconds;
    answers.show = standIn.show == "ClosedWithoutReward" ? platform::AdAnswers::Show::ClosedWithoutReward
                   : standIn.show == "FailsToShow"       ? platform::AdAnswers::Show::FailsToShow
                                                         : platform::AdAnswers::Show::Rewarded;
    return answers;
}

// The rewarded ads' funnel events go to the backend's analytics, the social network (counted once
// each) and the attribution service, which has no token for them.
void LogRewardedAdEvent(const std::string& name) {
    // Only the backend's name takes the game's prefix; the other two services get the bare name.
    // This form of LogEvent is also the one that ignores the event logging switch.
    Brackwyn::OnlineManager::FirebaseAnalyticsClient::LogEvent(name, true);
    platform::SocialNetwork::Device().LogAppEvent({name, 1.0f, {}});
    Brackwyn::OnlineManager::AdjustWrapper::LogEvent(name);
}

// std::to_string writes a floating amount with six decimals, and the trailing zeros are cut:
// 2.500000 becomes 2.5. For 10.000000 the cut stops at the point, leaving "10.", and the point is
// then dropped, so the zero of 10 survives.
std::string RewardText(const platform::AdReward& reward) {
    std::string amount = std::to_string(reward.amount);
    amount.erase(amount.find_last_not_of('0') + 1);
    if (!amount.empty() && amount.back() == '.') {
        amount.pop_back();
    }
    return amount + " " + reward.type;
}

}  // namespace

struct MediationAdvertismentsBase::Shared {
    engine::Ref<MediationAdvertismentsBase> manager;  // read on the main thread only
    // The gates start open so that the requests of StartStep pass. The two rewarded ones close as
    // a load starts and reopen when it fails or when the shown ad ends. They are atomic because
    // load failures reopen them from the network's thread while Request reads them.
    std::atomic<bool> canRequestInterstitial{true};
    std::atomic<bool> canRequestRewarded{true};
    std::atomic<bool> canRequestRewardedInterstitial{true};
    std::atomic<bool> rewardedInterstitialLoaded{false};
};

MediationAdvertismentsBase::MediationAdvertismentsBase() : shared_(std::make_shared<Shared>()) {}

MediationAdvertismentsBase::~MediationAdvertismentsBase() {
    // The list holds copies of the pointers, so each ad lives at least through its Destroy call. A
    // kind with no ad at the moment is null and skipped.
    for (const std::shared_ptr<platform::FullScreenAd>& ad :
         {interstitial, rewardBasedVideo, rewardedInterstitial}) {
        if (ad) {
            ad->Destroy();
        }
    }
}

const Brackwyn::Common::BwDebugLogger& MediationAdvertismentsBase::Logger() {
    return Brackwyn::Common::BwDebugLogger::General();
}

void MediationAdvertismentsBase::WakeStep() {
    ClaimInstance();
    // A second manager in the scene stops here and never enters its own Shared. StartStep makes
    // the same test, so a duplicate neither starts the network nor creates an ad.
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    shared_->manager = this;
}

void MediationAdvertismentsBase::StartStep() {
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    incentivizedCallback = nullptr;
    interstitialCallback = nullptr;
    const platform::AdvertisementIds& ids = Ids();
    platform::AdNetwork& network = platform::AdNetwork::Device();
    network.Initialize(ids.testDeviceIds, AnswersOf(ids.standIn));

    // This one object serves every rewarded load, so its handlers are set just once. An
    // interstitial, in contrast, is created anew for each load.
    rewardBasedVideo = network.Create(platform::AdFormat::Rewarded, ids.rewardedUnitId);
    // The handlers capture Shared and not this, since an event may arrive after the manager is
    // gone. None of them touches a field of the manager directly.
    const std::shared_ptr<Shared> shared = shared_;
    rewardBasedVideo->SetHandlers({
        .loaded =
            [] {
                Logger().Log("HandleRewardBasedVideoLoaded event received");
                if (RewardedAdLoadedCallback) {
                    RewardedAdLoadedCallback();
                }
            },
        .failedToLoad =
            [shared](const std::string& message) {
                Logger().Log("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
                // A failed load only reopens the gate and starts no new one. The next show that
                // finds no ad asks again after its last look.
                shared->canRequestRewarded = true;
            },
        .opening =
            [shared] { OnMainThread(shared, &MediationAdvertismentsBase::HandleRewardBasedVideoOpened); },
        .rewarded =
            [shared](const platform::AdReward& reward) {
                Logger().Log("HandleRewardBasedVideoRewarded event received for " + RewardText(reward));
                OnMainThread(shared, &MediationAdvertismentsBase::HandleRewardBasedVideoRewarded);
            },
        .closed =
            [shared] {
                Logger().Log("HandleRewardBasedVideoClosed event received");
                OnMainThread(shared, &MediationAdvertismentsBase::HandleRewardBasedVideoClosed);
            },
        // A show that fails never closes: the player is answered and the next ad asked for as if it had.
        .failedToShow =
            [shared](const std::string& message) {
                Logger().Log("HandleRewardBasedVideoFailedToShow event received with message: " + message);
                OnMainThread(shared, &MediationAdvertismentsBase::HandleRewardBasedVideoClosed);
            },
    });
    RequestInterstitial();
    RequestRewardBasedVideo();
    RequestRewardedInterstitial();
}

void MediationAdvertismentsBase::OnMainThread(const std::shared_ptr<Shared>& shared,
                                              void (MediationAdvertismentsBase::*handler)()) {
    Brackwyn::Common::MainThreadDispatcher::Enqueue([shared, handler] {
        // The manager is looked up when the task runs, not when it is queued, so a handler whose
        // manager was destroyed in between is dropped.
        if (MediationAdvertismentsBase* manager = shared->manager.Get()) {
            (manager->*handler)();
        }
    });
}

// Requests

void MediationAdvertismentsBase::RequestInterstitial() {
    Request(Kind::Interstitial, "RequestInterstitial");
}

void MediationAdvertismentsBase::RequestRewardBasedVideo() {
    Request(Kind::Rewarded, "RequestRewardBasedVideo");
}

void MediationAdvertismentsBase::RequestRewardedInterstitial() {
    Request(Kind::RewardedInterstitial, "RequestRewardedInterstitial");
}

// Takes one request from gate to load for any kind. The retryName has to be a name registered in
// Describe, because the offline retry calls the method by it.
void MediationAdvertismentsBase::Request(Kind kind, const char* retryName) {
    const std::atomic<bool>& gate = kind == Kind::Interstitial ? shared_->canRequestInterstitial
                                    : kind == Kind::Rewarded   ? shared_->canRequestRewarded
                                                               : shared_->canRequestRewardedInterstitial;
    if (!gate || !DeviceHasNetwork()) {
        return;
    }
    ConnectivityTest::CheckInternetConnection([shared = shared_, kind, retryName](bool online) {
        // The answer goes through the dispatcher because the steps below use the manager and its
        // ad fields, which belong to the main thread. Shared is captured so that the manager can
        // be gone by then.
        Brackwyn::Common::MainThreadDispatcher::Enqueue([shared, kind, retryName, online] {
            MediationAdvertismentsBase* manager = shared->manager.Get();
            if (manager == nullptr) {
                return;
            }
            if (!online) {
                // The retry starts again at the gate and the device check, so the chain of retries
                // ends when either of them refuses.
                manager->Invoke(retryName, kOfflineRetrySeconds);
                return;
            }
            switch (kind) {
                case Kind::Interstitial:
                    manager->LoadInterstitial();
                    return;
                case Kind::Rewarded:
                    // The gate closes only here, once the connection is confirmed. An offline
                    // answer therefore leaves it open, and the retry can pass.
                    shared->canRequestRewarded = false;
                    manager->rewardBasedVideo->Load();
                    return;
                case Kind::RewardedInterstitial:
                    shared->canRequestRewardedInterstitial = false;
                    manager->LoadRewardedInterstitial();
                    return;
            }
        });
    });
}

// Interstitial

bool MediationAdvertismentsBase::IsDisabledShowingInterstitial() {
    if (!Brackwyn::OnlineManager::FirebaseRemoteConfigClient::RemoteConfigValues.CanShowAds) {
        return true;
    }
    // Without stage records the player counts as not having bought the removal of ads.
    const IStageRecords* records = IStageRecords::Instance();
    return records != nullptr && records->RemovedAds();
}

void MediationAdvertismentsBase::LoadInterstitial() {
    // The gate stays open: a later request replaces a load still under way.
    if (interstitial) {
        interstitial->Destroy();
    }
    interstitial =
        platform::AdNetwork::Device().Create(platform::AdFormat::Interstitial, Ids().interstitialUnitId);
    const std::shared_ptr<Shared> shared = shared_;
    interstitial->SetHandlers({
        .loaded = [] { Logger().Log("HandleInterstitialLoaded event received"); },
        .failedToLoad =
            [shared](const std::string& message) {
                Logger().Log("HandleInterstitialFailedToLoad event received with message: " + message);
                // This gate is never closed, so the store changes nothing today; it matters only
                // if LoadInterstitial starts closing it.
                shared->canRequestInterstitial = true;
            },
        .opening = [] { Logger().Log("HandleInterstitialOpened event received"); },
        .closed = [shared] { OnMainThread(shared, &MediationAdvertismentsBase::HandleInterstitialClosed); },
        .failedToShow =
            [shared](const std::string&) {
                OnMainThread(shared, &MediationAdvertismentsBase::HandleInterstitialClosed);
            },
    });
    // The load starts last, when the handlers are in place, so that no event of the new ad is
    // missed.
    interstitial->Load();
}

void MediationAdvertismentsBase::ShowInterstitial(VoidDelegate callback, int /*numberOfRepetitions*/) {
    // An empty callback does not replace one already pending, which then still gets its answer
    // when the ad closes.
    if (callback) {
        interstitialCallback = callback;
    }
    if (IsDisabledShowingInterstitial()) {
        // The field is cleared before the call, so a callback that shows another ad can store its
        // own without losing it on return. No ad is requested on this path.
        interstitialCallback = nullptr;
        if (callback) {
            callback();
        }
        return;
    }
    if (interstitial && interstitial->IsLoaded()) {
        // From here the answer comes from HandleInterstitialClosed, which runs when the ad closes
        // and also when it fails to show.
        interstitial->Show();
        return;
    }
    interstitialCallback = nullptr;
    if (callback) {
        callback();
    }
    RequestInterstitial();
    Logger().Log("Interstitial is not ready yet");
}

void MediationAdvertismentsBase::HandleInterstitialClosed() {
    shared_->canRequestInterstitial = true;
    // The exchange empties the field before the callback runs, so one answer is given per pending
    // callback and a new one stored during the call is kept.
    if (VoidDelegate callback = std::exchange(interstitialCallback, nullptr)) {
        callback();
    }
    // A shown interstitial is not reused: it is destroyed and the field emptied, and the request
    // below leads to a new object.
    if (interstitial) {
        interstitial->Destroy();
        interstitial = nullptr;
    }
    RequestInterstitial();
    Logger().Log("HandleInterstitialClosed event received");
}

// Rewarded ad

bool MediationAdvertismentsBase::IsRewardedAdAvailable() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void MediationAdvertismentsBase::ShowRewardBasedVideo(IncentivizedCallback callback,
                                                      int numberOfRepetitions) {
    // The callback is stored before the ad is checked, because both the retry and the final answer
    // read it from this field.
    incentivizedCallback = std::move(callback);
    if (IsRewardedAdAvailable()) {
        LogRewardedAdEvent("Rewarded_Ad_Started");
        rewardBasedVideo->Show();
        return;
    }
    NotLoaded(Kind::Rewarded, numberOfRepetitions);
}

void MediationAdvertismentsBase::NotLoaded(Kind kind, int numberOfRepetitions) {
    // With kShowAttempts at 3, a show started with 0 finds nothing and looks again with 1 after
    // 0.5 s, then with 2 after 1 s. There 2 < 2 fails, so the answer is false after three looks. A
    // caller that starts with 2 or more gets a single look.
    if (numberOfRepetitions < kShowAttempts - 1) {
        StartSequence(RetryShow(kind, numberOfRepetitions + 1));
        return;
    }
    const bool video = kind == Kind::Rewarded;
    Logger().Log(video ? "Reward based video ad is not ready yet"
                       : "Rewarded interstitial ad is not ready yet");
    // The player is answered first and does not wait for the new request, whose ad serves a later
    // show.
    AnswerIncentivized(false);
    if (video) {
        RequestRewardBasedVideo();
    } else {
        RequestRewardedInterstitial();
    }
}

engine::Sequence MediationAdvertismentsBase::RetryShow(Kind kind, int numberOfRepetitions) {
    co_await engine::WaitSeconds(kShowRetrySeconds);
    // The callback is read after the wait, so the new look carries whichever one is pending by
    // then. The show takes a copy and stores it in the same field again.
    if (kind == Kind::RewardedInterstitial) {
        ShowRewardedInterstitial(incentivizedCallback, numberOfRepetitions);
    } else {
        ShowRewardBasedVideo(incentivizedCallback, numberOfRepetitions);
    }
}

void MediationAdvertismentsBase::AnswerIncentivized(bool status) {
    // Emptying the field first makes a second answer do nothing. After an earned reward the
    // callback gets true, and the false that follows when the ad closes finds the field empty.
    // Closed without a reward, the ad's false is the first answer and reaches the screen.
    if (IncentivizedCallback callback = std::exchange(incentivizedCallback, nullptr)) {
        callback(status);
    }
}

void MediationAdvertismentsBase::HandleRewardBasedVideoOpened() {
    Logger().Log("HandleRewardBasedVideoOpened event received");
}

void MediationAdvertismentsBase::HandleRewardBasedVideoRewarded() {
    LogRewardedAdEvent("Rewarded_Ad_Complete");
    // The gate stays closed and no ad is requested here, as the ad is still on screen; its closing
    // does both.
    AnswerIncentivized(true);
}

// Closed before the reward, the player is told so: a screen waiting on the answer would wait for ever.
void MediationAdvertismentsBase::HandleRewardBasedVideoClosed() {
    AnswerIncentivized(false);
    // The gate has to open before the request, which would return at once on a closed one.
    shared_->canRequestRewarded = true;
    RequestRewardBasedVideo();
}

// Rewarded interstitial

void MediationAdvertismentsBase::LoadRewardedInterstitial() {
    // For this kind the network creates the ad itself and hands it over as the result of the load,
    // so the handlers can be set only after it has loaded. A null ad means that the load failed.
    platform::AdNetwork::Device().LoadRewardedInterstitial(
        Ids().rewardedInterstitialUnitId,
        [shared = shared_](std::shared_ptr<platform::FullScreenAd> ad, const std::string& error) {
            if (!ad) {
                Logger().Log("Failed to load rewarded interstitial with message " + error);
                shared->canRequestRewardedInterstitial = true;
                return;
            }
            // The ad is handed to the main thread, which alone touches the manager's fields.
            Brackwyn::Common::MainThreadDispatcher::Enqueue([shared, ad] {
                MediationAdvertismentsBase* manager = shared->manager.Get();
                if (manager == nullptr) {
                    // With the manager gone no field would hold the ad, so it is destroyed here
                    // instead of in the destructor.
                    ad->Destroy();
                    return;
                }
                manager->rewardedInterstitial = ad;
                ad->SetHandlers({
                    .opening = [] { Logger().Log("Rewarded interstitial ad has presented."); },
                    .closed =
                        [shared] {
                            OnMainThread(shared,
                                         &MediationAdvertismentsBase::HandleRewardedInterstitialDismissed);
                        },
                    .failedToShow =
                        [shared](const std::string&) {
                            Logger().Log("Rewarded interstitial ad has failed to present.");
                            OnMainThread(shared,
                                         &MediationAdvertismentsBase::HandleRewardedInterstitialDismissed);
                        },
                    .paid =
                        [](std::int64_t) {
                            Logger().Log("Rewarded interstitial ad has received a paid event.");
                        },
                });
                // The flag rises only when the ad is stored and has its handlers, so an ad
                // reported as available can also report its end.
                shared->rewardedInterstitialLoaded = true;
            });
        });
}

bool MediationAdvertismentsBase::IsRewardedInterstitialAdAvailable() const {
    // The ad object stays in its field after it is dismissed, until the next load replaces it. The
    // pointer alone therefore does not tell a fresh ad from a used one; the flag does.
    return rewardedInterstitial && shared_->rewardedInterstitialLoaded;
}

void MediationAdvertismentsBase::ShowRewardedInterstitial(IncentivizedCallback callback,
                                                          int numberOfRepetitions) {
    incentivizedCallback = std::move(callback);
    if (IsRewardedInterstitialAdAvailable()) {
        // The reward handler of this kind is passed with the show itself, not set beforehand with
        // the others. No funnel events are logged for it.
        rewardedInterstitial->Show([shared = shared_](const platform::AdReward& reward) {
            Logger().Log("HandleRewardedInterstitialAdRewarded event received for " + RewardText(reward));
            OnMainThread(shared, &MediationAdvertismentsBase::HandleRewardedInterstitialRewarded);
        });
        return;
    }
    NotLoaded(Kind::RewardedInterstitial, numberOfRepetitions);
}

void MediationAdvertismentsBase::HandleRewardedInterstitialRewarded() {
    AnswerIncentivized(true);
}

void MediationAdvertismentsBase::HandleRewardedInterstitialDismissed() {
    AnswerIncentivized(false);
    // The flag falls because the used ad remains in its field, and the gate opens so that the
    // request below can pass.
    shared_->rewardedInterstitialLoaded = false;
    shared_->canRequestRewardedInterstitial = true;
    RequestRewardedInterstitial();
    Logger().Log("Rewarded interstitial ad has dismissed presentation.");
}

void MediationAdvertismentsBase::Describe(engine::TypeBuilder<MediationAdvertismentsBase>& type) {
    // These names must equal the texts that the three request methods pass to Request. Rename one
    // alone and the offline retry no longer finds its method.
    type.Operation("RequestInterstitial", &MediationAdvertismentsBase::RequestInterstitial)
        .Operation("RequestRewardBasedVideo", &MediationAdvertismentsBase::RequestRewardBasedVideo)
        .Operation("RequestRewardedInterstitial", &MediationAdvertismentsBase::RequestRewardedInterstitial);
}
