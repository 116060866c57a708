#pragma once
// The remote configuration client: defaults, a fetch of the service's values with a time-out that
// reuses values younger than a cache age, activation, typed values by key and the last fetch's
// status. Fetched and active values are kept in a cache file, so that a device that fetched once has
// those values offline at its next start. Tasks end on a transport worker thread.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/Task.h"
#include "platform/cloud/WallClock.h"
#include "platform/http/HttpClient.h"

namespace platform {

enum class ConfigSource {
    Static,   // neither fetched nor given a default: the empty text
    Default,  // from SetDefaults
    Remote,   // from an activated fetch
};

class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(std::string text, ConfigSource source) : text_(std::move(text)), source_(source) {}

    const std::string& StringValue() const { return text_; }
    // The number the text holds ("." as the decimal point), 0 when it holds none.
    double DoubleValue() const;
    // The whole number the text holds, cut toward zero from a decimal one; 0 when it holds none.
    std::int64_t LongValue() const;
    // True for "true", "1", "yes", "on", "t" or "y" in any letter case, around blanks; else false.
    bool BooleanValue() const;
    ConfigSource Source() const { return source_; }

private:
    std::string text_;
    ConfigSource source_ = ConfigSource::Static;
};

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailure { None, Error, Throttled, Invalid };

struct FetchInfo {
    FetchStatus lastStatus = FetchStatus::NoFetchYet;
    FetchFailure failure = FetchFailure::None;
    std::int64_t fetchTimeMs = 0;         // when the values in hand were fetched; 0 before any
    std::int64_t throttledEndTimeMs = 0;  // until when the service asked not to be asked again
};

struct RemoteConfigSettings {
    std::chrono::milliseconds fetchTimeout{30000};
    std::chrono::milliseconds minimumFetchInterval{std::chrono::hours(12)};
};

struct RemoteConfigOptions {
    std::string host;  // the remote-config service: {origin}/remoteconfig
    std::string projectId;
    std::string appId;
    std::string appInstanceId;
    std::filesystem::path cacheFile;  // empty: nothing is kept across runs
    WallClock clock;                  // the system clock by default
};

class RemoteConfig {
public:
    RemoteConfig(HttpClient& http, RemoteConfigOptions options);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    void SetSettings(RemoteConfigSettings settings);
    // Strings, numbers and booleans; numbers and booleans are kept as their JSON text.
    Task<void> SetDefaults(const std::map<std::string, nlohmann::json>& defaults);
    // Fetches unless the values in hand are younger than `cacheExpiration`. A service that answered
    // 429 is left alone until the end its "Retry-After" gave (a minute when it gave none): a fetch
    // before then fails at once as Throttled, without a request.
    Task<void> Fetch(std::chrono::milliseconds cacheExpiration);
    // Fetch with the settings' minimum fetch interval as the cache age.
    Task<void> Fetch();
    // Makes the fetched values the active ones; true when there were new fetched values.
    Task<bool> Activate();

    ConfigValue GetValue(std::string_view key) const;
    // Every key that has a default or an active value, in order.
    std::vector<std::string> Keys() const;
    FetchInfo Info() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
