#pragma once
// The device preferences store: int, float and string values by key in one SQLite file.
//
// Every write is durable when the call returns (synchronous commits, rollback journal), so Save has
// nothing left to do and exists for callers written against stores that buffer. A file that SQLite
// finds damaged, at open or later, is moved aside with an error in the log and a fresh store takes its
// place: the game loses its preferences, never its run. A value read as another type than it was
// written with gives the caller's default, as a missing key does.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sqlite/Sqlite.h"

namespace platform {

class Preferences {
public:
    // The store's usual file in the user's data folder.
    static std::filesystem::path DefaultFile();

    // The device's one store, shared by everything that keeps a setting on the device ("Sound-Enabled",
    // "Language", the queued transactions); opened at DefaultFile() on first use. Main thread only.
    static Preferences& Device();
    // Puts `store` in the device store's place (tests give it a file of their own); null closes the
    // current one, so that the next use opens the default file again.
    static void SetDevice(std::unique_ptr<Preferences> store);

    // Opens (or creates) the store at `file`. When the file cannot be opened at all, the store lives in
    // memory for this run and says so in the log.
    explicit Preferences(std::filesystem::path file = DefaultFile());
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // Reads are not const: a read can find the file damaged and replace it with a fresh one.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0.0f);
    std::string GetString(std::string_view key, std::string_view fallback = {});

    bool HasKey(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    void Save();

    const std::filesystem::path& File() const { return file_; }

private:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };
    using Work = std::function<void(SqliteConnection&)>;

    void Open();
    void OpenInMemory();
    // Moves the damaged file aside and opens a fresh store in its place.
    void Recover(const std::string& reason);
    // Runs `work` on the store; damage found on the way replaces the file with a fresh store and runs
    // it once more there. Any other failure is logged as "cannot <what>".
    void Guarded(std::string_view what, const Work& work);
    void Store(std::string_view key, Kind kind, const std::function<void(SqliteStatement&)>& bindValue);
    // Hands the stored value to `take` when the key holds one of `kind`.
    void Read(std::string_view key, Kind kind, const std::function<void(SqliteStatement&)>& take);

    std::filesystem::path file_;
    std::optional<SqliteConnection> db_;
};

}  // namespace platform
