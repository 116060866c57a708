#pragma once
// Where the game keeps what it writes on the device: the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share) followed by the game's own folder.

#include <filesystem>
#include <string_view>

namespace platform {

// The game's folder in the user's data folder. Made (owner-only) when missing; on failure the path is
// still returned and the writer that needs it reports the error.
std::filesystem::path UserDataFolder();

// Makes `folder` and its missing parents, the last one readable only by its owner. False on failure.
bool MakePrivateFolder(const std::filesystem::path& folder);

// Replaces `file` with `text` whole or not at all (a partial file renamed over it), readable by its
// owner only. False on failure.
bool WritePrivateFile(const std::filesystem::path& file, std::string_view text);

}  // namespace platform
