#pragma once
// Where the game keeps what it writes on the device: the user's data folder
// ($XDG_DATA_HOME, else ~/.local/share) followed by the game's own folder.

#include <filesystem>
#include <string_view>

namespace platform {

// The game's folder in the user's data folder. Made (owner-only) when missing; on failure the path is
// still returned and the writer that needs it reports the error.
std::filesystem::path UserDataFolder();

// Makes `folder` and its missing parents, each folder it makes readable by its owner only. A folder
// that exists keeps its mode: it may be shared on purpose (the system's temporary folder), and others
// rely on writing there. False on failure.
bool MakePrivateFolder(const std::filesystem::path& folder);

// True when users other than the owner may add, rename or remove files in `folder`.
bool OthersCanWrite(const std::filesystem::path& folder);

// Makes `file` readable by its owner only, creating it empty when missing. False on failure.
bool MakePrivateFile(const std::filesystem::path& file);

// Replaces `file` with `text` whole or not at all (a partial file renamed over it), readable by its
// owner only. False on failure.
bool WritePrivateFile(const std::filesystem::path& file, std::string_view text);

}  // namespace platform
