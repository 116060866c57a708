#pragma once
// The client's service settings, one JSON file (content/settings/services.json): where the backend
// is, the keys the services ask for, and the per-build identifiers of the outside services (push,
// advertisements, attribution). An empty backend address means: start the local backend in-process;
// each empty host then follows from the origin the backend serves on.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The base address of each service, without a trailing "/".
struct ServiceHosts {
    std::string database;
    std::string auth;
    std::string token;
    std::string remoteConfig;
    std::string analytics;
    std::string crash;
    std::string functions;  // cloud functions: POST {functions}/{FunctionName}

    // The hosts the local backend serves on `origin` ("http://127.0.0.1:PORT"), by path.
    static ServiceHosts ForOrigin(const std::string& origin);
};

struct AdvertisementIds {
    std::string appId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string rewardedInterstitialUnitId;
    std::string bannerUnitId;
    std::vector<std::string> testDeviceIds;  // 32 hexadecimal digits each

    // How the network's stand-in answers every format, unless a test says otherwise.
    struct StandIn {
        bool loads = true;
        double loadDelaySeconds = 0.0;
        std::string show = "Rewarded";  // or "ClosedWithoutReward", "FailsToShow"
    } standIn;
};

struct ServiceSettings {
    std::string backendAddress;  // the origin of a remote backend; empty: the local one, in-process
    ServiceHosts hosts;          // a host given here wins over the one that follows from the origin
    std::string apiKey;          // "key" of every account call
    std::string projectId;
    std::string appId;
    std::string analyticsMeasurementId;
    std::string analyticsApiSecret;
    std::string signInStandInSecret;  // signs the sign-in stand-ins' credentials; the backend holds it too
    std::string pushAppId;
    AdvertisementIds advertisements;
    std::string attributionAppToken;
    std::map<std::string, std::string> attributionEventTokens;  // event name to token

    // The client's settings file in the content pack.
    static std::filesystem::path DefaultFile(const std::filesystem::path& contentFolder);
    // The settings of `file`; empty, with an error in the log naming the file and the field, when the
    // file is missing, is not JSON, or a field has the wrong type or form. Absent fields stay empty.
    static std::optional<ServiceSettings> Load(const std::filesystem::path& file);

    // The hosts to use once the origin is known: the local backend's, or `backendAddress`.
    ServiceHosts HostsFor(const std::string& origin) const;
};

}  // namespace platform
