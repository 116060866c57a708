/*
 * Keeps typed values in one SQLite table and replaces the file when it turns out damaged. Open
 * checks the file and makes the table; Recover moves a damaged file away and calls Open again;
 * when neither can use the file, db_ becomes a store in memory with the same table. Reads, writes
 * and deletes pass their work to Guarded, which catches SQLite's errors, so callers see a fallback
 * or a lost write instead of an exception.
 */
#include "platform/prefs/Preferences.h"

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/prefs/DataFolder.h"

namespace platform {
namespace {

// The value column has no type, so a value stays the integer, real or text it was bound as. The
// kind column holds the numbers of Kind; changing those would make stores already on disk read
// wrongly.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// SQLite itself names the rollback journal this way, so the suffix must stay exactly as it is.
std::filesystem::path JournalOf(const std::filesystem::path& file) {
    return file.string() + "-journal";
}

// "<file>.damaged-20260101T120000Z", with a counter when that name is taken already.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path aside = base;
    std::error_code error;
    // The second file put aside within one second ends in "Z-2". An error from exists gives false
    // and ends the search.
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

// The one place that holds the device store; Device fills it when empty and SetDevice replaces
// what it holds.
std::unique_ptr<Preferences>& DeviceStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}

}  // namespace

std::filesystem::path Preferences::DefaultFile() {
    return UserDataFolder() / "preferences.sqlite";
}

Preferences& Preferences::Device() {
    std::unique_ptr<Preferences>& store = DeviceStore();
    if (store == nullptr) {
        store = std::make_unique<Preferences>();
    }
    return *store;
}

void Preferences::SetDevice(std::unique_ptr<Preferences> store) {
    // The previous store is destroyed here, so a reference from an earlier Device() call must not
    // be used afterwards.
    DeviceStore() = std::move(store);
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    Open();
}

Preferences::~Preferences() = default;

void Preferences::Open() {
    if (file_.has_parent_path()) {
        // The results of this call and the next are not checked: a path that cannot be used makes
        // the open below throw.
        MakePrivateFolder(file_.parent_path());
    }
    // SQLite gives its journal the mode of the store's file.
    MakePrivateFile(file_);
    try {
        // A full sync on every commit with the rollback journal: durable writes and a single file at rest.
        db_.emplace(file_, SqliteOptions{SqliteOptions::Journal::Rollback, false, 2000});
        SqliteStatement check = db_->Prepare("PRAGMA quick_check");
        // quick_check answers a sound file with the single row "ok"; otherwise its first row tells
        // what is wrong and becomes the reason in the log.
        const std::string verdict = check.Step() ? check.Text(0) : std::string();
        if (verdict != "ok") {
            Recover(verdict);
            return;
        }
        db_->Execute(kSchema);
    } catch (const SqliteError& error) {
        if (error.IsDamage()) {
            Recover(error.Message());
            // Recover has already opened a replacement, in the file or in memory.
            return;
        }
        engine::Log::Error("Preferences: cannot open the store file " + Quoted(file_) + " (" +
                           error.Message() + "); preferences are kept in memory for this run.");
        OpenInMemory();
    }
}

void Preferences::OpenInMemory() {
    // The table is made here as well, so the other methods work the same on either store.
    db_.emplace(SqliteConnection::InMemory());
    db_->Execute(kSchema);
}

void Preferences::Recover(const std::string& reason) {
    db_.reset();
    const std::filesystem::path aside = AsideName(file_);
    const std::string what = "Preferences: the store file " + Quoted(file_) + " is damaged (" + reason;
    std::error_code error;
    // The overload with an error code does not throw; a failed move must lead to the store in
    // memory, because Open would meet the same damaged file again.
    std::filesystem::rename(file_, aside, error);
    if (error) {
        engine::Log::Error(what + ") and cannot be moved aside (" + error.message() +
                           "); preferences are kept in memory for this run.");
        OpenInMemory();
        return;
    }
    engine::Log::Error(what + "); moved it to " + Quoted(aside) + " and started a fresh store.");
    // A journal left beside the damaged file would otherwise be played back into the fresh one.
    if (std::filesystem::exists(JournalOf(file_), error)) {
        // The journal takes the new name of its file, so the two still belong together for SQLite.
        std::filesystem::rename(JournalOf(file_), JournalOf(aside), error);
    }
    // The old file is gone from file_, so Open creates an empty one there.
    Open();
}

void Preferences::Guarded(std::string_view what, const Work& work) {
    // Runs the work twice at most: damage in the first run brings a fresh store and a second try,
    // while damage in the second is logged like any other error. The work must therefore bear
    // being repeated, and it takes the connection as an argument because Recover replaces the one
    // in db_.
    for (bool recovered = false;; recovered = true) {
        try {
            work(*db_);
            return;
        } catch (const SqliteError& error) {
            if (!error.IsDamage() || recovered) {
                engine::Log::Error("Preferences: cannot " + std::string(what) + " (" + error.Message() +
                                   ").");
                return;
            }
            Recover(error.Message());
        }
    }
}

// Binds the key and kind itself and leaves the third parameter to bindValue. The key alone is the
// primary key, so a write under another kind replaces the old row: after SetInt("a", 1) and
// SetString("a", "x"), GetInt("a") gives its fallback.
void Preferences::Store(std::string_view key, Kind kind,
                        const std::function<void(SqliteStatement&)>& bindValue) {
    Guarded("store \"" + std::string(key) + "\"", [&](SqliteConnection& db) {
        SqliteStatement insert =
            db.Prepare("INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)");
        insert.Bind(1, key).Bind(2, static_cast<int>(kind));
        bindValue(insert);
        insert.Run();
    });
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store(key, Kind::Int, [value](SqliteStatement& insert) { insert.Bind(3, value); });
}

void Preferences::SetFloat(std::string_view key, float value) {
    // Any finite float fits a double exactly, so GetFloat's cast back gives the same value.
    Store(key, Kind::Float, [value](SqliteStatement& insert) { insert.Bind(3, static_cast<double>(value)); });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, Kind::String, [value](SqliteStatement& insert) { insert.Bind(3, value); });
}

void Preferences::DeleteKey(std::string_view key) {
    Guarded("delete \"" + std::string(key) + "\"", [key](SqliteConnection& db) {
        db.Prepare("DELETE FROM preferences WHERE key = ?1").Bind(1, key).Run();
    });
}

void Preferences::DeleteAll() {
    Guarded("delete every preference", [](SqliteConnection& db) { db.Execute("DELETE FROM preferences"); });
}

void Preferences::Save() {}

// The kind is part of the query, so a missing key and a value of another kind both give no row.
// Then take is not called and the getter's variable keeps the fallback it started with; the same
// holds when the query fails.
void Preferences::Read(std::string_view key, Kind kind, const std::function<void(SqliteStatement&)>& take) {
    Guarded("read \"" + std::string(key) + "\"", [&](SqliteConnection& db) {
        SqliteStatement select = db.Prepare("SELECT value FROM preferences WHERE key = ?1 AND kind = ?2");
        select.Bind(1, key).Bind(2, static_cast<int>(kind));
        if (select.Step()) {
            take(select);
        }
    });
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) {
    std::int32_t value = fallback;
    Read(key, Kind::Int,
         [&value](SqliteStatement& row) { value = static_cast<std::int32_t>(row.Integer(0)); });
    // Still the fallback if the file was found damaged, since the second run looks in an empty
    // store.
    return value;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    float value = fallback;
    Read(key, Kind::Float, [&value](SqliteStatement& row) { value = static_cast<float>(row.Real(0)); });
    return value;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    std::string value(fallback);
    Read(key, Kind::String, [&value](SqliteStatement& row) { value = row.Text(0); });
    return value;
}

// Looks at the key alone, so it can be true while a getter of another type gives its fallback. A
// failed query gives false.
bool Preferences::HasKey(std::string_view key) {
    bool found = false;
    Guarded("read \"" + std::string(key) + "\"", [&](SqliteConnection& db) {
        found = db.Prepare("SELECT 1 FROM preferences WHERE key = ?1").Bind(1, key).Step();
    });
    return found;
}

}  // namespace platform
