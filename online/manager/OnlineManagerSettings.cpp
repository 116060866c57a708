/*
 * Maps the settings asset's debug switches to named fields and finds the asset in the loaded
 * content, with a default object standing in when there is none.
 */
#include "online/manager/OnlineManagerSettings.h"

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace Brackwyn::OnlineManager {

// EditorDatabaseUrl is left out because it is a static value set at run time, not part of the
// asset.
void OnlineManagerSettings::Describe(engine::TypeBuilder<OnlineManagerSettings>& type) {
    type.Field("EnableFirebaseManagerDebugLogging", &OnlineManagerSettings::EnableFirebaseManagerDebugLogging)
        .Field("EnableAuthDebugLogging", &OnlineManagerSettings::EnableAuthDebugLogging)
        .Field("EnableDatabaseDebugLogging", &OnlineManagerSettings::EnableDatabaseDebugLogging)
        .Field("EnableStorageDebugLogging", &OnlineManagerSettings::EnableStorageDebugLogging)
        .Field("EnableStorageCacheDebugLogging", &OnlineManagerSettings::EnableStorageCacheDebugLogging)
        .Field("EnableCloudMessagingDebugLogging", &OnlineManagerSettings::EnableCloudMessagingDebugLogging);
}

const OnlineManagerSettings& OnlineManagerSettings::Instance() {
    // The pack holds its one copy for the process, so it is looked up rather than kept here.
    if (engine::Content::Exists()) {
        if (const auto* loaded = engine::Content::Get().Resource<OnlineManagerSettings>(kResourceName)) {
            return *loaded;
        }
    }
    // The initialiser runs once, so the error is logged once however often the asset is missing.
    // The object is not deleted, which keeps returned references valid, and a pack loaded later
    // still wins through the lookup above.
    static const OnlineManagerSettings* const fallback = [] {
        engine::Log::Error(
            "BW Online Manager settings not found! Please go to menu Brackwyn > OnlineManager > Settings to "
            "setup the plugin.");
        return new OnlineManagerSettings();
    }();
    return *fallback;
}

}  // namespace Brackwyn::OnlineManager
