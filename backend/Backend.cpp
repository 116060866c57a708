/*
 * Assembles the local backend, starts it and takes it down. The constructor checks the secrets,
 * builds Parts (data folder, three connections to one SQLite file, services, routes), seeds the
 * game settings, registers the economy functions, mounts the routes and starts the server last.
 * Requests then reach the services through the router, while Seed, Received and RegisterFunction
 * act on the same objects straight from the host process. The parts refer to one another, so their
 * order in Parts matters.
 */
#include "backend/Backend.h"

#include <cerrno>
#include <cstring>

#include "backend/AccountRoutes.h"
#include "backend/BackendContent.h"
#include "backend/BackendError.h"
#include "backend/Database.h"
#include "backend/DatabaseRoutes.h"
#include "backend/HttpServer.h"
#include "backend/Router.h"
#include "backend/ServiceRoutes.h"
#include "backend/functions/EconomyFunctions.h"
#include "engine/core/Log.h"
#include "platform/prefs/DataFolder.h"

namespace backend {
namespace {

// Runs inside the initialiser list of Parts, so the folder exists before the store or the token
// secret is opened in it. Failing to make it ends the start; a folder that others can write in
// brings a warning and is still used.
std::filesystem::path PreparedDataFolder(const std::filesystem::path& folder) {
    if (!platform::MakePrivateFolder(folder)) {
        throw BackendError("cannot make the backend's data folder " + folder.string() + ": " +
                           std::strerror(errno));
    }
    if (platform::OthersCanWrite(folder)) {
        engine::Log::Warning("[Backend]: other users can write in the data folder " + folder.string() +
                             ", where the token secret and the accounts are kept; give the backend a "
                             "folder of its own");
    }
    return folder;
}

platform::SqliteConnection StoreConnection(const std::filesystem::path& dataFolder) {
    // Every answered write must survive a crash of the process or the machine; readers go on beside
    // the one writer.
    const std::filesystem::path file = dataFolder / "backend.sqlite";
    // SQLite gives its log files the mode of the store's file.
    platform::MakePrivateFile(file);
    return platform::SqliteConnection(file, {platform::SqliteOptions::Journal::WriteAhead, true, 5000});
}

}  // namespace

// The store is opened once per part that writes, so that each keeps its own transactions.
struct Backend::Parts {
    // Members are initialised in the order they are declared below, whatever the order here.
    // `given` is moved away first, so the later parts must read the `settings` member.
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
          databaseRoutes(database, tokens, settings),
          accountRoutes(accounts, settings),
          serviceRoutes(settings, content, telemetry, functions, database, tokens, clock) {}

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
    Router router;
    // Empty until the routes are mounted. Declared last, it is also destroyed first, before the
    // router and the services that its threads use.
    std::optional<HttpServer> server;
};

// CheckSecrets comes before Parts, so a refused secret leaves no folder or store behind.
Backend::Backend(BackendSettings settings, WallClock clock) {
    settings.CheckSecrets();
    try {
        parts_ = std::make_unique<Parts>(std::move(settings), std::move(clock));
    } catch (const platform::SqliteError& error) {
        throw BackendError(error.what());
    }
    Parts& parts = *parts_;
    // Seeded without a check here, because BackendContent has already run TreeStore::Problem on
    // this value at the same path.
    if (const std::optional<nlohmann::json>& gameSettings = parts.content.GameSettings()) {
        parts.database.Seed(*DatabasePath::Parse("GameSettings"), *gameSettings);
    }

    functions::RegisterEconomyFunctions(parts.functions,
                                        StoreReceipts(platform::Bytes(parts.settings.providerSecret.begin(),
                                                                      parts.settings.providerSecret.end())));

    parts.databaseRoutes.Mount(parts.router);
    parts.accountRoutes.Mount(parts.router);
    parts.serviceRoutes.Mount(parts.router);
    // Serving begins here, so the seed, the functions and the routes must be in place by now.
    parts.server.emplace(parts.router, parts.settings);
    engine::Log::Info("[Backend]: serving on " + Origin());
}

Backend::~Backend() {
    // The streams are ended while the server still exists; the server then goes before parts_
    // frees the database and the routes its threads call.
    parts_->database.CloseListeners();
    parts_->server.reset();
}

int Backend::Port() const {
    return parts_->server->Port();
}

std::string Backend::Origin() const {
    return "http://" + parts_->settings.host + ":" + std::to_string(Port());
}

const BackendSettings& Backend::Settings() const {
    return parts_->settings;
}

void Backend::RegisterFunction(std::string name, CloudFunction function) {
    parts_->functions.Register(std::move(name), std::move(function));
}

void Backend::Seed(std::string_view path, const nlohmann::json& value) {
    // A path that does not parse yields no DatabasePath, so the reason for the error is asked of
    // DatabasePath::Problem with the raw text.
    const std::optional<DatabasePath> at = DatabasePath::Parse(path);
    if (!at) {
        throw BackendError("cannot seed " + std::string(path) + ": " +
                           DatabasePath::Problem(path).value_or(""));
    }
    if (std::optional<std::string> problem = TreeStore::Problem(*at, value)) {
        throw BackendError("cannot seed " + std::string(path) + ": " + *problem);
    }
    parts_->database.Seed(*at, value);
}

std::vector<nlohmann::json> Backend::Received(Telemetry::Kind kind) {
    return parts_->telemetry.Stored(kind);
}

}  // namespace backend
