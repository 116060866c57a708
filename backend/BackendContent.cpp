/*
 * Loads the two optional JSON files of the content folder once, at construction, and keeps what
 * passes its checks. Each file goes through ReadJson and then a check of its shape, and a failure
 * leaves that file's member empty without stopping the other or throwing.
 */
#include "backend/BackendContent.h"

#include <fstream>

#include "backend/DatabasePath.h"
#include "backend/TreeStore.h"
#include "engine/core/Log.h"

namespace backend {
namespace {

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file) {
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error)) {
        return std::nullopt;
    }
    std::ifstream in(file);
    // With exceptions off, a syntax error gives a discarded value, which the next test turns into
    // a logged error and no value.
    nlohmann::json value = nlohmann::json::parse(in, nullptr, false);
    if (!in.is_open() || value.is_discarded()) {
        engine::Log::Error("[Backend]: " + file.string() + " is not valid JSON; it is not used");
        return std::nullopt;
    }
    return value;
}

// Clears the caller's own optional, so for the game settings this empties the member itself.
void Reject(const std::filesystem::path& file, const std::string& why, std::optional<nlohmann::json>& value) {
    engine::Log::Error("[Backend]: " + file.string() + ": " + why + "; it is not used");
    value.reset();
}

}  // namespace

BackendContent::BackendContent(const std::filesystem::path& folder) {
    if (folder.empty()) {
        return;
    }
    const std::filesystem::path settingsFile = folder / "game_settings.json";
    gameSettings_ = ReadJson(settingsFile);
    if (gameSettings_) {
        const DatabasePath path = *DatabasePath::Parse("GameSettings");
        if (!gameSettings_->is_object()) {
            Reject(settingsFile, "the game settings must be a JSON object", gameSettings_);
        } else if (const std::optional<std::string> problem = TreeStore::Problem(path, *gameSettings_)) {
            Reject(settingsFile, *problem, gameSettings_);
        }
    }

    const std::filesystem::path templateFile = folder / "remote_config.json";
    std::optional<nlohmann::json> remoteConfig = ReadJson(templateFile);
    if (remoteConfig) {
        // A root that is not an object, such as [1], is given end() so that it fails the same test
        // as a missing "entries".
        const auto entries = remoteConfig->is_object() ? remoteConfig->find("entries") : remoteConfig->end();
        if (entries == remoteConfig->end() || !entries->is_object()) {
            Reject(templateFile, "\"entries\" must be an object of texts", remoteConfig);
            return;
        }
        for (const auto& [key, value] : entries->items()) {
            if (!value.is_string()) {
                // `entries` points into remoteConfig, which Reject destroys, so the loop must be
                // left at once.
                Reject(templateFile, "the entry \"" + key + "\" must be a text", remoteConfig);
                return;
            }
        }
        remoteConfigEntries_ = *entries;
    }
}

}  // namespace backend
