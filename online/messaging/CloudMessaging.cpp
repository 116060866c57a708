/*
 * Starts the device's push service with the app id from the service settings and stores the
 * resulting subscription id, then sets the module's log level.
 */
#include "online/messaging/CloudMessaging.h"

#include "engine/content/TypeRegistry.h"
#include "online/manager/FirebaseManager.h"
#include "online/manager/OnlineManagerSettings.h"
#include "platform/push/PushService.h"

namespace Brackwyn::OnlineManager {

void CloudMessaging::Describe(engine::TypeBuilder<CloudMessaging>&) {}

void CloudMessaging::Initialize() {
    DebugLogger.Log("[CloudMessaging]::Initialize().");
    Instance().Init();
}

void CloudMessaging::Init() {
    DebugLogger.Log("[CloudMessaging]::Init().");
    OneSignalInit();
    FirebaseMessagingInit();
}

void CloudMessaging::OneSignalInit() {
    DebugLogger.Log("[CloudMessaging]::OneSignalInit().");
    const platform::ServiceSettings* settings = FirebaseManager::Startup().Settings();
    platform::PushService& push = platform::PushService::Device();
    // Unreadable settings still start the service, with an empty app id.
    push.Start(settings != nullptr ? settings->pushAppId : std::string());
    // Read once, straight after Start; nothing here refreshes it if the id changes later.
    OneSignalId = push.SubscriptionId();
}

void CloudMessaging::FirebaseMessagingInit() {
    // The level changes only here, so the messages logged earlier in the start still go out under
    // the previous level.
    DebugLogger.LoggingLevel =
        OnlineManagerSettings::LevelFor(OnlineManagerSettings::Instance().EnableCloudMessagingDebugLogging);
    DebugLogger.Log("[CloudMessaging]::FirebaseMessagingInit().");
}

}  // namespace Brackwyn::OnlineManager
