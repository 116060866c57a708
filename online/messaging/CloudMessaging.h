#pragma once
// Push messaging: started once by the backend manager, it keeps this device's push subscription id,
// which the profile stores with the player. A scene component made on "[CloudMessaging]" when none
// exists; its members are static and outlive the object, which a scene load ends.

#include <string>

#include "common/BwDebugLogger.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"

namespace Brackwyn::OnlineManager {

class CloudMessaging : public Common::Singleton<CloudMessaging> {
public:
    static void Describe(engine::TypeBuilder<CloudMessaging>& type);

    // This device's subscription id; empty until the push service has assigned one at the start.
    static inline std::string OneSignalId;
    // The messages carry "[CloudMessaging]::" themselves; raised by the settings' switch at the start.
    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly};

    static void Initialize();
    void Init();

private:
    void OneSignalInit();
    void FirebaseMessagingInit();
};

}  // namespace Brackwyn::OnlineManager
