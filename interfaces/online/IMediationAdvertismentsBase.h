#pragma once
// What the in-run screens reach of the advertisement manager (online/ads/MediationAdvertismentsBase.h):
// whether a rewarded ad of each kind is ready, and its show with one callback on the main thread.
// The manager lives for the process from the splash scene on; without it no ad is ever available.

#include <functional>

#include "engine/core/Engine.h"

class IMediationAdvertismentsBase : public engine::Component {
public:
    // True when the player earned the reward; false when no ad could be shown, or it was closed first.
    using IncentivizedCallback = std::function<void(bool status)>;
    // The interstitial is over, or was never shown.
    using VoidDelegate = std::function<void()>;

    ~IMediationAdvertismentsBase() override = 0;

    // The live manager, else the first active one among the loaded scenes; null when none.
    static IMediationAdvertismentsBase* Instance() {
        if (!instance_) {
            instance_ = engine::FindFirstActive<IMediationAdvertismentsBase>();
        }
        return instance_.Get();
    }

    virtual bool IsRewardedAdAvailable() const = 0;
    // Callers pass 0 repetitions: the ad is looked for three times, 0.5 s of game time apart.
    virtual void ShowRewardBasedVideo(IncentivizedCallback callback, int numberOfRepetitions) = 0;
    virtual bool IsRewardedInterstitialAdAvailable() const = 0;
    virtual void ShowRewardedInterstitial(IncentivizedCallback callback, int numberOfRepetitions) = 0;

protected:
    IMediationAdvertismentsBase() = default;

private:
    static inline engine::Ref<IMediationAdvertismentsBase> instance_;
};

inline IMediationAdvertismentsBase::~IMediationAdvertismentsBase() = default;
