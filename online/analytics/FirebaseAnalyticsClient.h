#pragma once
// The game's events to the backend's analytics, each named with the game's prefix when asked. The
// forms with parameters send nothing while the game statics turn event logging off; the form
// without sends always. Nothing is logged or reported back.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/Analytics.h"

namespace Brackwyn::OnlineManager {

class FirebaseAnalyticsClient {
public:
    static constexpr std::string_view EVENTS_PREFIX = "VXHEvents_";

    static void LogEvent(std::string_view EventName, bool usePrefix);
    static void LogEvent(std::string_view EventName, std::string_view ParameterName, double Parameter,
                         bool usePrefix);
    static void LogEvent(std::string_view EventName, std::string_view ParameterName, float Parameter,
                         bool usePrefix);
    static void LogEvent(std::string_view EventName, std::string_view ParameterName, int Parameter,
                         bool usePrefix);
    static void LogEvent(std::string_view EventName, std::string_view ParameterName, std::string Parameter,
                         bool usePrefix);
    static void LogEvent(std::string_view EventName, bool usePrefix,
                         const std::vector<platform::AnalyticsParameter>& Parameters);

    // The analytics user id, which the profile sets for a new player.
    static void SetUserId(std::string userId);
    static void SetUserProperty(const std::string& name, std::string value);

private:
    // Sends unless `gated` and event logging is off; nothing without a backend manager.
    static void Send(std::string_view EventName, bool usePrefix,
                     const std::vector<platform::AnalyticsParameter>& Parameters, bool gated);
};

}  // namespace Brackwyn::OnlineManager
