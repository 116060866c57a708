/*
 * Opens a SQLite database, prepares and steps statements on it and groups them into transactions,
 * turning failed calls into BackendError. A statement is bound, stepped until Step gives false and
 * read between steps; Reset allows another round. Statements borrow the connection's handle, so
 * they must be destroyed before the connection closes. A transaction rolls back in its destructor
 * unless Commit succeeded.
 */
#include "backend/SqliteConnection.h"

#include <sqlite3.h>

namespace backend {
namespace {

// Reads the connection's latest error, so it must run before another call on that connection
// replaces it.
[[noreturn]] void Fail(sqlite3* connection, std::string_view what) {
    throw BackendError("SQLite " + std::string(what) + ": " + sqlite3_errmsg(connection));
}

}  // namespace

SqliteStatement::SqliteStatement(sqlite3* connection, std::string_view sql) : connection_(connection) {
    if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        Fail(connection_, "prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may be
    // temporary.
    if (sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
        SQLITE_OK) {
        Fail(connection_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_, index, number) != SQLITE_OK) {
        Fail(connection_, "bind");
    }
    return *this;
}

SqliteStatement& SqliteStatement::BindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        Fail(connection_, "bind");
    }
    return *this;
}

bool SqliteStatement::Step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        Fail(connection_, "step");
    }
    return false;
}

void SqliteStatement::Run() {
    while (Step()) {
    }
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    // A reset alone keeps the old parameters; clearing sets them to NULL.
    sqlite3_clear_bindings(statement_);
}

std::string SqliteStatement::Text(int column) const {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its size. NULL reads as an empty string; IsNull tells the two apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return text == nullptr
               ? std::string()
               : std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool SqliteStatement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &connection_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which must be closed here after its message
        // is copied.
        const std::string message = connection_ != nullptr ? sqlite3_errmsg(connection_) : "out of memory";
        sqlite3_close(connection_);
        throw BackendError("cannot open the store " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(connection_, 5000);
    // Every answered write must survive a crash of the process or the machine.
    Execute("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON;");
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(connection_);
}

void SqliteConnection::Execute(std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a terminated string, hence the copy, and runs several statements
    // separated by semicolons.
    if (sqlite3_exec(connection_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : "unknown error";
        sqlite3_free(message);
        throw BackendError("SQLite: " + text);
    }
}

int SqliteConnection::Changes() const {
    return sqlite3_changes(connection_);
}

SqliteTransaction::SqliteTransaction(SqliteConnection& connection) : connection_(connection) {
    // IMMEDIATE takes the write lock now, so a later write in the transaction does not have to
    // wait for it.
    connection_.Execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (const BackendError&) {
            // A failed statement may already have ended the transaction; nothing is left to undo.
        }
    }
}

void SqliteTransaction::Commit() {
    connection_.Execute("COMMIT");
    // Cleared after COMMIT succeeds; if it throws, the destructor still tries a rollback.
    open_ = false;
}

}  // namespace backend
