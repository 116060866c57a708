/*
 * Translates the shared hosts, settings and caller's options into each client's own option struct,
 * then builds the clients from them on the one HttpClient. C++ initialises members in the order of
 * their declaration, and the constructor depends on it: the hosts and the installation id must
 * exist before the clients whose options read them, and auth_ before the database that asks it for
 * tokens. Remote configuration and analytics are given the same installation id.
 */
#include "platform/cloud/CloudServices.h"

#include <fstream>

#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/DataFolder.h"

namespace platform {
namespace {

// An id is 16 random bytes written as 32 hex digits, hence the length test: a missing, empty or
// cut-off file fails it and leads to a fresh id. A failed write is only logged, so the caller gets
// an id either way.
std::string LoadOrMakeInstallationId(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "installation_id";
    std::string id;
    if (std::ifstream in(file); in >> id && id.size() == 32) {
        return id;
    }
    id = Crypto::ToHex(Crypto::RandomBytes(16));
    if (!MakePrivateFolder(dataFolder) || !WritePrivateFile(file, id)) {
        engine::Log::Error("CloudServices: cannot keep the installation id in '" + file.string() +
                           "'; this run uses a new one.");
    }
    return id;
}

CloudAuthOptions AuthOptions(const ServiceHosts& hosts, const ServiceSettings& settings,
                             const CloudServicesOptions& options) {
    CloudAuthOptions auth;
    auth.authHost = hosts.auth;
    auth.tokenHost = hosts.token;
    auth.apiKey = settings.apiKey;
    auth.sessionFile = options.dataFolder / "session.json";
    auth.clock = options.clock;
    return auth;
}

RemoteConfigOptions ConfigOptions(const ServiceHosts& hosts, const ServiceSettings& settings,
                                  const CloudServicesOptions& options, const std::string& installationId) {
    RemoteConfigOptions config;
    config.host = hosts.remoteConfig;
    config.projectId = settings.projectId;
    config.appId = settings.appId;
    config.appInstanceId = installationId;
    config.cacheFile = options.dataFolder / "remote_config.json";
    config.clock = options.clock;
    return config;
}

AnalyticsOptions EventOptions(const ServiceHosts& hosts, const ServiceSettings& settings,
                              const std::string& installationId) {
    AnalyticsOptions analytics;
    analytics.host = hosts.analytics;
    analytics.measurementId = settings.analyticsMeasurementId;
    analytics.apiSecret = settings.analyticsApiSecret;
    analytics.clientId = installationId;
    return analytics;
}

CrashReporterOptions CrashOptions(const ServiceHosts& hosts, const CloudServicesOptions& options) {
    CrashReporterOptions crashes;
    crashes.host = hosts.crash;
    crashes.clock = options.clock;
    return crashes;
}

}  // namespace

CloudServices::CloudServices(const ServiceSettings& settings, const std::string& origin,
                             CloudServicesOptions options)
    : hosts_(settings.HostsFor(origin)),
      installationId_(LoadOrMakeInstallationId(options.dataFolder)),
      auth_(http_, AuthOptions(hosts_, settings, options)),
      database_(
          http_, hosts_.database,
          [this](bool forceRefresh) {
              // auth_ is declared before database_ and so outlives the owner of this callback.
              // With nobody signed in, GetIdToken is not called and the task is already complete.
              return auth_.CurrentUser() ? auth_.GetIdToken(forceRefresh) : CompletedTask<std::string>("");
          },
          options.database),
      config_(http_, ConfigOptions(hosts_, settings, options, installationId_)),
      analytics_(http_, EventOptions(hosts_, settings, installationId_)),
      crashes_(http_, CrashOptions(hosts_, options)) {}

}  // namespace platform
