/*
 * Settles where a run writes, makes that folder, and on destruction deletes it only if it is a
 * temporary one.
 */
#include "app/DataFolder.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/prefs/Preferences.h"

DataFolder::DataFolder(std::filesystem::path named) : path_(std::move(named)) {
    if (path_.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "brackwyn-XXXXXX").string();
        // mkdtemp replaces the X's inside `pattern`, which then holds the real name; on failure
        // `path_` stays empty and Usable() gives false.
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            temporary_ = true;
        }
    } else {
        std::error_code error;
        std::filesystem::create_directories(path_, error);
    }
}

DataFolder::~DataFolder() {
    platform::Preferences::SetDevice(nullptr);
    if (temporary_) {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
}

bool DataFolder::Usable() const {
    std::error_code error;
    return !path_.empty() && std::filesystem::is_directory(path_, error);
}
