/*
 * Sends events, the user id and user properties to the backend's analytics. The LogEvent forms
 * pack their values as parameters and meet in Send, which applies the logging switch and the
 * prefix. The service is looked up on every call, so whatever comes while there is none is
 * dropped, not queued.
 */
#include "online/analytics/FirebaseAnalyticsClient.h"

#include "interfaces/profile/IGameStatics.h"
#include "online/manager/FirebaseManager.h"

namespace Brackwyn::OnlineManager {
namespace {

// Null without a manager, and also while the manager has no cloud services; callers test the
// result each time and do not keep it.
platform::Analytics* Events() {
    FirebaseManager* manager = FirebaseManager::Instance();
    platform::CloudServices* services = manager != nullptr ? manager->FirebaseAppDI() : nullptr;
    return services != nullptr ? &services->Events() : nullptr;
}

// An editor value of the game statics, on unless they say otherwise.
bool EventLoggingAllowed() {
    const IGameStatics* statics = IGameStatics::Instance();
    return statics == nullptr || statics->AllowEventLogging;
}

}  // namespace

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, bool usePrefix) {
    Send(EventName, usePrefix, {}, false);
}

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, std::string_view ParameterName,
                                       double Parameter, bool usePrefix) {
    Send(EventName, usePrefix, {{std::string(ParameterName), Parameter}}, true);
}

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, std::string_view ParameterName,
                                       float Parameter, bool usePrefix) {
    // The float is widened and sent as a double, so 0.1f goes out as about 0.100000001.
    LogEvent(EventName, ParameterName, static_cast<double>(Parameter), usePrefix);
}

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, std::string_view ParameterName,
                                       int Parameter, bool usePrefix) {
    // Widening to 64 bits is exact for every int, and the value stays an integer.
    Send(EventName, usePrefix, {{std::string(ParameterName), std::int64_t{Parameter}}}, true);
}

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, std::string_view ParameterName,
                                       std::string Parameter, bool usePrefix) {
    Send(EventName, usePrefix, {{std::string(ParameterName), std::move(Parameter)}}, true);
}

void FirebaseAnalyticsClient::LogEvent(std::string_view EventName, bool usePrefix,
                                       const std::vector<platform::AnalyticsParameter>& Parameters) {
    // The switch applies here even when the list is empty.
    Send(EventName, usePrefix, Parameters, true);
}

void FirebaseAnalyticsClient::SetUserId(std::string userId) {
    if (platform::Analytics* events = Events()) {
        events->SetUserId(std::move(userId));
    }
}

void FirebaseAnalyticsClient::SetUserProperty(const std::string& name, std::string value) {
    if (platform::Analytics* events = Events()) {
        events->SetUserProperty(name, std::move(value));
    }
}

void FirebaseAnalyticsClient::Send(std::string_view EventName, bool usePrefix,
                                   const std::vector<platform::AnalyticsParameter>& Parameters, bool gated) {
    platform::Analytics* events = Events();
    // The game statics are asked only for gated events.
    if (events == nullptr || (gated && !EventLoggingAllowed())) {
        return;
    }
    // With the prefix, an event "Level" goes out as "VXHEvents_Level".
    const std::string name =
        usePrefix ? std::string(EVENTS_PREFIX) + std::string(EventName) : std::string(EventName);
    events->LogEvent(name, Parameters);
}

}  // namespace Brackwyn::OnlineManager
