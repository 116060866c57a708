#pragma once
// The run's own data folder: a new temporary one, removed when the run ends with the device store
// that lives in it, or the one the player named, which is kept.

#include <filesystem>

class DataFolder {
public:
    // A temporary folder when `named` is empty.
    explicit DataFolder(std::filesystem::path named);
    // Lets go of the device store first, so that nothing writes into a removed folder.
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return path_; }
    bool Usable() const;

private:
    std::filesystem::path path_;
    bool temporary_ = false;
};
