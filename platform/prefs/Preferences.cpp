#include "platform/prefs/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/prefs/DataFolder.h"

namespace platform {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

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
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    return aside;
}

std::unique_ptr<Preferences>& DeviceStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int Step(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& bind,
         const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) {
        return code;
    }
    if (bind) {
        bind(statement);
    }
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (row) {
            row(statement);
        }
    }
    sqlite3_finalize(statement);
    return code;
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
    DeviceStore() = std::move(store);
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    Open();
}

Preferences::~Preferences() {
    Close();
}

void Preferences::Close() {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

void Preferences::Open() {
    if (file_.has_parent_path()) {
        MakePrivateFolder(file_.parent_path());
    }
    int code = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        engine::Log::Error("Preferences: cannot open the store file " + Quoted(file_) + " (" +
                           sqlite3_errstr(code) + "); preferences are kept in memory for this run.");
        OpenInMemory();
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    // A full sync on every commit with the rollback journal: durable writes and a single file at rest.
    Step(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr);
    Step(db_, "PRAGMA synchronous=FULL", nullptr, nullptr);
    std::string check;
    code = Step(db_, "PRAGMA quick_check", nullptr, [&check](sqlite3_stmt* row) {
        if (check.empty()) {
            check = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        }
    });
    if (IsDamage(code) || (code == SQLITE_DONE && check != "ok")) {
        Recover(check.empty() ? sqlite3_errmsg(db_) : check);
        return;
    }
    code = Step(db_, kSchema, nullptr, nullptr);
    if (IsDamage(code)) {
        Recover(sqlite3_errmsg(db_));
    } else if (code != SQLITE_DONE) {
        engine::Log::Error("Preferences: cannot prepare the store file " + Quoted(file_) + " (" +
                           sqlite3_errmsg(db_) + ").");
    }
}

void Preferences::OpenInMemory() {
    Close();
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Step(db_, kSchema, nullptr, nullptr);
}

void Preferences::Recover(std::string reason) {
    Close();
    const std::filesystem::path aside = AsideName(file_);
    const std::string what = "Preferences: the store file " + Quoted(file_) + " is damaged (" + reason;
    std::error_code error;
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
        std::filesystem::rename(JournalOf(file_), JournalOf(aside), error);
    }
    Open();
}

int Preferences::Run(const char* sql, const Binder& bind, const RowReader& row) {
    int code = Step(db_, sql, bind, row);
    if (IsDamage(code)) {
        Recover(sqlite3_errmsg(db_));
        code = Step(db_, sql, bind, row);
    }
    return code;
}

void Preferences::Execute(const char* sql, const Binder& bind, std::string_view what) {
    if (Run(sql, bind, nullptr) != SQLITE_DONE) {
        engine::Log::Error("Preferences: cannot " + std::string(what) + " (" + sqlite3_errmsg(db_) + ").");
    }
}

void Preferences::Store(std::string_view key, Kind kind, const Binder& bindValue) {
    Execute(
        "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)",
        [&](sqlite3_stmt* statement) {
            BindText(statement, 1, key);
            sqlite3_bind_int(statement, 2, static_cast<int>(kind));
            bindValue(statement);
        },
        "store \"" + std::string(key) + "\"");
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store(key, Kind::Int, [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 3, value); });
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store(key, Kind::Float, [value](sqlite3_stmt* statement) { sqlite3_bind_double(statement, 3, value); });
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store(key, Kind::String, [value](sqlite3_stmt* statement) { BindText(statement, 3, value); });
}

void Preferences::DeleteKey(std::string_view key) {
    Execute(
        "DELETE FROM preferences WHERE key = ?1",
        [key](sqlite3_stmt* statement) { BindText(statement, 1, key); },
        "delete \"" + std::string(key) + "\"");
}

void Preferences::DeleteAll() {
    Execute("DELETE FROM preferences", nullptr, "delete every preference");
}

void Preferences::Save() {}

void Preferences::Read(std::string_view key, Kind kind, const RowReader& take) {
    Run(
        "SELECT value FROM preferences WHERE key = ?1 AND kind = ?2",
        [key, kind](sqlite3_stmt* statement) {
            BindText(statement, 1, key);
            sqlite3_bind_int(statement, 2, static_cast<int>(kind));
        },
        take);
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) {
    std::int32_t value = fallback;
    Read(key, Kind::Int, [&value](sqlite3_stmt* row) { value = sqlite3_column_int(row, 0); });
    return value;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
    float value = fallback;
    Read(key, Kind::Float,
         [&value](sqlite3_stmt* row) { value = static_cast<float>(sqlite3_column_double(row, 0)); });
    return value;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    std::string value(fallback);
    Read(key, Kind::String, [&value](sqlite3_stmt* row) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        value.assign(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return value;
}

bool Preferences::HasKey(std::string_view key) {
    bool found = false;
    Run(
        "SELECT 1 FROM preferences WHERE key = ?1",
        [key](sqlite3_stmt* statement) { BindText(statement, 1, key); },
        [&found](sqlite3_stmt*) { found = true; });
    return found;
}

}  // namespace platform
