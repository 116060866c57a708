/*
 * Finds the game's data folder and makes folders and files whose mode is set explicitly, whatever
 * the umask. UserDataFolder joins the base folder and the game's own and has MakePrivateFolder
 * create the path. WritePrivateFile works on a file beside the target and renames it at the end,
 * so a failed write leaves the old contents in place.
 */
#include "platform/prefs/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

constexpr const char* kGameFolder = "brackwyn";

std::filesystem::path BaseDataFolder() {
    // XDG base directories must be absolute; a relative value is ignored.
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
    std::filesystem::path made;
    // Goes from the root down, since mkdir needs the parent: "/a/b" tries "/", "/a", then "/a/b".
    // Folders already there give EEXIST and are passed over.
    for (const std::filesystem::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), S_IRWXU) == 0) {
            // The mode asked for is narrowed by the umask only; a made folder is the owner's alone.
            ::chmod(made.c_str(), S_IRWXU);
        } else if (errno != EEXIST) {
            return false;
        }
    }
    std::error_code error;
    // EEXIST also comes for a plain file of that name, so the end result is checked.
    return std::filesystem::is_directory(folder, error);
}

bool OthersCanWrite(const std::filesystem::path& folder) {
    struct stat status {};
    // A folder whose status cannot be read gives false as well.
    return ::stat(folder.c_str(), &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

bool MakePrivateFile(const std::filesystem::path& file) {
    // Without O_TRUNC, the contents of an existing file stay.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return false;
    }
    // The mode given to open counts only for a new file; this sets it on an existing one too.
    const bool made = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
    return ::close(descriptor) == 0 && made;
}

bool WritePrivateFile(const std::filesystem::path& file, std::string_view text) {
    const std::string partial = file.string() + ".partial";
    const int descriptor =
        ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return false;
    }
    bool written = ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
    // write may take fewer bytes than asked, so the next round goes on from done.
    for (std::size_t done = 0; written && done < text.size();) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        written = count > 0;
        done += written ? static_cast<std::size_t>(count) : 0;
    }
    // Synced before the rename, so the final name does not come to stand for contents still
    // unwritten. The call stands left of && so that it, like close below, runs after a failure
    // too.
    written = ::fsync(descriptor) == 0 && written;
    written = ::close(descriptor) == 0 && written;
    if (!written || std::rename(partial.c_str(), file.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

std::filesystem::path UserDataFolder() {
    std::filesystem::path folder = BaseDataFolder() / kGameFolder;
    MakePrivateFolder(folder);
    return folder;
}

}  // namespace platform
