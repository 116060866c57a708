#pragma once
// The attribution service's events: only the names of the token table (the service settings'
// "attribution" tokens) reach it; any other is logged and dropped.

#include <map>
#include <string>
#include <string_view>

namespace Brackwyn::OnlineManager {

class AdjustWrapper {
public:
    // Event name to the service's event token, read once from the service settings.
    static const std::map<std::string, std::string, std::less<>>& EVENT_TOKENS();

    // `parameters` become the event's callback parameters, in the map's order.
    static void LogEvent(std::string_view eventName,
                         const std::map<std::string, std::string>& parameters = {});
};

}  // namespace Brackwyn::OnlineManager
