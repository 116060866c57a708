#pragma once
// What the backend serves from the content pack's backend folder:
//   game_settings.json   the "GameSettings" subtree, written over the stored one at every start
//   remote_config.json   {"entries": {"<key>": "<string value>"}}, the remote-configuration template
// A missing file means nothing to seed or serve; a damaged one is reported and left unused, so the
// stored game data stays as it was and remote configuration answers that it has no template.

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

namespace backend {

class BackendContent {
public:
    explicit BackendContent(const std::filesystem::path& folder);

    const std::optional<nlohmann::json>& GameSettings() const { return gameSettings_; }
    const std::optional<nlohmann::json>& RemoteConfigEntries() const { return remoteConfigEntries_; }

private:
    std::optional<nlohmann::json> gameSettings_;
    std::optional<nlohmann::json> remoteConfigEntries_;
};

}  // namespace backend
