/*
 * Reads the backend's settings from JSON and manages the secrets kept in owner-only files.
 * FromJson starts from the defaults and overwrites the fields that are named. TokenSecret and
 * LocalSecrets share LoadOrCreateSecret, which makes a random secret on first use and reads the
 * same one back later. For a loopback host TakeLocalSecrets can fill the empty shared secrets; for
 * any other host CheckSecrets refuses empty or shipped ones, so a caller fills first and checks
 * afterwards.
 */
#include "backend/BackendSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "backend/BackendError.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/Reachability.h"
#include "platform/prefs/DataFolder.h"

namespace backend {
namespace {

// Both the size of a new secret and the least accepted from a file, counted in raw bytes: 32 bytes
// are 44 characters in Base64.
constexpr std::size_t kSecretBytes = 32;

// An absent name leaves the field as it was, which is how defaults survive. A null counts as
// present and is refused as a wrong type.
template <class T>
void Take(const nlohmann::json& object, const char* name, T& field) {
    if (!object.contains(name)) {
        return;
    }
    try {
        field = object[name].get<T>();
    } catch (const nlohmann::json::exception&) {
        throw BackendError(std::string("backend setting \"") + name + "\" has the wrong type");
    }
}

// The test runs even when the name is absent, so a default has to be positive too.
template <class T>
void TakePositive(const nlohmann::json& object, const char* name, T& field) {
    Take(object, name, field);
    if (!(field > 0)) {
        throw BackendError(std::string("backend setting \"") + name + "\" must be positive");
    }
}

std::string SystemError(const std::string& what, const std::filesystem::path& file) {
    return what + " " + file.string() + ": " + std::strerror(errno);
}

}  // namespace

std::filesystem::path BackendSettings::DefaultDataFolder() {
    return platform::UserDataFolder() / "backend";
}

BackendSettings BackendSettings::FromJson(const nlohmann::json& object) {
    if (!object.is_object()) {
        throw BackendError("backend settings must be a JSON object");
    }
    BackendSettings settings;
    // The folders are read as text and start from the current values, so an unnamed one is written
    // back unchanged.
    std::string dataFolder = settings.dataFolder.string();
    std::string contentFolder = settings.contentFolder.string();
    Take(object, "host", settings.host);
    Take(object, "port", settings.port);
    Take(object, "dataFolder", dataFolder);
    Take(object, "contentFolder", contentFolder);
    Take(object, "apiKey", settings.apiKey);
    Take(object, "projectId", settings.projectId);
    Take(object, "analyticsSecret", settings.analyticsSecret);
    Take(object, "providerSecret", settings.providerSecret);
    settings.dataFolder = dataFolder;
    settings.contentFolder = contentFolder;
    // Checked apart from the positive numbers below, because 0 is a valid port here.
    if (settings.port < 0 || settings.port > 65535) {
        throw BackendError("backend setting \"port\" must be from 0 to 65535");
    }
    TakePositive(object, "passwordIterations", settings.passwordIterations);
    TakePositive(object, "ioThreads", settings.ioThreads);
    TakePositive(object, "workerThreads", settings.workerThreads);
    TakePositive(object, "passwordThreads", settings.passwordThreads);
    TakePositive(object, "headSeconds", settings.headSeconds);
    TakePositive(object, "bodySeconds", settings.bodySeconds);
    TakePositive(object, "maxConnections", settings.maxConnections);
    TakePositive(object, "maxConnectionsPerClient", settings.maxConnectionsPerClient);
    TakePositive(object, "maxStreams", settings.maxStreams);
    TakePositive(object, "maxJsonDepth", settings.maxJsonDepth);
    TakePositive(object, "databaseBodyBytes", settings.databaseBodyBytes);
    TakePositive(object, "functionBodyBytes", settings.functionBodyBytes);
    TakePositive(object, "serviceBodyBytes", settings.serviceBodyBytes);
    return settings;
}

namespace {

// The secret in `file`, made with owner-only permissions when the file is missing.
platform::Bytes LoadOrCreateSecret(const std::filesystem::path& file, const std::string& what) {
    // O_EXCL makes the open fail when the file exists, so testing and creating are one step and an
    // existing secret is not overwritten.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (created >= 0) {
        platform::Bytes secret = platform::Crypto::RandomBytes(kSecretBytes);
        const std::string encoded = platform::Crypto::Base64Encode(secret);
        // A short write counts as a failure: all 44 characters must be written and synced to disk
        // before the secret is put to use.
        const bool written =
            ::write(created, encoded.data(), encoded.size()) == static_cast<ssize_t>(encoded.size()) &&
            ::fsync(created) == 0;
        ::close(created);
        if (!written) {
            // Removed so that the next start makes a new secret and does not find a partly written
            // one.
            std::filesystem::remove(file);
            throw BackendError(SystemError("cannot write the " + what, file));
        }
        engine::Log::Info("[Backend]: made a new " + what + " in " + file.string());
        return secret;
    }
    // Only "already exists" leads on to reading the file; any other failure ends here.
    if (errno != EEXIST) {
        throw BackendError(SystemError("cannot make the " + what, file));
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        throw BackendError(SystemError("cannot read the " + what, file));
    }
    // Any permission bit for group or others counts. Mode 0644 masked with 0077 leaves 0044, so
    // the mode is reset to 0600; 0600 leaves 0 and passes. The secret itself is kept.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
        engine::Log::Warning("[Backend]: the " + what + " " + file.string() +
                             " was readable by others; it is now the owner's only");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string encoded = text.str();
    // Drops trailing white space, such as the newline an editor adds, before decoding.
    while (!encoded.empty() && std::isspace(static_cast<unsigned char>(encoded.back()))) {
        encoded.pop_back();
    }
    const std::optional<platform::Bytes> secret = platform::Crypto::Base64Decode(encoded);
    // Text that does not decode, or decodes to fewer than 32 bytes, is refused and not replaced,
    // since a new secret would no longer match what the old one signed.
    if (!in.is_open() || !secret || secret->size() < kSecretBytes) {
        throw BackendError("the " + what + " " + file.string() + " is damaged; remove it to make a new one");
    }
    return *secret;
}

// What earlier builds shipped as these secrets: public, so never a secret of a reachable service.
constexpr std::string_view kShippedSecrets[] = {"brackwyn-local-provider-stand-in",
                                                "brackwyn-local-analytics"};

}  // namespace

platform::Bytes TokenSecret::LoadOrCreate(const std::filesystem::path& dataFolder) {
    try {
        return LoadOrCreateSecret(dataFolder / "token_secret", "token secret");
    } catch (const BackendError& error) {
        // The inner message may advise removing the file, so the cost of doing that is added to
        // it.
        throw BackendError(std::string(error.what()) + " (signed-in players will need to sign in again)");
    }
}

LocalSecrets LocalSecrets::LoadOrCreate(const std::filesystem::path& folder) {
    if (!platform::MakePrivateFolder(folder)) {
        throw BackendError(SystemError("cannot make the folder of the local secrets", folder));
    }
    // As text, the form both sides keep them in.
    const auto text = [](const platform::Bytes& secret) { return platform::Crypto::Base64Encode(secret); };
    // The order must follow the fields of LocalSecrets: both are strings, so a swap would still
    // compile. The values stay Base64 text, and Backend uses the bytes of that text as its key,
    // not the decoded 32 bytes.
    return {text(LoadOrCreateSecret(folder / "provider_secret", "sign-in stand-in secret")),
            text(LoadOrCreateSecret(folder / "analytics_secret", "analytics secret"))};
}

std::filesystem::path LocalSecrets::DefaultFolder() {
    return platform::UserDataFolder();
}

std::optional<std::string> SecretProblem(std::string_view value) {
    if (value.empty()) {
        return "it is empty, and a service that others can reach needs a secret";
    }
    if (std::find(std::begin(kShippedSecrets), std::end(kShippedSecrets), value) !=
        std::end(kShippedSecrets)) {
        return "it holds a value that shipped with the game, which anyone can read";
    }
    return std::nullopt;
}

// Secrets that are already set are kept. With providerSecret set and analyticsSecret empty, both
// files are loaded or made, but only analyticsSecret is taken from them.
void BackendSettings::TakeLocalSecrets(const std::filesystem::path& folder) {
    if (!platform::IsLocalHost(host) || (!providerSecret.empty() && !analyticsSecret.empty())) {
        return;
    }
    const LocalSecrets secrets = LocalSecrets::LoadOrCreate(folder);
    if (providerSecret.empty()) {
        providerSecret = secrets.providerSecret;
    }
    if (analyticsSecret.empty()) {
        analyticsSecret = secrets.analyticsSecret;
    }
}

// On loopback even empty secrets pass. Otherwise the first unfit one is reported, providerSecret
// before analyticsSecret, and the message gives its name and the reason but not its value.
void BackendSettings::CheckSecrets() const {
    if (platform::IsLocalHost(host)) {
        return;
    }
    for (const auto& [name, value] :
         {std::pair<std::string_view, std::string_view>{"providerSecret", providerSecret},
          {"analyticsSecret", analyticsSecret}}) {
        if (const std::optional<std::string> problem = SecretProblem(value)) {
            throw BackendError("backend setting \"" + std::string(name) + "\" cannot serve on " + host +
                               ": " + *problem);
        }
    }
}

}  // namespace backend
