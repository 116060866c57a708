#include "platform/prefs/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kGameFolder = "brackwyn";

std::filesystem::path BaseDataFolder() {
    // The base directory specification ignores relative values.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share";
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

bool MakePrivateFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    return !error;
}

std::filesystem::path UserDataFolder() {
    std::filesystem::path folder = BaseDataFolder() / kGameFolder;
    MakePrivateFolder(folder);
    return folder;
}

}  // namespace platform
