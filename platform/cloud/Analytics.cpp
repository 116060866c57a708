/*
 * Turns each event into a JSON record and leaves queueing, timing and retries to the uploader,
 * which calls back into BatchRequest when a batch is about to go. The mutex guards the user id and
 * properties, which callers write and that callback reads. They are not stamped on events: one
 * logged before SetUserId still carries the id if its batch leaves afterwards.
 */
#include "platform/cloud/Analytics.h"

#include "platform/cloud/JsonText.h"

namespace platform {

// Capturing this holds because the uploader is destroyed first and is closed under the same lock
// that its builder runs under, so no batch is built from dead fields.
Analytics::Analytics(HttpClient& http, AnalyticsOptions options)
    : options_(std::move(options)),
      uploader_(
          http, [this](const std::vector<nlohmann::json>& events) { return BatchRequest(events); },
          options_.limits) {}

void Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        // Visiting keeps the value's own type, so an integer stays a JSON integer; a repeated name
        // keeps the last value.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    uploader_.Add({{"name", name}, {"params", std::move(params)}});
}

void Analytics::SetUserId(std::string userId) {
    std::lock_guard lock(mutex_);
    userId_ = std::move(userId);
}

void Analytics::SetUserProperty(const std::string& name, std::string value) {
    std::lock_guard lock(mutex_);
    if (value.empty()) {
        userProperties_.erase(name);
    } else {
        userProperties_[name] = std::move(value);
    }
}

HttpRequest Analytics::BatchRequest(const std::vector<nlohmann::json>& events) const {
    nlohmann::json body = {{"client_id", options_.clientId}, {"events", events}};
    {
        std::lock_guard lock(mutex_);
        if (!userId_.empty()) {
            body["user_id"] = userId_;
        }
        if (!userProperties_.empty()) {
            nlohmann::json properties = nlohmann::json::object();
            for (const auto& [name, value] : userProperties_) {
                properties[name] = {{"value", value}};
            }
            body["user_properties"] = std::move(properties);
        }
    }
    const std::string url =
        WithQuery(options_.host + "/mp/collect",
                  {{"measurement_id", options_.measurementId}, {"api_secret", options_.apiSecret}});
    return HttpRequest::Json(HttpMethod::Post, url, LossyJsonText(body), std::chrono::seconds(30));
}

}  // namespace platform
