#pragma once
// The cloud clients of one game process on one transport: accounts, the realtime database (which
// sends the signed-in player's ID token), remote configuration, analytics and crash reports. The
// transport is made first and ended last, so that every client is gone before its worker stops.

#include <filesystem>
#include <string>

#include "platform/cloud/Analytics.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/cloud/CrashReporter.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/cloud/ServiceSettings.h"
#include "platform/cloud/WallClock.h"
#include "platform/http/HttpClient.h"

namespace platform {

struct CloudServicesOptions {
    // Where the signed-in player, the remote-config cache and the installation id are kept.
    std::filesystem::path dataFolder;
    // The clients' calendar time; the system clock by default.
    WallClock clock;
    CloudDatabaseOptions database;
};

class CloudServices {
public:
    // `origin` is the local backend's when the settings name no backend address; else it is unused.
    CloudServices(const ServiceSettings& settings, const std::string& origin, CloudServicesOptions options);
    CloudServices(const CloudServices&) = delete;
    CloudServices& operator=(const CloudServices&) = delete;

    const ServiceHosts& Hosts() const { return hosts_; }
    // This installation's id, made once and kept in the data folder.
    const std::string& InstallationId() const { return installationId_; }

    HttpClient& Http() { return http_; }
    CloudAuth& Auth() { return auth_; }
    CloudDatabase& Database() { return database_; }
    RemoteConfig& Config() { return config_; }
    Analytics& Events() { return analytics_; }
    CrashReporter& Crashes() { return crashes_; }

private:
    HttpClient http_;
    ServiceHosts hosts_;
    std::string installationId_;
    CloudAuth auth_;
    CloudDatabase database_;
    RemoteConfig config_;
    Analytics analytics_;
    CrashReporter crashes_;
};

}  // namespace platform
