#include "backend/BackendSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "backend/BackendError.h"
#include "engine/core/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/DataFolder.h"

namespace backend {
namespace {

constexpr std::size_t kSecretBytes = 32;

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

platform::Bytes TokenSecret::LoadOrCreate(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "token_secret";
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (created >= 0) {
        platform::Bytes secret = platform::Crypto::RandomBytes(kSecretBytes);
        const std::string encoded = platform::Crypto::Base64Encode(secret);
        const bool written =
            ::write(created, encoded.data(), encoded.size()) == static_cast<ssize_t>(encoded.size()) &&
            ::fsync(created) == 0;
        ::close(created);
        if (!written) {
            std::filesystem::remove(file);
            throw BackendError(SystemError("cannot write the token secret", file));
        }
        engine::Log::Info("[Backend]: made a new token secret in " + file.string());
        return secret;
    }
    if (errno != EEXIST) {
        throw BackendError(SystemError("cannot make the token secret", file));
    }
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        throw BackendError(SystemError("cannot read the token secret", file));
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
        engine::Log::Warning("[Backend]: the token secret " + file.string() +
                             " was readable by others; it is now the owner's only");
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string encoded = text.str();
    while (!encoded.empty() && std::isspace(static_cast<unsigned char>(encoded.back()))) {
        encoded.pop_back();
    }
    const std::optional<platform::Bytes> secret = platform::Crypto::Base64Decode(encoded);
    if (!in.is_open() || !secret || secret->size() < kSecretBytes) {
        throw BackendError(
            "the token secret " + file.string() +
            " is damaged; remove it to make a new one (signed-in players will need to sign in again)");
    }
    return *secret;
}

}  // namespace backend
