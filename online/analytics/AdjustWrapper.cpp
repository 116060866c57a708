/*
 * Starts the attribution service and sends it the events whose names have a token. LogEvent looks
 * the name up in a table built once from the service settings, so the settings have to be there
 * before the first event.
 */
#include "online/analytics/AdjustWrapper.h"

#include "engine/core/Log.h"
#include "online/manager/FirebaseManager.h"
#include "platform/attribution/Attribution.h"

namespace Brackwyn::OnlineManager {

const std::map<std::string, std::string, std::less<>>& AdjustWrapper::EVENT_TOKENS() {
    // The table is built at the first call and kept. If there are no settings at that moment it
    // stays empty for the rest of the process.
    static const std::map<std::string, std::string, std::less<>> tokens = [] {
        const platform::ServiceSettings* settings = FirebaseManager::Startup().Settings();
        return settings != nullptr
                   ? std::map<std::string, std::string, std::less<>>(settings->attributionEventTokens.begin(),
                                                                     settings->attributionEventTokens.end())
                   : std::map<std::string, std::string, std::less<>>();
    }();
    return tokens;
}

void AdjustWrapper::InitializeSDK() {
    // Once the service has started, further calls end here. A call that failed for lack of
    // settings can be repeated later.
    if (platform::Attribution::Device().Started()) {
        return;
    }
    const platform::ServiceSettings* settings = FirebaseManager::Startup().Settings();
    if (settings == nullptr) {
        engine::Log::Error("[AdjustWrapper]: No service settings, so attribution is not started.");
        return;
    }
    platform::Attribution::Device().Start(settings->attributionAppToken);
}

void AdjustWrapper::LogEvent(std::string_view eventName,
                             const std::map<std::string, std::string>& parameters) {
    // The table's std::less<> compares a string_view with the keys directly, so the lookup builds
    // no string.
    const auto token = EVENT_TOKENS().find(eventName);
    if (token == EVENT_TOKENS().end()) {
        engine::Log::Info("Trying to log an undefined event: \"" + std::string(eventName) + "\"");
        return;
    }
    platform::AttributionEvent event;
    event.token = token->second;
    event.callbackParameters.assign(parameters.begin(), parameters.end());
    platform::Attribution::Device().TrackEvent(std::move(event));
}

}  // namespace Brackwyn::OnlineManager
