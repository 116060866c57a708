#pragma once
// The backend manager: the persistent object of the splash scene that starts the cloud clients once
// and holds them for the process. When it wakes it asks for the platform's dependency check and, on
// a usable answer, initialises: it makes the clients (platform::CloudServices) from the service
// settings, starting the local backend in-process first when the settings name no backend address,
// then starts the authentication client, push messaging and remote configuration. The database
// client and the games-services sign-in call Init themselves when they find it not yet run.
//
// The quit step (and the manager's destruction) ends the game's clients, then the cloud clients,
// then the local backend; IsInitialized keeps its value.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/BwDebugLogger.h"
#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "platform/cloud/CloudServices.h"
#include "platform/cloud/Dependencies.h"

namespace backend {
class Backend;
}

namespace Brackwyn::Authentication {
class FirebaseAuthClient;
}

namespace Brackwyn::OnlineManager {

class FirebaseDatabaseClient;

// The cloud clients of one start, and the backend they talk to when it runs in-process; the clients
// end before the backend.
struct OnlineServices {
    std::unique_ptr<backend::Backend> localBackend;  // null when the settings name a backend address
    std::unique_ptr<platform::CloudServices> clients;
    // With this installation's secrets where the file leaves them empty for a backend on loopback.
    platform::ServiceSettings settings;

    OnlineServices();
    OnlineServices(OnlineServices&&) noexcept;
    OnlineServices& operator=(OnlineServices&&) noexcept;
    ~OnlineServices();
};

// What Init starts the clients from. The game keeps the defaults; tests give their own folders and
// dependency answers.
struct OnlineStartup {
    std::filesystem::path servicesFile;  // empty: settings/services.json of the loaded content pack
    std::filesystem::path dataFolder;    // empty: the user's data folder
    std::function<platform::Task<platform::DependencyStatus>()> checkDependencies =
        platform::CheckDependencies;
    std::function<platform::Task<void>()> fixDependencies = platform::FixDependencies;

    // The service settings of `servicesFile`, read once per file; none, with the error in the log,
    // when they cannot be read.
    const platform::ServiceSettings* Settings() const;
    std::filesystem::path DataFolder() const;
    // The clients (and the local backend before them) as Init makes them, also for set-up work before
    // the game's own start; none, with the error in the log, when they cannot be made.
    std::optional<OnlineServices> StartServices() const;

private:
    // The settings made ready for the backend they name; false, with the error in the log, when a
    // backend that others can reach would get an empty or a public secret.
    bool ResolveSecrets(platform::ServiceSettings& settings) const;
};

class FirebaseManager : public Common::InstancerPersistant<FirebaseManager> {
public:
    static void Describe(engine::TypeBuilder<FirebaseManager>& type);

    // Out of line, where the local backend's type is complete.
    FirebaseManager();
    ~FirebaseManager() override;

    static OnlineStartup& Startup();

    // Level ErrorsOnly until Init; the messages carry "[FirebaseManager]::" themselves.
    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly};

    void WakeStep() override;
    void DestroyStep() override { ReleaseInstances(); }
    void ApplicationQuitStep() override { ReleaseInstances(); }

    void CheckDependencies();
    // Once: a later call does nothing. When the clients cannot be made, the error is in the log and
    // the next call tries again.
    void Init();
    bool IsInitialized() const { return isInitialized_; }

    // The SDK's default instances: the app (every client), authentication, the realtime database
    // and remote configuration; null before Init and after the quit step.
    platform::CloudServices* FirebaseAppDI() const { return services_.get(); }
    platform::CloudAuth* FirebaseAuthDI() const { return services_ ? &services_->Auth() : nullptr; }
    platform::CloudDatabase* FirebaseDatabaseDI() const {
        return services_ ? &services_->Database() : nullptr;
    }
    platform::RemoteConfig* FirebaseRemoteConfigDI() const {
        return services_ ? &services_->Config() : nullptr;
    }
    // The backend started in-process, when the settings name no backend address.
    backend::Backend* LocalBackend() const { return localBackend_.get(); }
    // The service settings the clients were made from, with this installation's secrets where the
    // file leaves them empty for a backend on loopback. Set by Init.
    const platform::ServiceSettings& SettingsInUse() const { return settings_; }

    // Crash reports: both need a live, initialised manager, and do nothing otherwise.
    static void CrashlyticsSetUserId(const std::string& identifier);
    static void CrashlyticsSetCustomKey(const std::string& key, const std::string& value);

    static Authentication::FirebaseAuthClient& AuthClient();
    static platform::UserPointer CurrentUser();
    static bool IsAuthenticated();
    static FirebaseDatabaseClient& DatabaseClient();

private:
    // The live, initialised manager, or null.
    static FirebaseManager* Initialised();
    bool StartServices();
    void ReleaseInstances();

    std::unique_ptr<backend::Backend> localBackend_;     // made before the services, ended after them
    std::unique_ptr<platform::CloudServices> services_;  // the four default instances
    platform::ServiceSettings settings_;
    bool isInitialized_ = false;
};

}  // namespace Brackwyn::OnlineManager
