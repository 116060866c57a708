/*
 * Registers the online library's types with the type registry, after the HUD library's types, and
 * only when the registry accepts the library as new.
 */
#include "online/OnlineContent.h"

#include "engine/content/TypeRegistry.h"
#include "hud/HudContent.h"
#include "online/ads/MediationAdvertismentsBase.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/FirebaseManager.h"
#include "online/manager/OnlineManagerSettings.h"
#include "online/messaging/CloudMessaging.h"
#include "online/networking/NetworkinMan.h"
#include "online/profanity/ProfanityFilter.h"

void RegisterOnlineContent(engine::TypeRegistry& registry) {
    // This function's own address serves as the library's key. On a false answer it returns before
    // touching the HUD content or adding a type.
    if (!registry.AddLibrary(RegisterOnlineContent)) {
        return;
    }
    RegisterHudContent(registry);

    registry.Add<Brackwyn::OnlineManager::OnlineManagerSettings>();
    registry.Add<Brackwyn::OnlineManager::FirebaseManager>();
    registry.Add<Brackwyn::OnlineManager::CloudMessaging>();
    registry.Add<ConnectivityTest>();
    registry.Add<Brackwyn::Networking::NetworkinMan>();
    registry.Add<ProfanityLists>();
    registry.Add<MediationAdvertismentsBase>();
}
