/*
 * Wraps SQLite's C handles in objects that release them, and turns failing result codes into
 * SqliteError. A connection opens and configures the store; statements prepared on it are bound,
 * stepped and read by column, and a transaction rolls back unless committed. Statements and
 * transactions only borrow the connection, so it must outlive them.
 */
#include "platform/sqlite/Sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace platform {
namespace {

[[noreturn]] void Fail(sqlite3* connection, int code, std::string_view what) {
    // The connection's message describes its latest call, so it is read before anything else runs
    // there. Without a connection there is just the code's general text.
    const char* message = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    throw SqliteError(code, "SQLite " + std::string(what), message);
}

void Check(sqlite3* connection, int code, std::string_view what) {
    if (code != SQLITE_OK) {
        Fail(connection, code, what);
    }
}

}  // namespace

bool SqliteError::IsDamage() const {
    // Extended codes carry the primary one in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
    // & 0xff is 11, SQLITE_CORRUPT.
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql) : connection_(connection) {
    // The length is passed because a string_view need not end in a zero. Only the first statement
    // in sql is compiled; the null last argument drops the rest.
    Check(connection_,
          sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr),
          "prepare");
}

// The source is left with a null statement, which sqlite3_finalize ignores.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_), statement_(std::exchange(other.statement_, nullptr)) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before the step.
    // Parameters count from 1.
    Check(connection_,
          sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number) {
    Check(connection_, sqlite3_bind_int64(statement_, index, number), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double number) {
    Check(connection_, sqlite3_bind_double(statement_, index, number), "bind");
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    Check(connection_, sqlite3_bind_null(statement_, index), "bind");
    return *this;
}

// True while there is a row to read, false once the statement is done; anything else throws.
bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        // The step's own code: sqlite3_errcode may already be reset by the time it is asked.
        Fail(connection_, sqlite3_extended_errcode(connection_), "step");
    }
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    // Its result would repeat the last step's error, which Step has already thrown. Bindings
    // survive a reset, hence the separate call to clear them.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::Text(int column) const {
    // Asked for before the byte count, since this call may convert the value and change its
    // length. With the count, text holding zero bytes is kept whole. NULL gives an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(statement_, column);
}

// To be asked before Text, Integer or Real: after a conversion SQLite leaves the column's type
// undefined.
bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file, SqliteOptions options) {
    const int code =
        sqlite3_open_v2(file.c_str(), &connection_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code != SQLITE_OK) {
        // A failed open usually still gives a handle, which must be closed. The message belongs to
        // that handle, so it is copied first.
        const std::string message =
            connection_ != nullptr ? sqlite3_errmsg(connection_) : sqlite3_errstr(code);
        sqlite3_close(connection_);
        connection_ = nullptr;
        throw SqliteError(code, "cannot open the store " + file.string(), message);
    }
    // The destructor does not run when a constructor throws, so the handle is closed in the catch
    // below.
    try {
        sqlite3_busy_timeout(connection_, options.busyTimeoutMilliseconds);
        // SQLite puts off reading the file until it is needed, so a file that is no database can
        // pass the open and fail here.
        Execute(options.journal == SqliteOptions::Journal::WriteAhead ? "PRAGMA journal_mode=WAL"
                                                                      : "PRAGMA journal_mode=DELETE");
        Execute("PRAGMA synchronous=FULL");
        if (options.foreignKeys) {
            Execute("PRAGMA foreign_keys=ON");
        }
    } catch (const SqliteError&) {
        sqlite3_close(connection_);
        connection_ = nullptr;
        throw;
    }
}

SqliteConnection SqliteConnection::InMemory() {
    // Already a complete object, so its destructor closes the handle if the open fails.
    SqliteConnection memory;
    const int code =
        sqlite3_open_v2(":memory:", &memory.connection_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (code != SQLITE_OK) {
        throw SqliteError(code, "cannot open a store in memory", sqlite3_errstr(code));
    }
    return memory;
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    // Without this check, moving a connection onto itself would leave it holding a closed handle.
    if (this != &other) {
        sqlite3_close(connection_);
        connection_ = std::exchange(other.connection_, nullptr);
    }
    return *this;
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(connection_);
}

void SqliteConnection::Execute(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a zero-terminated string, hence the copy. It runs each statement in the
    // text, and rows are dropped as there is no callback.
    const int code = sqlite3_exec(connection_, std::string(sql).c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        // Copied before the message is freed; SQLite may also fail without giving one.
        const std::string text = message != nullptr ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw SqliteError(sqlite3_extended_errcode(connection_), "SQLite", text);
    }
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(connection_);
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // Takes the write lock now, so a store busy elsewhere fails here and not midway through the
    // work. If this throws, the destructor does not run and nothing is rolled back.
    connection_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        // An exception leaving a destructor would end the program.
        try {
            connection_.Execute("ROLLBACK");
        } catch (const SqliteError&) {
            // A failed statement may already have ended the transaction; nothing is left to undo.
        }
    }
}

void SqliteTransaction::Commit() {
    connection_.Execute("COMMIT");
    // Reached only when COMMIT succeeded; after a failed one open_ stays true and the destructor
    // rolls back.
    open_ = false;
}

}  // namespace platform
