#pragma once
// Remote configuration: once per launch the backend manager starts the routine that gives the
// service its settings, registers the defaults, fetches (reusing values younger than five hours),
// activates and sets Initialized, also after a failed fetch: the values then come from an earlier
// fetch or from the defaults. The splash scene waits for Initialized. The routine runs on the main
// thread as a timed sequence of the backend manager, each step waiting for the last.

#include <cstdint>
#include <map>
#include <string>

#include "common/BwDebugLogger.h"
#include "engine/core/Sequence.h"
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

}  // namespace Brackwyn::OnlineManager
