#pragma once
// The local backend: a server on loopback that speaks the cloud's REST shapes (realtime database
// with streamed listeners, accounts and tokens, remote configuration, analytics and crash ingest,
// cloud functions) and keeps everything in one SQLite store in its data folder. It serves on its own
// threads from construction until destruction; the game starts one in-process when no remote host
// is set, tests start one on a free port.

#include <memory>
#include <string>
#include <string_view>

#include "backend/BackendSettings.h"
#include "backend/CloudFunctions.h"
#include "backend/Telemetry.h"
#include "backend/WallClock.h"

namespace backend {

class Backend {
public:
    // Throws BackendError when it cannot start: a secret is empty or shipped while the host is not
    // loopback (BackendSettings::CheckSecrets), the data folder or the store cannot be made, the
    // token secret is damaged, or the port cannot be bound.
    explicit Backend(BackendSettings settings, WallClock clock = SystemMilliseconds);
    // Ends open listener streams, stops serving and waits for the server's threads.
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    int Port() const;
    // "http://<host>:<port>", the origin every service host is under.
    std::string Origin() const;
    const BackendSettings& Settings() const;

    // Handlers by function name; see CloudFunctions.
    void RegisterFunction(std::string name, CloudFunction function);
    // Writes `value` (null removes) at the slash-separated `path` past the access rules, as the backend
    // seeds its game data: in-process only, out of every client's reach. Tests put players' records in
    // place with it. Throws BackendError for a path or value the store cannot hold.
    void Seed(std::string_view path, const nlohmann::json& value);
    // The analytics batches and crash reports received so far.
    std::vector<nlohmann::json> Received(Telemetry::Kind kind);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace backend
