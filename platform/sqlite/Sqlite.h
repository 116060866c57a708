#pragma once
// One SQLite connection with its prepared statements and transactions, as every store on the device
// and in the local backend uses them. Every failure throws SqliteError carrying SQLite's result code
// and its message, copied at once: the message belongs to the connection, which may close before the
// error is read.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
public:
    // what() is "<context>: <message>".
    SqliteError(int code, const std::string& context, std::string message)
        : std::runtime_error(context + ": " + message), code_(code), message_(std::move(message)) {}

    // SQLite's extended result code.
    int Code() const { return code_; }
    // SQLite's own words ("database disk image is malformed").
    const std::string& Message() const { return message_; }
    // The file is not a database, or its content is malformed.
    bool IsDamage() const;

private:
    int code_;
    std::string message_;
};

class SqliteStatement {
public:
    SqliteStatement(sqlite3* connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as in SQL.
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    SqliteStatement& Bind(int index, std::int64_t number);
    SqliteStatement& Bind(int index, int number) { return Bind(index, static_cast<std::int64_t>(number)); }
    SqliteStatement& Bind(int index, double number);
    SqliteStatement& BindNull(int index);
    // True while a row is available; false once the statement has run to its end.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    // Makes the statement ready to run again with new parameters.
    void Reset();
    // Columns count from 0.
    std::string Text(int column) const;
    std::int64_t Integer(int column) const;
    double Real(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* connection_;
    sqlite3_stmt* statement_ = nullptr;
};

struct SqliteOptions {
    // The write-ahead log lets readers go on beside a writer; the rollback journal keeps one file at
    // rest. Both commit with a full sync, so a write that returned survives a crash.
    enum class Journal { WriteAhead, Rollback };
    Journal journal = Journal::WriteAhead;
    bool foreignKeys = false;
    int busyTimeoutMilliseconds = 5000;  // how long a statement waits for another connection's lock
};

class SqliteConnection {
public:
    // Opens (or creates) the file with the options' journal, a full sync on every commit and the
    // options' lock wait. The connection may be used from several threads; each call is serialised.
    SqliteConnection(const std::filesystem::path& file, SqliteOptions options);
    // A private database that lives as long as the connection.
    static SqliteConnection InMemory();
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one or more statements that take no parameters.
    void Execute(std::string_view sql);
    SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(connection_, sql); }
    // Rows changed by the last statement.
    int Changes() const;

private:
    SqliteConnection() = default;

    sqlite3* connection_ = nullptr;
};

// Begins at once (taking the write lock), commits when Commit is called, and rolls back when it goes
// out of scope without, so an exception between the two leaves nothing half written.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void Commit();

private:
    SqliteConnection& connection_;
    bool open_ = true;
};

}  // namespace platform
