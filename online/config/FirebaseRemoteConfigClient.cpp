/*
 * Starts the game's remote configuration and turns the service's texts into typed values.
 * Initialize() hands StartRoutine() to the backend manager; the routine sets the time limits,
 * registers defaults, fetches, activates and fills RemoteConfigValues before it raises
 * Initialized. Each text is read through Converted(), which falls back to a built-in default, so
 * text that does not convert still leaves a usable value. The flags Initialized and running_ keep
 * a second routine from starting, and End() clears them for a later start.
 */
#include "online/config/FirebaseRemoteConfigClient.h"

#include <charconv>
#include <chrono>
#include <string_view>

#include "online/config/IDFAPopUp.h"
#include "online/manager/FirebaseManager.h"

namespace Brackwyn::OnlineManager {
namespace {

// Waits, a frame at a time, until the service has answered.
template <class T>
auto Answered(const platform::Task<T>& task) {
    // The task is captured by copy, so the wait may be given a temporary such as the result of
    // SetDefaults(). Done covers failure and cancellation too, so the caller looks at the outcome
    // itself.
    return engine::WaitUntil([task] { return task.IsDone(); });
}

const char* ReasonName(platform::FetchFailure failure) {
    switch (failure) {
        case platform::FetchFailure::Throttled:
            return "Throttled";
        case platform::FetchFailure::Invalid:
            return "Invalid";
        // None shares the text of Error, since the name is asked for only after a failed status.
        case platform::FetchFailure::None:
        case platform::FetchFailure::Error:
            break;
    }
    return "Error";
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  true " the first kept index is 2 and the last is 5, so the length is 5 - 2 + 1 = 4.
    // The second search can't come up empty, because a non-blank character was found above.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Only `text` is lowered, so `word` must already be in lower case. The size test comes first
// because std::equal reads as many characters of `word` as `text` has.
bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
    return text.size() == word.size() &&
           std::equal(text.begin(), text.end(), word.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// "true" or "false" in any letter case, around blanks.
std::optional<bool> ParseBoolean(std::string_view text) {
    const std::string_view word = Trimmed(text);
    if (EqualsIgnoringCase(word, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(word, "false")) {
        return false;
    }
    return std::nullopt;
}

// A decimal integer, around blanks.
std::optional<int> ParseInteger(std::string_view text) {
    const std::string_view digits = Trimmed(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character it can't use, so its end must be the end of the
    // text: "12" gives 12, while "12a", "3.5" and "+4" are refused, as is a number too large for
    // int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

using Keys = FirebaseRemoteConfigClient::RCKeys;

// The key's converted value, or `fallback` with the failure in the log.
template <class T, class Parse>
T Converted(const platform::RemoteConfig& config, Keys key, Parse parse, T fallback) {
    const std::string& name = FirebaseRemoteConfigClient::RemoteConfigKeys().at(key);
    const std::string text = config.GetValue(name).StringValue();
    // Tests whether a value is present, not the value itself: the text "false" gives an optional
    // holding false, which is returned and isn't taken for a failed parse.
    if (std::optional<T> value = parse(text)) {
        return *value;
    }
    FirebaseRemoteConfigClient::DebugLogger.LogError("The value \"" + text + "\" of \"" + name +
                                                     "\" does not convert; the game uses its default.");
    return fallback;
}

}  // namespace

void FirebaseRemoteConfigClient::Values::Fill(const platform::RemoteConfig& config) {
    ControlScheme = SocialNetwork::ControlScheme::ManualDrivingAutoShooting;
    TutorialType = static_cast<SocialNetwork::TutorialType>(
        Converted(config, Keys::TutorialType, ParseInteger,
                  static_cast<int>(SocialNetwork::TutorialType::LongTutorial)));
    LocalizedCurrency = Converted(config, Keys::LocalizedCurrency, ParseBoolean, false);
    IDFA = Converted(
        config, Keys::IDFAPopUp,
        [](const std::string& text) { return Common::RecordJson::Read<IDFAPopUp>(text).value; }, IDFAPopUp{});
    CanShowIDFA = Converted(config, Keys::ShowIDFA, ParseBoolean, false);
    CanShowAds = Converted(config, Keys::ShowAds, ParseBoolean, false);
    ThresholdBeforeAdIsShown = Converted(config, Keys::ThresholdBeforeAdIsShown, ParseInteger, 1);
}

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
    // Without a manager nothing is marked, so the call can be repeated once one exists.
    if (Initialized || running_ || manager == nullptr) {
        return;
    }
    running_ = true;
    manager->StartSequence(StartRoutine());
}

void FirebaseRemoteConfigClient::End() {
    Initialized = false;
    RemoteConfigValues = {};
    // Cleared as well because a routine cut short never reaches the line that clears it, and
    // Initialize() would then refuse to start again.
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
    // A failed or canceled fetch is only logged. Activation and Fill() still run, so Initialized
    // is set and whoever waits for it isn't held up.
    if (!fetch.IsCompleted()) {
        DebugLogger.LogError("Couldn't fetch remote config. Error=" +
                             (fetch.IsFaulted() ? fetch.Error().description : std::string("canceled")));
    }
    co_await Answered(config.Activate());
    LogFetchStatus(config.Info());
    // The values are filled before the flag is raised, with no wait between, so code that sees
    // Initialized set finds them ready.
    RemoteConfigValues.Fill(config);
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
