#pragma once
// The attribution service: started once for the build's app token, then its events: only the names
// of the token table (the service settings' "attribution" tokens) reach it; any other is logged and
// dropped.

#include <map>
#include <string>
#include <string_view>

namespace Brackwyn::OnlineManager {

class AdjustWrapper {
public:
    // Event name to the service's event token, read once from the service settings.
    static const std::map<std::string, std::string, std::less<>>& EVENT_TOKENS();

    // Starts the service once for the process with the service settings' app token; without settings
    // it stays off, logged.
    static void InitializeSDK();

    // `parameters` become the event's callback parameters, in the map's order.
    static void LogEvent(std::string_view eventName,
                         const std::map<std::string, std::string>& parameters = {});
};

}  // namespace Brackwyn::OnlineManager
