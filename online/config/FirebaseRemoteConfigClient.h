#pragma once
// Remote configuration: once per launch the backend manager starts the routine that gives the
// service its settings, registers the defaults, fetches (reusing values younger than five hours),
// activates and sets Initialized, also after a failed fetch: the values then come from an earlier
// fetch or from the defaults. The splash scene waits for Initialized. The routine runs on the main
// thread as a timed sequence of the backend manager, each step waiting for the last.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "common/BwDebugLogger.h"
#include "engine/core/Sequence.h"
#include "online/config/IDFAPopUp.h"
#include "online/social/PlayerInfo.h"
#include "platform/cloud/RemoteConfig.h"

namespace Brackwyn::OnlineManager {

class FirebaseRemoteConfigClient {
public:
    enum class RCKeys {
        Offers = 0,
        ControlScheme = 1,
        LocalizedCurrency = 2,
        IDFAPopUp = 3,
        ShowIDFA = 4,
        TutorialType = 5,
        ShowAds = 6,
        ThresholdBeforeAdIsShown = 7,
    };

    // The key text of each key.
    static const std::map<RCKeys, std::string>& RemoteConfigKeys();

    // The values the game reads, zero until the start has filled them.
    struct Values {
        SocialNetwork::ControlScheme ControlScheme = SocialNetwork::ControlScheme::AutoDrivingManualShooting;
        SocialNetwork::TutorialType TutorialType = SocialNetwork::TutorialType::LongTutorial;
        bool LocalizedCurrency = false;
        std::optional<IDFAPopUp> IDFA;
        bool CanShowIDFA = false;
        bool CanShowAds = false;
        int ThresholdBeforeAdIsShown = 0;

        // Reads every key from the service's active values. A key whose text does not convert is
        // logged and takes its built-in default, so a bad value never keeps the start from ending.
        void Fill(const platform::RemoteConfig& config);
    };
    static Values RemoteConfigValues;

    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly,
                                                    "[FirebaseRemoteConfigClient]::"};
    // True once the start routine has run to its end; main thread.
    static inline bool Initialized = false;
    // Milliseconds: fetched values younger than this are used again.
    static constexpr std::uint64_t FETCH_CACHE_DURATION = 18000000;
    static constexpr std::int64_t kFetchTimeoutMilliseconds = 30000;

    // The backend manager's remote-configuration instance, or null.
    static platform::RemoteConfig* DI();

    // Starts the routine and returns at once; nothing once Initialized is set or while it runs.
    static void Initialize();
    // Registers the defaults with the service.
    static platform::Task<void> SetDefaults();
    // The backend manager is ending its instances: a later start begins afresh.
    static void End();

private:
    static engine::Sequence StartRoutine();
    static void LogFetchStatus(const platform::FetchInfo& info);

    static inline bool running_ = false;
};

inline FirebaseRemoteConfigClient::Values FirebaseRemoteConfigClient::RemoteConfigValues;

}  // namespace Brackwyn::OnlineManager
