#pragma once
// The realtime database: the stored tree, the access rules in front of it and the listeners that
// stream its changes. Every operation names the caller by the uid of a verified token (empty for
// none); the REST routes and the cloud functions both come through here, under the same rules.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/DatabasePath.h"
#include "backend/DecisionLedger.h"
#include "backend/PushKeys.h"
#include "backend/TreeStore.h"
#include "backend/WallClock.h"

namespace backend {

struct DatabaseReply {
    // Conflict: a conditional write whose tag no longer matches; `value` is what is stored now.
    enum class Outcome { Done, Denied, Invalid, Conflict };
    Outcome outcome = Outcome::Done;
    nlohmann::json value;  // the answer when done
    std::string problem;   // why the request was invalid
    std::string tag;       // of a conditional write: the tag of the place's value after it
};

// One server-sent event of a listener: "put" or "patch" with {"path", "data"}.
struct StreamEvent {
    std::string name;
    nlohmann::json data;
};

// A streamed listener on one path. The database queues its events; the stream takes them in order,
// told by the waker that there are new ones.
class DatabaseListener {
public:
    explicit DatabaseListener(DatabasePath path) : path_(std::move(path)) {}

    // `wake` is called, from the writing thread, after each queued event and on closing.
    void OnChange(std::function<void()> wake);
    // The events queued so far, oldest first.
    std::vector<StreamEvent> Take();
    bool Closed() const;
    const DatabasePath& Path() const { return path_; }

private:
    friend class Database;
    void Queue(StreamEvent event);
    void Close();
    void Wake();

    const DatabasePath path_;
    mutable std::mutex mutex_;
    std::deque<StreamEvent> events_;
    std::function<void()> wake_;
    bool closed_ = false;
};

// What a server rule decided for one user: the whole new `ProfileStats` (none leaves it as stored)
// and the IDs it decided, with their decisions, to be kept beside it.
struct ProfileChange {
    struct Decided {
        std::string scope;
        std::string id;
        nlohmann::json decision;
    };
    std::optional<nlohmann::json> profileStats;
    std::vector<Decided> decided;
};

// Reads the stored `ProfileStats` (null when none) and the ledger as they stand inside the
// transaction, and says what changes. Throwing leaves everything as it was.
using ProfileRule = std::function<ProfileChange(const nlohmann::json& stored, DecisionLedger& ledger)>;

class Database {
public:
    Database(platform::SqliteConnection& connection, WallClock clock);

    // The entity tag of a value as a read answers it: the same value, the same tag.
    static std::string TagOf(const nlohmann::json& value);

    DatabaseReply Get(const DatabasePath& path, std::string_view uid);
    // Replaces the subtree; answers the written value. With `ifMatch`, only while the value there still
    // has that tag, checked and written as one step.
    DatabaseReply Set(const DatabasePath& path, const nlohmann::json& value, std::string_view uid,
                      const std::optional<std::string>& ifMatch = std::nullopt);
    // Replaces each named child (keys may be paths like "a/b") in one step; answers the given object.
    DatabaseReply Update(const DatabasePath& path, const nlohmann::json& children, std::string_view uid);
    // Appends a child under a new time-ordered key; answers {"name": key}.
    DatabaseReply Push(const DatabasePath& path, const nlohmann::json& value, std::string_view uid);
    DatabaseReply Remove(const DatabasePath& path, std::string_view uid,
                         const std::optional<std::string>& ifMatch = std::nullopt);

    // A listener whose first event is the put of the current value; empty when reading is denied.
    // The listener stops receiving once the caller drops it.
    std::shared_ptr<DatabaseListener> Listen(const DatabasePath& path, std::string_view uid);

    // The server's own change of one user's "Users/<uid>/ProfileStats", past the rules that keep
    // clients from writing their economy: the read, the rule and the write of the record and its
    // decided IDs are one SQLite transaction under the writers' lock, so concurrent changes lose
    // nothing and a failure leaves nothing. Listeners are told as for a put of the record. Answers the
    // record as stored after the change.
    DatabaseReply ChangeProfile(std::string_view uid, const ProfileRule& rule);

    // The backend's own write of game data, past the rules that keep clients out of it.
    void Seed(const DatabasePath& path, const nlohmann::json& value);
    // Ends every listener, and every one asked for later, for a server that is stopping.
    void CloseListeners();

private:
    struct Write {
        DatabasePath path;
        nlohmann::json value;
    };
    DatabaseReply Apply(const DatabasePath& base, std::vector<Write> writes, bool isPatch,
                        std::string_view uid, nlohmann::json answer,
                        const std::optional<std::string>& ifMatch = std::nullopt);
    void Notify(const DatabasePath& base, const std::vector<Write>& writes, bool isPatch);

    std::mutex mutex_;  // one writer at a time, and events leave in the order of the writes
    TreeStore tree_;
    DecisionLedger ledger_;
    platform::SqliteConnection& connection_;
    WallClock clock_;
    PushKeys pushKeys_;
    std::vector<std::weak_ptr<DatabaseListener>> listeners_;
    bool closing_ = false;
};

}  // namespace backend
