/*
 * Brings the cloud services up once per process and takes them down again. Waking leads to the
 * dependency check, the check leads to Init, and Init has OnlineStartup build a bundle of
 * settings, clients and, if needed, an in-process backend, which the manager then takes over piece
 * by piece. The game's own clients start only after that bundle is in place, and ReleaseInstances
 * ends them before it. The crash-report calls look up the live manager each time and do nothing
 * without one.
 */
#include "online/manager/FirebaseManager.h"

#include "backend/Backend.h"
#include "backend/BackendError.h"
#include "common/MainThreadDispatcher.h"
#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/config/FirebaseRemoteConfigClient.h"
#include "online/database/FirebaseDatabaseClient.h"
#include "online/manager/OnlineManagerSettings.h"
#include "online/messaging/CloudMessaging.h"
#include "platform/http/Reachability.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/Preferences.h"

namespace Brackwyn::OnlineManager {
namespace {

// The crash-report id until a profile has loaded on this device.
constexpr std::string_view kNotRegistered = "not-registered";

}  // namespace

// Both statics belong to the function, so all OnlineStartup objects share one cached read. The
// file is loaded again when the path differs from the last one or when the last load failed. The
// pointer leads into that cache and a reload changes what it shows, so a caller that needs lasting
// values copies them, as StartServices does.
const platform::ServiceSettings* OnlineStartup::Settings() const {
    static std::filesystem::path loadedFrom;
    static std::optional<platform::ServiceSettings> loaded;
    std::filesystem::path file = servicesFile;
    if (file.empty() && engine::Content::Exists()) {
        file = platform::ServiceSettings::DefaultFile(engine::Content::Get().Root());
    }
    if (!loaded || file != loadedFrom) {
        loaded = platform::ServiceSettings::Load(file);
        loadedFrom = file;
    }
    return loaded ? &*loaded : nullptr;
}

std::filesystem::path OnlineStartup::DataFolder() const {
    return dataFolder.empty() ? platform::UserDataFolder() : dataFolder;
}

void FirebaseManager::Describe(engine::TypeBuilder<FirebaseManager>&) {}

FirebaseManager::FirebaseManager() = default;

FirebaseManager::~FirebaseManager() {
    ReleaseInstances();
}

OnlineStartup& FirebaseManager::Startup() {
    static OnlineStartup startup;
    return startup;
}

void FirebaseManager::WakeStep() {
    ClaimInstance();
    // A second manager stops here, so it neither sets the poster nor starts another check.
    if (IsDifferentFromInstanceObject()) {
        return;
    }
    // The platform's continuations, this manager's own among them, reach the game through the dispatcher.
    platform::MainThread::SetPoster(
        [](std::function<void()> action) { Common::MainThreadDispatcher::Invoke(std::move(action)); });
    DebugLogger.Log("[FirebaseManager]::Awake() : Checking the backend SDK's dependencies...");
    CheckDependencies();
}

void FirebaseManager::CheckDependencies() {
    // The answer is taken on the main thread, where the manager is looked up again: it may be gone.
    Startup().checkDependencies().ContinueOnMainThread(
        [](const platform::Task<platform::DependencyStatus>& check) {
            FirebaseManager* manager = Instance();
            if (manager == nullptr || !check.IsCompleted()) {
                return;
            }
            // Available and four of the unavailable answers go straight to Init; permission,
            // update required and updating go through the repair first.
            switch (check.Result()) {
                case platform::DependencyStatus::Available:
                case platform::DependencyStatus::UnavailableDisabled:
                case platform::DependencyStatus::UnavailableInvalid:
                case platform::DependencyStatus::UnavailableMissing:
                case platform::DependencyStatus::UnavailableOther:
                    manager->Init();
                    return;
                case platform::DependencyStatus::UnavailablePermission:
                case platform::DependencyStatus::UnavailableUpdateRequired:
                case platform::DependencyStatus::UnavailableUpdating:
                    // The repair's own result is not read. A fresh check decides instead, so the
                    // round repeats for as long as the answer stays one of these three.
                    Startup().fixDependencies().ContinueOnMainThread([](const platform::Task<void>&) {
                        if (FirebaseManager* fixed = Instance()) {
                            fixed->CheckDependencies();
                        }
                    });
                    return;
            }
            // A status the SDK does not define: the manager stays uninitialised.
        });
}

// Nothing below the guard runs unless StartServices has filled services_, which the crash-report
// and token lines dereference without a test.
void FirebaseManager::Init() {
    if (isInitialized_ || !StartServices()) {
        return;
    }
    AuthClient().Init();
    CloudMessaging::Initialize();
    FirebaseRemoteConfigClient::Initialize();
    // Must come before the crash-report id below: CrashlyticsSetUserId goes through Initialised(),
    // which returns null while this is false, and the id would be silently dropped.
    isInitialized_ = true;
    DebugLogger.LoggingLevel =
        OnlineManagerSettings::LevelFor(OnlineManagerSettings::Instance().EnableFirebaseManagerDebugLogging);
    services_->Crashes().SetCollectionEnabled(true);
    CrashlyticsSetUserId(platform::Preferences::Device().GetString("Last-UID", kNotRegistered));
    DebugLogger.Log("[FirebaseManager]::Init()");
    if (CurrentUser()) {
        // Warms the token cache for the first request; the answer itself is not needed.
        services_->Auth().GetIdToken(false);
    }
}

// Defined here, where backend::Backend is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete one.
OnlineServices::OnlineServices() = default;
OnlineServices::OnlineServices(OnlineServices&&) noexcept = default;
OnlineServices& OnlineServices::operator=(OnlineServices&&) noexcept = default;
// Once the manager has moved both pointers out of a bundle, these resets find null and do nothing;
// in a bundle still whole they end the clients first.
OnlineServices::~OnlineServices() {
    clients.reset();
    localBackend.reset();
}

// With an empty address or one on this machine, only the secrets left empty are filled from the
// local store: a sign-in secret given in the file is kept while a missing analytics secret comes
// from the store. For any other address, including one whose host cannot be read, nothing is
// filled in and both secrets must pass SecretProblem.
bool OnlineStartup::ResolveSecrets(platform::ServiceSettings& settings) const {
    const std::optional<platform::UrlHost> remote = platform::UrlHostOf(settings.backendAddress);
    if (settings.backendAddress.empty() || (remote && platform::IsLocalHost(remote->host))) {
        try {
            const backend::LocalSecrets local = backend::LocalSecrets::LoadOrCreate(DataFolder());
            if (settings.signInStandInSecret.empty()) {
                settings.signInStandInSecret = local.providerSecret;
            }
            if (settings.analyticsApiSecret.empty()) {
                settings.analyticsApiSecret = local.analyticsSecret;
            }
        } catch (const backend::BackendError& error) {
            FirebaseManager::DebugLogger.LogError(std::string("[FirebaseManager]::Init() : ") + error.what());
            return false;
        }
        return true;
    }
    const std::pair<const char*, const std::string*> secrets[] = {
        {"signInStandInSecret", &settings.signInStandInSecret},
        {"analytics.apiSecret", &settings.analyticsApiSecret}};
    for (const auto& [name, value] : secrets) {
        if (const std::optional<std::string> problem = backend::SecretProblem(*value)) {
            FirebaseManager::DebugLogger.LogError(
                std::string("[FirebaseManager]::Init() : The service setting \"") + name +
                "\" cannot serve the backend at " + settings.backendAddress + ": " + *problem + ".");
            return false;
        }
    }
    return true;
}

// Builds everything in a local bundle and hands it over only when complete. An early return
// destroys whatever the bundle already holds, so a refused start leaves nothing running.
std::optional<OnlineServices> OnlineStartup::StartServices() const {
    const platform::ServiceSettings* file = Settings();
    if (file == nullptr) {
        FirebaseManager::DebugLogger.LogError(
            "[FirebaseManager]::Init() : The service settings cannot be read; the online "
            "services stay off until the next attempt.");
        return std::nullopt;
    }
    OnlineServices started;
    // A copy, because ResolveSecrets writes into it while the cached settings stay as the file
    // gave them.
    started.settings = *file;
    platform::ServiceSettings& settings = started.settings;
    if (!ResolveSecrets(settings)) {
        return std::nullopt;
    }
    std::string origin;
    if (settings.backendAddress.empty()) {
        backend::BackendSettings local;
        local.dataFolder = DataFolder() / "backend";
        if (engine::Content::Exists()) {
            local.contentFolder = engine::Content::Get().Root() / "backend";
        }
        // The in-process backend answers to what the clients send.
        local.apiKey = settings.apiKey;
        local.projectId = settings.projectId;
        // The resolved secrets, the same values the clients receive through the settings below, so
        // both sides agree.
        local.analyticsSecret = settings.analyticsApiSecret;
        local.providerSecret = settings.signInStandInSecret;
        try {
            started.localBackend = std::make_unique<backend::Backend>(std::move(local));
        } catch (const backend::BackendError& error) {
            FirebaseManager::DebugLogger.LogError(
                std::string("[FirebaseManager]::Init() : The local backend cannot start: ") + error.what());
            return std::nullopt;
        }
        origin = started.localBackend->Origin();
    }
    platform::CloudServicesOptions options;
    options.dataFolder = DataFolder() / "cloud";
    started.clients = std::make_unique<platform::CloudServices>(settings, origin, std::move(options));
    return started;
}

bool FirebaseManager::StartServices() {
    std::optional<OnlineServices> started = Startup().StartServices();
    if (!started) {
        return false;
    }
    localBackend_ = std::move(started->localBackend);
    services_ = std::move(started->clients);
    settings_ = std::move(started->settings);
    OnlineManagerSettings::EditorDatabaseUrl = services_->Hosts().database;
    return true;
}

// Reached from the destroy step, the quit step and the destructor, so the guard turns repeats into
// no-ops. It also keeps a duplicate manager that started nothing from ending the shared clients of
// the live one. Since isInitialized_ stays true, Init does not start the services again on this
// manager.
void FirebaseManager::ReleaseInstances() {
    if (services_ == nullptr && localBackend_ == nullptr) {
        return;
    }
    // The game's clients let go of the instances before the instances end; the remote-configuration
    // routine is one of this manager's sequences.
    StopAllSequences();
    FirebaseRemoteConfigClient::End();
    FirebaseDatabaseClient::Instance().End();
    AuthClient().End();
    services_.reset();
    localBackend_.reset();
    OnlineManagerSettings::EditorDatabaseUrl.clear();
}

// The services_ test matters after shutdown, when isInitialized_ is still true but the clients are
// gone.
FirebaseManager* FirebaseManager::Initialised() {
    FirebaseManager* manager = Instance();
    return manager != nullptr && manager->isInitialized_ && manager->services_ ? manager : nullptr;
}

void FirebaseManager::CrashlyticsSetUserId(const std::string& identifier) {
    if (FirebaseManager* manager = Initialised()) {
        manager->services_->Crashes().SetUserId(identifier);
    }
}

void FirebaseManager::CrashlyticsSetCustomKey(const std::string& key, const std::string& value) {
    if (FirebaseManager* manager = Initialised()) {
        manager->services_->Crashes().SetCustomKey(key, value);
    }
}

// Unlike the crash-report calls, this and the three accessors below do not look for a live
// manager.
Authentication::FirebaseAuthClient& FirebaseManager::AuthClient() {
    return Authentication::FirebaseAuthClient::Instance();
}

platform::UserPointer FirebaseManager::CurrentUser() {
    return AuthClient().CurrentUser();
}

bool FirebaseManager::IsAuthenticated() {
    return AuthClient().IsAuthenticated();
}

FirebaseDatabaseClient& FirebaseManager::DatabaseClient() {
    return FirebaseDatabaseClient::Instance();
}

}  // namespace Brackwyn::OnlineManager
