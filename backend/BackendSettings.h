#pragma once
// The local backend's settings. The token secret is not among them: it is made on first start and
// kept in the data folder, readable by the owner only (see TokenSecret).

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"

namespace backend {

struct BackendSettings {
    std::string host = "127.0.0.1";       // loopback: the local backend is never reachable from outside
    int port = 0;                         // 0 chooses a free port
    std::filesystem::path dataFolder;     // the store and the token secret; made when missing
    std::filesystem::path contentFolder;  // content/backend: game data seed and remote-config template
    std::string apiKey = "brackwyn-local-api-key";             // "key" every account call must carry
    std::string projectId = "brackwyn-local";                  // the ID tokens' audience
    std::string analyticsSecret = "brackwyn-local-analytics";  // "api_secret" of analytics batches
    // Shared with the sign-in stand-ins, which sign their provider credentials with it.
    std::string providerSecret = "brackwyn-local-provider-stand-in";
    int passwordIterations = 600000;  // PBKDF2 rounds for new password hashes
    int serverThreads = 16;           // each open database listener holds one

    // The folder of the backend's data in the game's user data folder (see platform/prefs/DataFolder.h).
    static std::filesystem::path DefaultDataFolder();
    // Settings from a JSON object of the fields above (by these names); unnamed fields keep their
    // defaults. Throws BackendError naming the field that has the wrong type or value.
    static BackendSettings FromJson(const nlohmann::json& object);
};

// The token signing secret of an installation: 32 random bytes in "<dataFolder>/token_secret",
// written on first start with owner-only permissions.
class TokenSecret {
public:
    // Throws BackendError when the file cannot be made or read, or holds no valid secret.
    static platform::Bytes LoadOrCreate(const std::filesystem::path& dataFolder);
};

}  // namespace backend
