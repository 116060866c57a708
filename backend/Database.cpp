/*
 * Reads and writes the stored tree for a named user and streams the changes to listeners. Set,
 * Update, Push and Remove each become a list of writes for Apply, which checks them, stores them
 * in one transaction and calls Notify. ChangeProfile and Seed take their own shorter way to the
 * same tree and the same Notify. The database mutex covers the store and the listener list, while
 * each DatabaseListener has its own mutex for its queue; the database's is taken first when both
 * are held.
 */
#include "backend/Database.h"

#include "backend/AccessRules.h"
#include "platform/cloud/JsonText.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

DatabaseReply Denied() {
    return {DatabaseReply::Outcome::Denied, nullptr, {}, {}};
}
DatabaseReply Invalid(std::string problem) {
    return {DatabaseReply::Outcome::Invalid, nullptr, std::move(problem), {}};
}

StreamEvent Event(std::string name, const std::string& path, nlohmann::json data) {
    return {std::move(name), {{"path", path}, {"data", std::move(data)}}};
}

}  // namespace

// Wakes at once, because Listen queues the first put before a waker can be set; without this call
// that event would wait for the next change.
void DatabaseListener::OnChange(std::function<void()> wake) {
    {
        std::lock_guard lock(mutex_);
        wake_ = std::move(wake);
    }
    Wake();
}

std::vector<StreamEvent> DatabaseListener::Take() {
    std::lock_guard lock(mutex_);
    std::vector<StreamEvent> taken(std::make_move_iterator(events_.begin()),
                                   std::make_move_iterator(events_.end()));
    // The move left emptied events behind in the deque, so they must go before the next Take.
    events_.clear();
    return taken;
}

bool DatabaseListener::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// The lock ends before Wake, which takes the same non-recursive mutex; Close does likewise.
void DatabaseListener::Queue(StreamEvent event) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    Wake();
}

void DatabaseListener::Close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    Wake();
}

// Copies the callback and runs it with this listener's mutex free, so it may call Take or Closed.
// When the event comes from Database, that object's `mutex_` is still held, so the callback must
// not call back into its locking methods.
void DatabaseListener::Wake() {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        wake = wake_;
    }
    if (wake) {
        wake();
    }
}

Database::Database(platform::SqliteConnection& connection, WallClock clock)
    : tree_(connection), ledger_(connection), connection_(connection), clock_(std::move(clock)) {}

DatabaseReply Database::Get(const DatabasePath& path, std::string_view uid) {
    if (!AccessRules::CanRead(path, uid)) {
        return Denied();
    }
    std::lock_guard lock(mutex_);
    return {DatabaseReply::Outcome::Done, tree_.Read(path), {}, {}};
}

std::string Database::TagOf(const nlohmann::json& value) {
    // The cloud's own tag of a place that holds nothing.
    if (value.is_null()) {
        return "null_etag";
    }
    // Hashes the serialized text, so equal text gives an equal tag and the tag's length does not
    // grow with the value.
    return platform::Crypto::Base64Encode(
        platform::Crypto::Sha256(platform::AsBytes(platform::LossyJsonText(value))));
}

DatabaseReply Database::Set(const DatabasePath& path, const nlohmann::json& value, std::string_view uid,
                            const std::optional<std::string>& ifMatch) {
    return Apply(path, {{path, value}}, false, uid, value, ifMatch);
}

// Collects all writes before Apply runs, so one bad key refuses the whole update with nothing
// stored.
DatabaseReply Database::Update(const DatabasePath& path, const nlohmann::json& children,
                               std::string_view uid) {
    if (!children.is_object()) {
        return Invalid("Invalid data; an update must be a JSON object");
    }
    std::vector<Write> writes;
    for (const auto& [key, value] : children.items()) {
        const std::string refused = "Invalid key in the update: " + platform::LossyJsonText(key) + ": ";
        const std::optional<DatabasePath> relative = DatabasePath::Parse(key);
        if (!relative) {
            // The dereference holds because Parse comes back empty exactly when Problem gives a
            // reason.
            return Invalid(refused + *DatabasePath::Problem(key));
        }
        // A key such as "/" parses to the root; joined to `path` it would replace the whole base
        // instead of a child.
        if (relative->IsRoot()) {
            return Invalid(refused + "keys may not be empty");
        }
        const std::optional<DatabasePath> target = path.Joined(*relative);
        if (!target) {
            return Invalid(refused + "the path would be more than " +
                           std::to_string(DatabasePath::kMaxDepth) + " levels deep");
        }
        writes.push_back({*target, value});
    }
    return Apply(path, std::move(writes), true, uid, children);
}

DatabaseReply Database::Push(const DatabasePath& path, const nlohmann::json& value, std::string_view uid) {
    const std::string key = pushKeys_.Next(clock_());
    const std::optional<DatabasePath> child = path.Joined(*DatabasePath::Parse(key));
    // The child takes one more level: under a path of 31 keys it is the 32nd and fits, under one
    // of 32 it does not.
    if (!child) {
        return Invalid("The path is too deep to append to");
    }
    return Apply(*child, {{*child, value}}, false, uid, {{"name", key}});
}

// A removal is a write of null, so it passes the same rights and tag checks as Set.
DatabaseReply Database::Remove(const DatabasePath& path, std::string_view uid,
                               const std::optional<std::string>& ifMatch) {
    return Apply(path, {{path, nullptr}}, false, uid, nullptr, ifMatch);
}

// Checks every write before storing the first, so a refusal leaves the tree untouched. `base` is
// the place the request named, used for the tag and the events; `writes` are the places that
// change, and `answer` is handed back on success.
DatabaseReply Database::Apply(const DatabasePath& base, std::vector<Write> writes, bool isPatch,
                              std::string_view uid, nlohmann::json answer,
                              const std::optional<std::string>& ifMatch) {
    bool replacesProfileStats = false;
    for (const Write& write : writes) {
        const AccessRules::WriteRight right = AccessRules::CanWrite(write.path, uid, write.value);
        if (right == AccessRules::WriteRight::Denied) {
            return Denied();
        }
        // This right depends on what is stored, which may still change here, so it is only noted
        // and settled under the lock below.
        replacesProfileStats |= right == AccessRules::WriteRight::WhileNoProfileStats;
        if (std::optional<std::string> problem = TreeStore::Problem(write.path, write.value)) {
            return Invalid(std::move(*problem));
        }
    }
    std::lock_guard lock(mutex_);
    // Checked under the writers' lock, so two creations cannot both find the record missing.
    if (replacesProfileStats && !tree_.Read(AccessRules::ProfileStatsOf(uid)).is_null()) {
        return Denied();
    }
    // Comparing under the lock that also covers the write keeps other writers of this Database out
    // in between. A mismatch returns the current value and its tag, enough for the caller to try
    // again.
    if (ifMatch) {
        nlohmann::json current = tree_.Read(base);
        std::string tag = TagOf(current);
        if (tag != *ifMatch) {
            return {DatabaseReply::Outcome::Conflict, std::move(current), {}, std::move(tag)};
        }
    }
    platform::SqliteTransaction transaction(connection_);
    for (const Write& write : writes) {
        tree_.Write(write.path, write.value);
    }
    transaction.Commit();
    // Runs after the commit, since Notify reads the new values back from the tree, and still under
    // the lock, so events queue in the order of the writes.
    Notify(base, writes, isPatch);
    // The tag is read back and hashed only for a conditional write; others get an empty one.
    return {DatabaseReply::Outcome::Done, std::move(answer), {}, ifMatch ? TagOf(tree_.Read(base)) : ""};
}

std::shared_ptr<DatabaseListener> Database::Listen(const DatabasePath& path, std::string_view uid) {
    if (!AccessRules::CanRead(path, uid)) {
        return nullptr;
    }
    auto listener = std::make_shared<DatabaseListener>(path);
    // Held from the first read until the listener is registered, so no write can fall between the
    // starting value and the first change reported.
    std::lock_guard lock(mutex_);
    // A stopping server answers with a closed listener, because nullptr already means that reading
    // is denied.
    if (closing_) {
        listener->Close();
        return listener;
    }
    listener->Queue(Event("put", "/", tree_.Read(path)));
    // Stored as a weak pointer; the caller's shared pointer is what keeps the listener alive.
    listeners_.push_back(listener);
    return listener;
}

DatabaseReply Database::ChangeProfile(std::string_view uid, const ProfileRule& rule) {
    // One key, so that no uid can name a place outside its own record.
    if (DatabasePath::KeyProblem(uid)) {
        return Invalid("Invalid user");
    }
    const DatabasePath path = AccessRules::ProfileStatsOf(uid);
    std::lock_guard lock(mutex_);
    platform::SqliteTransaction transaction(connection_);
    nlohmann::json stored = tree_.Read(path);
    // The rule runs with `mutex_` held and the transaction open. It must work through the ledger
    // it is given, since calling this Database's operations from inside it would lock the same
    // mutex again.
    ProfileChange change = rule(stored, ledger_);
    if (change.profileStats) {
        if (std::optional<std::string> problem = TreeStore::Problem(path, *change.profileStats)) {
            return Invalid(std::move(*problem));
        }
        tree_.Write(path, *change.profileStats);
    }
    // Recorded even when the rule leaves the profile as it is, and in the same transaction as the
    // profile write, so record and decisions are committed together.
    for (const ProfileChange::Decided& decided : change.decided) {
        ledger_.Record(decided.scope, decided.id, decided.decision);
    }
    transaction.Commit();
    // The tree did not change, so listeners hear nothing and the value read earlier is still the
    // answer.
    if (!change.profileStats) {
        return {DatabaseReply::Outcome::Done, std::move(stored), {}, {}};
    }
    Notify(path, {{path, *change.profileStats}}, false);
    return {DatabaseReply::Outcome::Done, tree_.Read(path), {}, {}};
}

// Asks neither AccessRules nor TreeStore::Problem; the value goes to the tree as the caller gives
// it.
void Database::Seed(const DatabasePath& path, const nlohmann::json& value) {
    std::lock_guard lock(mutex_);
    platform::SqliteTransaction transaction(connection_);
    tree_.Write(path, value);
    transaction.Commit();
    Notify(path, {{path, value}}, false);
}

void Database::CloseListeners() {
    std::lock_guard lock(mutex_);
    // Set under the lock that Listen also takes, so a listener is either in the list closed below
    // or is closed by Listen itself.
    closing_ = true;
    for (const std::weak_ptr<DatabaseListener>& weak : listeners_) {
        if (std::shared_ptr<DatabaseListener> listener = weak.lock()) {
            listener->Close();
        }
    }
    listeners_.clear();
}

// The caller must hold `mutex_` and have stored the writes already. Each listener is told
// according to where its path lies: at or above `base`, or elsewhere.
void Database::Notify(const DatabasePath& base, const std::vector<Write>& writes, bool isPatch) {
    std::erase_if(listeners_, [](const std::weak_ptr<DatabaseListener>& weak) { return weak.expired(); });
    for (const std::weak_ptr<DatabaseListener>& weak : listeners_) {
        const std::shared_ptr<DatabaseListener> listener = weak.lock();
        // The last owner can let go between the cleanup above and this lock.
        if (!listener) {
            continue;
        }
        const DatabasePath& listened = listener->Path();
        // Events carry what a read would now answer, so arrays and removed empty objects look the same
        // to a listener as to a reader.
        if (listened.Contains(base) && isPatch) {
            nlohmann::json children = nlohmann::json::object();
            for (const Write& write : writes) {
                // Names children relative to `base`: with base "a" and a write to "a/b/c",
                // EventPathOf gives "/b/c" and dropping the slash leaves "b/c".
                children[base.EventPathOf(write.path).substr(1)] = tree_.Read(write.path);
            }
            listener->Queue(Event("patch", listened.EventPathOf(base), std::move(children)));
        } else if (listened.Contains(base)) {
            listener->Queue(Event("put", listened.EventPathOf(base), tree_.Read(base)));
        } else {
            // The listener is below `base` or beside it. For an update of "a" that writes "a/b/c",
            // a listener on "a/b" gets its whole value as a put on "/", and one on "a/d" gets
            // nothing. One event is enough, because the value read already includes all the
            // writes.
            for (const Write& write : writes) {
                if (write.path.Contains(listened) || listened.Contains(write.path)) {
                    listener->Queue(Event("put", "/", tree_.Read(listened)));
                    break;
                }
            }
        }
    }
}

}  // namespace backend
