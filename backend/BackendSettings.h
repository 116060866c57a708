#pragma once
// The local backend's settings. The token secret is not among them: it is made on first start and
// kept in the data folder, readable by the owner only (see TokenSecret); nor are the secrets it shares
// with the game, which are the installation's own (see LocalSecrets).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/crypto/Crypto.h"

namespace backend {

struct BackendSettings {
    std::string host = "127.0.0.1";       // loopback: the local backend is never reachable from outside
    int port = 0;                         // 0 chooses a free port
    std::filesystem::path dataFolder;     // the store and the token secret; made when missing
    std::filesystem::path contentFolder;  // content/backend: game data seed and remote-config template
    std::string apiKey = "brackwyn-local-api-key";  // "key" every account call must carry
    std::string projectId = "brackwyn-local";       // the ID tokens' audience
    // Shared with the game: "api_secret" of analytics batches, and the key the sign-in stand-ins sign
    // their provider credentials with, and the store stand-in its receipts. None ships: on loopback they are
    // the installation's own (LocalSecrets); a backend that others can reach needs them set (CheckSecrets).
    std::string analyticsSecret;
    std::string providerSecret;
    int passwordIterations = 600000;  // PBKDF2 rounds for new password hashes

    // The server's threads. None waits on a client: an open listener or a slow client holds none.
    int ioThreads = 2;        // read and write the connections
    int workerThreads = 4;    // answer requests (the store's reads and writes)
    int passwordThreads = 2;  // hash passwords, so that a flood of sign-ins holds up nothing else

    // Limits; each refusal is a JSON error and one log line.
    double headSeconds = 10;            // to receive a request's head, from when the server waits for it
    double bodySeconds = 60;            // to receive a request's body, and to send each answer
    int maxConnections = 512;           // open connections in all (503 beyond)
    int maxConnectionsPerClient = 256;  // open connections from one address (503 beyond)
    int maxStreams = 256;               // open listener streams (503 beyond)
    int maxJsonDepth = 64;              // nesting levels of a JSON body (400 beyond)
    std::int64_t databaseBodyBytes = 16 << 20;  // a database write (413 beyond)
    std::int64_t functionBodyBytes = 32 << 20;  // a form to a cloud function: any transaction queue fits
    std::int64_t serviceBodyBytes = 1 << 20;    // accounts, tokens, remote config, analytics, crash reports

    // The folder of the backend's data in the game's user data folder (see platform/prefs/DataFolder.h).
    static std::filesystem::path DefaultDataFolder();
    // Settings from a JSON object of the fields above (by these names); unnamed fields keep their
    // defaults. Throws BackendError naming the field that has the wrong type or value.
    static BackendSettings FromJson(const nlohmann::json& object);

    // Gives the secrets left empty the installation's own, when the backend serves on loopback only.
    void TakeLocalSecrets(const std::filesystem::path& folder);
    // Throws BackendError naming the secret that is empty or one that shipped, when the host is not
    // loopback.
    void CheckSecrets() const;
};

// The secrets that the game, its in-process backend and brackwyn_backend share on one installation:
// 32 random bytes each, made once into owner-only files of the user's data folder.
struct LocalSecrets {
    std::string providerSecret;
    std::string analyticsSecret;

    // Throws BackendError when a file cannot be made or read, or holds no valid secret.
    static LocalSecrets LoadOrCreate(const std::filesystem::path& folder);
    // The user's data folder.
    static std::filesystem::path DefaultFolder();
};

// Why `value` cannot be a secret of a service that others can reach (it is empty, or a value that
// shipped with the game and so is public); none when it can.
std::optional<std::string> SecretProblem(std::string_view value);

// The token signing secret of an installation: 32 random bytes in "<dataFolder>/token_secret",
// written on first start with owner-only permissions.
class TokenSecret {
public:
    // Throws BackendError when the file cannot be made or read, or holds no valid secret.
    static platform::Bytes LoadOrCreate(const std::filesystem::path& dataFolder);
};

}  // namespace backend
