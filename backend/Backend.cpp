#include "backend/Backend.h"

#include <httplib.h>

#include <thread>

#include "backend/AccountRoutes.h"
#include "backend/BackendContent.h"
#include "backend/BackendError.h"
#include "backend/Database.h"
#include "backend/DatabaseRoutes.h"
#include "backend/HttpReplies.h"
#include "backend/ServiceRoutes.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

constexpr std::size_t kMaxRequestBytes = 32 * 1024 * 1024;

std::filesystem::path PreparedDataFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw BackendError("cannot make the backend's data folder " + folder.string() + ": " +
                           error.message());
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return folder;
}

platform::SqliteConnection StoreConnection(const std::filesystem::path& dataFolder) {
    // Every answered write must survive a crash of the process or the machine; readers go on beside
    // the one writer.
    return platform::SqliteConnection(dataFolder / "backend.sqlite",
                                      {platform::SqliteOptions::Journal::WriteAhead, true, 5000});
}

}  // namespace

// The store is opened once per part that writes, so that each keeps its own transactions.
struct Backend::Parts {
    Parts(BackendSettings given, WallClock givenClock)
        : settings(std::move(given)),
          clock(std::move(givenClock)),
          dataFolder(PreparedDataFolder(settings.dataFolder)),
          databaseConnection(StoreConnection(dataFolder)),
          accountConnection(StoreConnection(dataFolder)),
          telemetryConnection(StoreConnection(dataFolder)),
          database(databaseConnection, clock),
          tokens(TokenSecret::LoadOrCreate(dataFolder), settings.projectId, clock),
          credentials(platform::Bytes(settings.providerSecret.begin(), settings.providerSecret.end())),
          accounts(accountConnection, tokens, credentials, settings.passwordIterations),
          telemetry(telemetryConnection, clock),
          content(settings.contentFolder),
          databaseRoutes(database, tokens),
          accountRoutes(accounts, settings.apiKey),
          serviceRoutes(settings, content, telemetry, functions, database, tokens) {}

    BackendSettings settings;
    WallClock clock;
    std::filesystem::path dataFolder;
    platform::SqliteConnection databaseConnection;
    platform::SqliteConnection accountConnection;
    platform::SqliteConnection telemetryConnection;
    Database database;
    IdTokens tokens;
    ProviderCredentials credentials;
    Accounts accounts;
    Telemetry telemetry;
    BackendContent content;
    CloudFunctions functions;
    // The routes' handlers refer to these, so they live as long as the server.
    DatabaseRoutes databaseRoutes;
    AccountRoutes accountRoutes;
    ServiceRoutes serviceRoutes;
    httplib::Server server;
    std::thread serving;
    int port = 0;
};

Backend::Backend(BackendSettings settings, WallClock clock) {
    try {
        parts_ = std::make_unique<Parts>(std::move(settings), std::move(clock));
    } catch (const platform::SqliteError& error) {
        throw BackendError(error.what());
    }
    Parts& parts = *parts_;
    if (const std::optional<nlohmann::json>& gameSettings = parts.content.GameSettings()) {
        parts.database.Seed(*DatabasePath::Parse("GameSettings"), *gameSettings);
    }

    httplib::Server& server = parts.server;
    const auto threads = static_cast<std::size_t>(parts.settings.serverThreads);
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(kMaxRequestBytes);
    // A reply's headers and body go out as separate writes; without this the body waits for the
    // client's delayed acknowledgement (some 40 ms on Linux) whenever the client does not ask quickly.
    server.set_tcp_nodelay(true);
    server.set_exception_handler(
        [](const httplib::Request& request, httplib::Response& response, std::exception_ptr thrown) {
            std::string what = "unknown error";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& error) {
                what = error.what();
            } catch (...) {
            }
            // The path only: queries carry tokens and keys.
            engine::Log::Error("[Backend]: " + request.method + " " + request.path + " failed: " + what);
            ReplyJson(response, 500, {{"error", "Internal error"}});
        });
    parts.databaseRoutes.Mount(server);
    parts.accountRoutes.Mount(server);
    parts.serviceRoutes.Mount(server);

    parts.port =
        parts.settings.port == 0
            ? server.bind_to_any_port(parts.settings.host)
            : (server.bind_to_port(parts.settings.host, parts.settings.port) ? parts.settings.port : -1);
    if (parts.port <= 0) {
        throw BackendError("cannot serve on " + parts.settings.host + ":" +
                           std::to_string(parts.settings.port));
    }
    parts.serving = std::thread([&server] { server.listen_after_bind(); });
    // Stopping a server that has not begun to listen would leave it listening forever.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    engine::Log::Info("[Backend]: serving on " + Origin());
}

Backend::~Backend() {
    parts_->database.CloseListeners();
    parts_->server.stop();
    parts_->serving.join();
}

int Backend::Port() const {
    return parts_->port;
}

std::string Backend::Origin() const {
    return "http://" + parts_->settings.host + ":" + std::to_string(parts_->port);
}

const BackendSettings& Backend::Settings() const {
    return parts_->settings;
}

void Backend::RegisterFunction(std::string name, CloudFunction function) {
    parts_->functions.Register(std::move(name), std::move(function));
}

std::vector<nlohmann::json> Backend::Received(Telemetry::Kind kind) {
    return parts_->telemetry.Stored(kind);
}

}  // namespace backend
