#pragma once
// The online library's settings asset, the named resource "BW_OnlineMan-Settings": one debug-log
// switch for each module (true raises the module's logger from ErrorsOnly to Informational) and the
// realtime database's address.

#include <string>
#include <string_view>

#include "common/BwDebugLogger.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"

namespace Brackwyn::OnlineManager {

class OnlineManagerSettings : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<OnlineManagerSettings>& type);

    static constexpr std::string_view kResourceName = "BW_OnlineMan-Settings";

    bool EnableFirebaseManagerDebugLogging = false;  // the backend manager, and the database SDK's own level
    bool EnableAuthDebugLogging = false;             // the authentication client and the sign-in facade
    bool EnableDatabaseDebugLogging = false;         // the database client
    bool EnableStorageDebugLogging = false;          // a storage module; nothing reads it
    bool EnableStorageCacheDebugLogging = false;     // a storage cache; nothing reads it
    bool EnableCloudMessagingDebugLogging = false;   // push messaging

    // The database host of the service settings, set when the backend manager has started the
    // services (a local backend's port is known only then); empty before.
    static inline std::string EditorDatabaseUrl;

    // The settings of the loaded content pack; without them an error in the log and settings whose
    // every switch is off, kept from then on.
    static const OnlineManagerSettings& Instance();

    // The logger level a module's switch stands for.
    static DebugLoggingLevel LevelFor(bool enabled) {
        return enabled ? DebugLoggingLevel::Informational : DebugLoggingLevel::ErrorsOnly;
    }
};

}  // namespace Brackwyn::OnlineManager
