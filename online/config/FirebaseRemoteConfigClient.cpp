#include "online/config/FirebaseRemoteConfigClient.h"

#include <chrono>

#include "online/config/IDFAPopUp.h"
#include "online/manager/FirebaseManager.h"

namespace Brackwyn::OnlineManager {
namespace {

// Waits, a frame at a time, until the service has answered.
template <class T>
auto Answered(const platform::Task<T>& task) {
    return engine::WaitUntil([task] { return task.IsDone(); });
}

const char* ReasonName(platform::FetchFailure failure) {
    switch (failure) {
        case platform::FetchFailure::Throttled:
            return "Throttled";
        case platform::FetchFailure::Invalid:
            return "Invalid";
        case platform::FetchFailure::None:
        case platform::FetchFailure::Error:
            break;
    }
    return "Error";
}

}  // namespace

const std::map<FirebaseRemoteConfigClient::RCKeys, std::string>&
FirebaseRemoteConfigClient::RemoteConfigKeys() {
    static const std::map<RCKeys, std::string> keys = {
        {RCKeys::Offers, "Remote_Offers"},
        {RCKeys::ControlScheme, "ControlScheme"},
        {RCKeys::LocalizedCurrency, "LocalizedCurrency"},
        {RCKeys::IDFAPopUp, "IDFAPopUp"},
        {RCKeys::ShowIDFA, "ShowIDFA"},
        {RCKeys::TutorialType, "TutorialType"},
        {RCKeys::ShowAds, "ShowAds"},
        {RCKeys::ThresholdBeforeAdIsShown, "ThresholdBeforeAdIsShown"},
    };
    return keys;
}

platform::RemoteConfig* FirebaseRemoteConfigClient::DI() {
    FirebaseManager* manager = FirebaseManager::Instance();
    return manager != nullptr ? manager->FirebaseRemoteConfigDI() : nullptr;
}

void FirebaseRemoteConfigClient::Initialize() {
    FirebaseManager* manager = FirebaseManager::Instance();
    if (Initialized || running_ || manager == nullptr) {
        return;
    }
    running_ = true;
    manager->StartSequence(StartRoutine());
}

void FirebaseRemoteConfigClient::End() {
    Initialized = false;
    running_ = false;
}

platform::Task<void> FirebaseRemoteConfigClient::SetDefaults() {
    platform::RemoteConfig* config = DI();
    if (config == nullptr) {
        return platform::FaultedTask<void>({"There is no remote-configuration instance.", 0});
    }
    const auto key = [](RCKeys which) { return RemoteConfigKeys().at(which); };
    // "Remote_Offers" and "TutorialType" have none.
    const std::map<std::string, nlohmann::json> defaults = {
        {key(RCKeys::LocalizedCurrency), "false"},
        {key(RCKeys::ControlScheme), "0"},
        {key(RCKeys::IDFAPopUp), Common::RecordJson::Write(IDFAPopUp{}).value.value_or("")},
        {key(RCKeys::ShowIDFA), "false"},
        {key(RCKeys::ShowAds), "false"},
        {key(RCKeys::ThresholdBeforeAdIsShown), 1},
    };
    return config->SetDefaults(defaults);
}

engine::Sequence FirebaseRemoteConfigClient::StartRoutine() {
    // The routine runs on the backend manager, which holds the instance for as long as it runs.
    platform::RemoteConfig& config = *DI();
    config.SetSettings({std::chrono::milliseconds(kFetchTimeoutMilliseconds),
                        std::chrono::milliseconds(FETCH_CACHE_DURATION)});
    co_await Answered(SetDefaults());

    const platform::Task<void> fetch = config.Fetch(std::chrono::milliseconds(FETCH_CACHE_DURATION));
    co_await Answered(fetch);
    if (!fetch.IsCompleted()) {
        DebugLogger.LogError("Couldn't fetch remote config. Error=" +
                             (fetch.IsFaulted() ? fetch.Error().description : std::string("canceled")));
    }
    co_await Answered(config.Activate());
    LogFetchStatus(config.Info());
    Initialized = true;
    running_ = false;
}

void FirebaseRemoteConfigClient::LogFetchStatus(const platform::FetchInfo& info) {
    switch (info.lastStatus) {
        case platform::FetchStatus::Success:
            DebugLogger.Log("FetchAsync : Request succeeded.");
            return;
        case platform::FetchStatus::Failure:
            DebugLogger.LogError(std::string("FetchAsync : Request faulted. Reason = ") +
                                 ReasonName(info.failure) +
                                 ", ThrottledEndTime = " + std::to_string(info.throttledEndTimeMs) + ".");
            return;
        case platform::FetchStatus::Pending:
        case platform::FetchStatus::NoFetchYet:
            DebugLogger.LogError("FetchAsync : Request is still pending.");
            return;
    }
}

}  // namespace Brackwyn::OnlineManager
