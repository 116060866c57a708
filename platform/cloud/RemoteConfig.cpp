/*
 * Fetches configuration values from the service and serves them by key, falling back to defaults.
 * Fetch sends the request, Fetched parses the answer into the fetched set and writes the cache
 * file, and Activate copies that set to the active one, which GetValue reads first. RemoteConfig
 * is a thin front over a State that request callbacks share, so an answer arriving after the
 * client's end still finds its memory. One non-recursive mutex guards the value sets, settings and
 * status, so helpers differ in whether the caller must hold it.
 */
#include "platform/cloud/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/prefs/DataFolder.h"

namespace platform {
namespace {

using Json = nlohmann::json;
using Entries = std::map<std::string, std::string, std::less<>>;

// How long a throttled service is left alone when it does not say.
constexpr std::int64_t kThrottleMilliseconds = 60000;

// When a throttled service may be asked again, from its "Retry-After": a number of seconds or an
// HTTP date; the default pause when it gives neither.
std::int64_t ThrottleEnd(const HttpResponse& response, std::int64_t now) {
    // With "120" the pause ends 120000 ms after now. The whole header must be a number, so a date
    // or a missing header fails here and goes on to the next form.
    const std::string retryAfter = response.Header("Retry-After");
    std::int64_t seconds = 0;
    const char* end = retryAfter.data() + retryAfter.size();
    if (const auto [stop, error] = std::from_chars(retryAfter.data(), end, seconds);
        error == std::errc() && stop == end && seconds >= 0) {
        return now + seconds * 1000;
    }
    std::tm date{};
    if (const char* stop = strptime(retryAfter.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &date);
        stop != nullptr && *stop == '\0') {
        // timegm reads the fields as UTC, which the GMT date needs; mktime would shift the result
        // by the local time zone.
        return static_cast<std::int64_t>(timegm(&date)) * 1000;
    }
    return now + kThrottleMilliseconds;
}

std::string_view Trimmed(std::string_view text) {
    // isspace is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast. The result is a view into the caller's text and must not outlive it.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Strings are kept without quotes and other values as JSON text, so 5 becomes "5" and true becomes
// "true". Anything but an object gives an empty set.
Entries EntriesFrom(const Json& object) {
    Entries entries;
    if (object.is_object()) {
        for (const auto& [key, value] : object.items()) {
            entries[key] = value.is_string() ? value.get<std::string>() : value.dump();
        }
    }
    return entries;
}

}  // namespace

// from_chars ignores the locale, so the decimal point is the same on every device. Text left over
// after the number makes the whole value 0: "12px" gives 0, not 12.
double ConfigValue::DoubleValue() const {
    const std::string_view text = Trimmed(text_);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0.0;
}

std::int64_t ConfigValue::LongValue() const {
    const double value = DoubleValue();
    // from_chars also accepts "inf" and "nan", which have no integer form and so become 0. The
    // cast drops the fraction: "3.9" gives 3 and "-3.9" gives -3.
    return std::isfinite(value) ? static_cast<std::int64_t>(value) : 0;
}

bool ConfigValue::BooleanValue() const {
    std::string text(Trimmed(text_));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true" || text == "1" || text == "yes" || text == "on" || text == "t" || text == "y";
}

// Held by the RemoteConfig and by the callback of each request in flight, and freed with the last
// of them. After construction, options is only read and needs no lock; the fields below the mutex
// do.
struct RemoteConfig::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    RemoteConfigOptions options;

    mutable std::mutex mutex;
    bool closed = false;
    RemoteConfigSettings settings;
    Entries defaults;
    Entries fetched;
    Entries active;
    bool fetchedIsNew = false;  // fetched since the last activation
    FetchInfo info;

    State(HttpClient& client, RemoteConfigOptions given) : http(client), options(std::move(given)) {
        if (!options.clock) {
            options.clock = SystemMilliseconds;
        }
    }

    // Takes no lock, as the constructor calls it before another thread can know the object.
    void Load() {
        std::error_code error;
        if (options.cacheFile.empty() || !std::filesystem::exists(options.cacheFile, error)) {
            return;
        }
        std::ifstream in(options.cacheFile);
        // With exceptions turned off, unreadable JSON comes back as a discarded value, which is
        // not an object and so fails the check below. A file without a whole-number fetch time is
        // rejected as well, since the age of its values would be unknown.
        const Json cache = Json::parse(in, nullptr, false);
        if (!cache.is_object() || !cache.value("fetchTimeMs", Json()).is_number_integer()) {
            engine::Log::Error("RemoteConfig: the cache file '" + options.cacheFile.string() +
                               "' is damaged; starting from the defaults.");
            return;
        }
        fetched = EntriesFrom(cache.value("fetched", Json()));
        active = EntriesFrom(cache.value("active", Json()));
        // Keeping this flag lets values that were fetched but not activated in one run be
        // activated in the next.
        const Json isNew = cache.value("fetchedIsNew", Json());
        fetchedIsNew = isNew.is_boolean() && isNew.get<bool>();
        info.fetchTimeMs = cache["fetchTimeMs"].get<std::int64_t>();
    }

    // The caller must hold the mutex. A failed write is only logged, and the values in memory stay
    // in use.
    void SaveLocked() const {
        if (options.cacheFile.empty()) {
            return;
        }
        const Json cache = {{"fetched", fetched},
                            {"active", active},
                            {"fetchedIsNew", fetchedIsNew},
                            {"fetchTimeMs", info.fetchTimeMs}};
        if (!WritePrivateFile(options.cacheFile, cache.dump())) {
            engine::Log::Error("RemoteConfig: cannot write the cache file '" + options.cacheFile.string() +
                               "'.");
        }
    }

    // Takes the mutex itself, so the caller must not hold it. The fetched values and their time
    // are left alone, so a failed fetch does not age or discard what is in hand. A throttledUntil
    // of 0 means no pause.
    void Failed(FetchFailure failure, std::int64_t throttledUntil) {
        std::lock_guard lock(mutex);
        info.lastStatus = FetchStatus::Failure;
        info.failure = failure;
        info.throttledEndTimeMs = throttledUntil;
    }

    Task<void> Fetch(std::chrono::milliseconds cacheExpiration) {
        TaskSource<void> source;
        std::lock_guard lock(mutex);
        const std::int64_t now = options.clock();
        // Tested before the pause, so values that are young enough succeed even while the service
        // throttles. With an expiration of 12 hours, values fetched an hour ago are reused; with
        // 0, a request follows unless the clock has gone back. A fetch time of 0 means there has
        // been no fetch.
        if (info.fetchTimeMs > 0 && now - info.fetchTimeMs < cacheExpiration.count()) {
            info.lastStatus = FetchStatus::Success;
            info.failure = FetchFailure::None;
            source.SetResult();
            return source.GetTask();
        }
        if (closed) {
            source.SetCanceled();
            return source.GetTask();
        }
        // Asking a service that throttles us before it said we may would only prolong the pause.
        if (now < info.throttledEndTimeMs) {
            info.lastStatus = FetchStatus::Failure;
            info.failure = FetchFailure::Throttled;
            source.SetError({"The remote configuration service is throttling fetches.", 0});
            return source.GetTask();
        }
        info.lastStatus = FetchStatus::Pending;
        const Json body = {{"appInstanceId", options.appInstanceId}, {"appId", options.appId}};
        const std::string url =
            options.host + "/v1/projects/" + UrlEncode(options.projectId) + "/namespaces/firebase:fetch";
        // The captured shared_ptr keeps the State alive until the answer has been handled, even if
        // the RemoteConfig is destroyed first.
        http.Send(HttpRequest::Json(HttpMethod::Post, url, body.dump(), settings.fetchTimeout),
                  [self = shared_from_this(), source](const HttpResponse& response) {
                      self->Fetched(response, source);
                  });
        return source.GetTask();
    }

    // Sorts the answer from the least usable to the good one. The 429 test must precede
    // HasErrorStatus, or throttling would be recorded as Invalid and its pause lost. After the
    // other failures the pause is 0, so the next Fetch may ask at once.
    void Fetched(const HttpResponse& response, const TaskSource<void>& source) {
        const std::int64_t now = options.clock();
        if (response.TransportFailed() || response.statusCode >= 500) {
            Failed(FetchFailure::Error, 0);
            source.SetError(
                {"The remote configuration could not be fetched: " + response.error, response.statusCode});
            return;
        }
        if (response.statusCode == 429) {
            Failed(FetchFailure::Throttled, ThrottleEnd(response, now));
            source.SetError({"The remote configuration service is throttling fetches.", response.statusCode});
            return;
        }
        const Json answer = Json::parse(response.body, nullptr, false);
        if (response.HasErrorStatus() || !answer.is_object()) {
            Failed(FetchFailure::Invalid, 0);
            source.SetError({"The remote configuration service refused the fetch (" + response.error + ").",
                             response.statusCode});
            return;
        }
        {
            // The block frees the mutex before SetResult, so that code run by the task's end can
            // call Activate or GetValue without a deadlock.
            std::lock_guard lock(mutex);
            // The new set replaces the old one whole: a key the service no longer sends
            // disappears, and an answer without "entries" gives an empty set.
            fetched = EntriesFrom(answer.value("entries", Json::object()));
            fetchedIsNew = true;
            info.lastStatus = FetchStatus::Success;
            info.failure = FetchFailure::None;
            info.fetchTimeMs = now;
            SaveLocked();
        }
        source.SetResult();
    }
};

RemoteConfig::RemoteConfig(HttpClient& http, RemoteConfigOptions options)
    : state_(std::make_shared<State>(http, std::move(options))) {
    state_->Load();
}

// Requests in flight are not cancelled: their callbacks can still store and save an answer. The
// flag only stops a Fetch that would need a new request.
RemoteConfig::~RemoteConfig() {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
}

void RemoteConfig::SetSettings(RemoteConfigSettings settings) {
    std::lock_guard lock(state_->mutex);
    state_->settings = settings;
}

Task<void> RemoteConfig::SetDefaults(const std::map<std::string, nlohmann::json>& defaults) {
    {
        std::lock_guard lock(state_->mutex);
        // Replaces all earlier defaults rather than merging with them.
        state_->defaults = EntriesFrom(Json(defaults));
    }
    return CompletedTask();
}

Task<void> RemoteConfig::Fetch(std::chrono::milliseconds cacheExpiration) {
    return state_->Fetch(cacheExpiration);
}

Task<void> RemoteConfig::Fetch() {
    std::chrono::milliseconds interval;
    {
        // The lock covers only this read, because the Fetch called below locks the same mutex
        // again.
        std::lock_guard lock(state_->mutex);
        interval = state_->settings.minimumFetchInterval;
    }
    return Fetch(interval);
}

Task<bool> RemoteConfig::Activate() {
    std::lock_guard lock(state_->mutex);
    const bool changed = state_->fetchedIsNew;
    if (changed) {
        // Copied, not moved, because SaveLocked writes both sets and a later start loads both. A
        // second call without a new fetch returns false, while a fetch that brought identical
        // values still counts as new.
        state_->active = state_->fetched;
        state_->fetchedIsNew = false;
        state_->SaveLocked();
    }
    return CompletedTask<bool>(changed);
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    // Values fetched but not yet activated are not consulted, so what the game reads changes only
    // at Activate. The maps' transparent std::less<> lets a string_view be looked up without
    // building a string.
    if (const auto match = state_->active.find(key); match != state_->active.end()) {
        return ConfigValue(match->second, ConfigSource::Remote);
    }
    if (const auto match = state_->defaults.find(key); match != state_->defaults.end()) {
        return ConfigValue(match->second, ConfigSource::Default);
    }
    return ConfigValue();
}

std::vector<std::string> RemoteConfig::Keys() const {
    std::lock_guard lock(state_->mutex);
    // The set merges keys found in both maps into one and gives the sorted order.
    std::set<std::string> keys;
    for (const auto& [key, value] : state_->defaults) {
        keys.insert(key);
    }
    for (const auto& [key, value] : state_->active) {
        keys.insert(key);
    }
    return {keys.begin(), keys.end()};
}

FetchInfo RemoteConfig::Info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

}  // namespace platform
