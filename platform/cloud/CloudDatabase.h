#pragma once
// The realtime database client over the database's REST shape: references by slash path, one-time
// reads, writes (set, set raw JSON, update children, remove) and value listeners on a server-sent
// event stream. Every call is asynchronous; tasks and listener reports end on a transport worker
// thread. Each request carries the signed-in player's ID token when there is one; what a player may
// read or write is the server's to decide.
//
// The database, its references and its listeners must not outlive the HttpClient they run on.
// Destroying the database removes its listeners; calls through its references then end canceled.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/cloud/DatabaseTree.h"
#include "platform/cloud/Task.h"
#include "platform/http/HttpClient.h"

namespace platform {

class DataSnapshot {
public:
    DataSnapshot() = default;
    DataSnapshot(std::string key, nlohmann::json value) : key_(std::move(key)), value_(std::move(value)) {}

    // The last key of the location; empty at the root.
    const std::string& Key() const { return key_; }
    bool Exists() const { return !value_.is_null(); }
    // The value as a read shows it: null when nothing is there, arrays where the keys are 0..n-1.
    const nlohmann::json& Value() const { return value_; }
    // The value as JSON text; empty when nothing is there.
    std::string RawJsonValue() const { return Exists() ? value_.dump() : std::string(); }

private:
    std::string key_;
    nlohmann::json value_;
};

// One report of a value listener: the location's value, or why the listener stopped.
struct ValueChange {
    bool failed = false;
    TaskError error;  // when failed: the server's refusal ("Permission denied", 401) or another end
    DataSnapshot snapshot;
};

namespace detail {
struct DatabaseConnection;
struct ListenerState;
}  // namespace detail

// A listener that reports until it is removed, its database is destroyed, or the server refuses it.
class ValueListener {
public:
    ValueListener() = default;
    // Ends the stream. No report starts after this returns (one running on this thread may finish).
    void Remove();
    bool IsActive() const;

private:
    friend class DatabaseReference;
    explicit ValueListener(std::shared_ptr<detail::ListenerState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::ListenerState> state_;
};

class DatabaseReference {
public:
    std::string Path() const { return DatabaseTree::Join(path_); }
    std::string Key() const { return path_.empty() ? std::string() : path_.back(); }
    DatabaseReference Child(std::string_view path) const;

    Task<DataSnapshot> GetValue() const;
    Task<void> SetValue(const nlohmann::json& value) const;
    // Faults without a request when `json` is not valid JSON.
    Task<void> SetRawJsonValue(std::string_view json) const;
    // Replaces each named child as a whole; names may be paths ("a/b"). `children` must be an object.
    Task<void> UpdateChildren(const nlohmann::json& children) const;
    Task<void> RemoveValue() const;

    // Reports the value when the listener starts and after every change, in order, until removed.
    // Reports run on a transport worker thread. A dropped stream is opened again by itself.
    ValueListener AddValueListener(std::function<void(const ValueChange&)> onChange) const;

private:
    friend class CloudDatabase;
    DatabaseReference(std::shared_ptr<detail::DatabaseConnection> connection, DatabaseTree::Path path)
        : connection_(std::move(connection)), path_(std::move(path)) {}

    std::shared_ptr<detail::DatabaseConnection> connection_;
    DatabaseTree::Path path_;
};

struct CloudDatabaseOptions {
    std::chrono::milliseconds requestTimeout{30000};
    // A dropped listener stream opens again after this, twice as late each time it fails again (up
    // to 30 s).
    std::chrono::milliseconds firstListenerRetry{1000};
};

class CloudDatabase {
public:
    // The ID token to send, "" when no player is signed in; `forceRefresh` after the server revoked one.
    using TokenSource = std::function<Task<std::string>(bool forceRefresh)>;

    CloudDatabase(HttpClient& http, std::string host, TokenSource tokens, CloudDatabaseOptions options = {});
    ~CloudDatabase();
    CloudDatabase(const CloudDatabase&) = delete;
    CloudDatabase& operator=(const CloudDatabase&) = delete;

    DatabaseReference Root() const;
    DatabaseReference Reference(std::string_view path) const;

private:
    std::shared_ptr<detail::DatabaseConnection> connection_;
};

}  // namespace platform
