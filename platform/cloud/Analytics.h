#pragma once
// Analytics events with typed parameters, the user id and user properties, sent in batches to the
// analytics service's collect endpoint. Each batch carries the user id and properties as they are
// when it is sent.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/cloud/BatchUploader.h"
#include "platform/http/HttpClient.h"

namespace platform {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

struct AnalyticsOptions {
    std::string host;  // the analytics service: {origin}/analytics
    std::string measurementId;
    std::string apiSecret;
    std::string clientId;  // this installation's id
    BatchUploader::Limits limits;
};

class Analytics {
public:
    Analytics(HttpClient& http, AnalyticsOptions options);

    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
    void LogEvent(const std::string& name, const AnalyticsParameter& parameter) {
        LogEvent(name, std::vector<AnalyticsParameter>{parameter});
    }
    // An empty id sends none.
    void SetUserId(std::string userId);
    // An empty value removes the property.
    void SetUserProperty(const std::string& name, std::string value);
    Task<void> Flush() { return uploader_.Flush(); }

private:
    HttpRequest BatchRequest(const std::vector<nlohmann::json>& events) const;

    AnalyticsOptions options_;
    mutable std::mutex mutex_;
    std::string userId_;
    std::map<std::string, std::string> userProperties_;
    BatchUploader uploader_;  // last: its sends read the fields above
};

}  // namespace platform
