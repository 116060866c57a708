/*
 * Reads, watches, writes and removes data in the cloud database by location. Requests pass through
 * Gate(), which checks the start, the sign-in and the arguments, then waits for the connectivity
 * answer before it lets the request be sent. Results go back to the caller through Post(). Watched
 * locations are kept in listeners_, and a listener attached for a player ends when another player,
 * or nobody, is found signed in. Array changes are queued by location in arrayChanges_, so those
 * at one location run one after another.
 */
#include "online/database/FirebaseDatabaseClient.h"

#include <algorithm>

#include "online/auth/FirebaseAuthClient.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/FirebaseManager.h"
#include "online/manager/OnlineManagerSettings.h"

namespace Brackwyn::OnlineManager {
namespace {

using Authentication::FirebaseAuthClient;

constexpr std::string_view kNoManager =
    "There is no live FirebaseManager, so the database cannot be reached.";

platform::CloudDatabase* Database() {
    FirebaseManager* manager = FirebaseManager::Instance();
    return manager != nullptr ? manager->FirebaseDatabaseDI() : nullptr;
}

// Empty when nobody is signed in, which differs from a signed-in player's id and so ends that
// player's listeners.
std::string SignedInUid() {
    const platform::UserPointer user = FirebaseManager::CurrentUser();
    return user ? user->UserId() : std::string();
}

}  // namespace

struct DatabaseListener::State {
    std::string_view logName;  // of the read that attached it
    std::string location;
    bool forPlayer = false;  // attached for the player signed in when it was asked for
    std::string player;      // that player's id
    bool removed = false;
    platform::ValueListener listener;  // once attached

    void End() {
        // Set even when no platform listener is attached yet, so a read still waiting for the
        // connectivity answer sees it and doesn't attach.
        removed = true;
        listener.Remove();
    }
    // Whether a report may still reach the caller; ends the listener when its player has gone.
    bool Deliverable() {
        // Attached for player "p1", a listener is ended at the first check made after "p1" signs
        // out, when the current id is "", or after "p2" signs in. With forPlayer false the id is
        // ignored.
        if (!removed && forPlayer && SignedInUid() != player) {
            FirebaseDatabaseClient::DebugLogger.Log(":" + std::string(logName) +
                                                    " : Stopped listening at location: " + location +
                                                    ", its player is no longer signed in.");
            End();
        }
        return !removed;
    }
};

void DatabaseListener::Remove() {
    if (state_) {
        state_->End();
    }
}

bool DatabaseListener::IsActive() const {
    return state_ && !state_->removed;
}

std::shared_ptr<DatabaseListener::State> FirebaseDatabaseClient::NewListener() {
    return std::make_shared<DatabaseListener::State>();
}

FirebaseDatabaseClient& FirebaseDatabaseClient::Instance() {
    static FirebaseDatabaseClient instance;
    return instance;
}

void FirebaseDatabaseClient::Log(const Operation& operation, std::string_view text) {
    DebugLogger.Log(":" + std::string(operation.logName) + " : " + std::string(text));
}

void FirebaseDatabaseClient::LogError(const Operation& operation, std::string_view text) {
    DebugLogger.LogError(":" + std::string(operation.logName) + " : " + std::string(text));
}

void FirebaseDatabaseClient::Init() {
    DebugLogger.LoggingLevel =
        OnlineManagerSettings::LevelFor(OnlineManagerSettings::Instance().EnableDatabaseDebugLogging);
    DebugLogger.Log(":Init().");
    if (isInitialized_) {
        return;
    }
    FirebaseManager* manager = FirebaseManager::Instance();
    if (manager == nullptr) {
        DebugLogger.LogError(":Init() : There is no live FirebaseManager to start the database from.");
        return;
    }
    if (!manager->IsInitialized()) {
        DebugLogger.Log(":Init() : FirebaseManager was not initialized... calling FirebaseManager.Init().");
        manager->Init();
    }
    // The database instance was made for the settings' database address (EditorDatabaseUrl).
    if (manager->FirebaseDatabaseDI() == nullptr) {
        DebugLogger.LogError(":Init() : FirebaseManager holds no database instance.");
        return;
    }
    // Reached once per start, because of the early return above; End() takes both handlers off
    // again, so they don't pile up over restarts.
    FirebaseAuthClient::OnPlayerSignedIn.Add(&FirebaseDatabaseClient::EndListenersOfOtherPlayers);
    FirebaseAuthClient::OnPlayerSignedOut.Add(&FirebaseDatabaseClient::EndListenersOfOtherPlayers);
    // Set last, so a start that failed is tried again by the next Init() or Admit().
    isInitialized_ = true;
}

void FirebaseDatabaseClient::End() {
    for (const std::shared_ptr<DatabaseListener::State>& listener : listeners_) {
        listener->End();
    }
    listeners_.clear();
    if (isInitialized_) {
        FirebaseAuthClient::OnPlayerSignedIn.Remove(&FirebaseDatabaseClient::EndListenersOfOtherPlayers);
        FirebaseAuthClient::OnPlayerSignedOut.Remove(&FirebaseDatabaseClient::EndListenersOfOtherPlayers);
    }
    isInitialized_ = false;
}

void FirebaseDatabaseClient::EndListenersOfOtherPlayers() {
    std::vector<std::shared_ptr<DatabaseListener::State>>& listeners = Instance().listeners_;
    for (const std::shared_ptr<DatabaseListener::State>& listener : listeners) {
        // Called for its effect: it ends a listener whose player has gone. The erase comes after
        // the loop, so the list isn't changed while it is walked.
        listener->Deliverable();
    }
    std::erase_if(listeners, [](const auto& listener) { return listener->removed; });
}

void FirebaseDatabaseClient::LogFailure(const platform::TaskError* fault, const Operation& operation,
                                        const std::string& location, FaultDetail detail) {
    if (fault == nullptr) {
        LogError(operation, "Request was canceled, location: " + location + ".");
        return;
    }
    std::string line = "Request is faulted, location: " + location;
    switch (detail) {
        case FaultDetail::None:
            line += ".";
            break;
        case FaultDetail::Error:
            line += ", error:" + fault->description;
            break;
        case FaultDetail::ErrorWithDollar:
            line += ", error $" + fault->description;
            break;
        case FaultDetail::Message:
            line += ", " + fault->description + ".";
            break;
    }
    LogError(operation, line);
}

// Checks in a fixed order: start, sign-in, arguments. The first check that fails posts onFailed
// and ends the rest, so a refused request reports one failure. For example, a request that needs a
// player and has an empty location is reported, while signed out, as the missing sign-in and not
// as the empty location.
bool FirebaseDatabaseClient::Admit(const Operation& operation, const std::string& location,
                                   bool mustBeAuthenticated, bool argumentMissing,
                                   const VoidCallback& onFailed) {
    FirebaseDatabaseClient& client = Instance();
    if (!client.isInitialized_) {
        // A request may come before anyone has called Init(); this starts the client on demand,
        // and the second test finds out whether that worked.
        Log(operation, "Database client is not initialized.. Calling Init().");
        client.Init();
    }
    if (!client.isInitialized_) {
        LogError(operation, kNoManager);
        Post(onFailed);
        return false;
    }
    if (mustBeAuthenticated && !FirebaseManager::IsAuthenticated()) {
        Log(operation, "User is not authenticated.");
        Post(onFailed);
        return false;
    }
    if (location.empty() || argumentMissing) {
        LogError(operation, operation.emptyError);
        Post(onFailed);
        return false;
    }
    return true;
}

// Admission is decided at once, the rest when the connectivity answer arrives, which may be after
// this call has returned. The callback therefore owns all it needs. `send` runs only when the
// answer is yes and a database instance exists; otherwise onFailed is posted.
void FirebaseDatabaseClient::Gate(const Operation& operation, std::string location, bool mustBeAuthenticated,
                                  bool argumentMissing, VoidCallback onFailed, Send send) {
    if (!Admit(operation, location, mustBeAuthenticated, argumentMissing, onFailed)) {
        return;
    }
    Log(operation, operation.connectivityText);
    ConnectivityTest::CheckInternetConnection(
        [operation, onFailed = std::move(onFailed), send = std::move(send)](bool connected) {
            if (!connected) {
                LogError(operation, "No internet connection available, Invoking onFailed...");
                Post(onFailed);
                return;
            }
            // Asked for here and not before the check, since the manager that was live at Admit()
            // may be gone by the time the answer comes.
            platform::CloudDatabase* database = Database();
            if (database == nullptr) {
                LogError(operation, kNoManager);
                Post(onFailed);
                return;
            }
            send(*database);
        });
}

DatabaseListener FirebaseDatabaseClient::GetRawDataFromLocation(std::string location,
                                                                StringCallback onRawDataLoaded,
                                                                VoidCallback onFailed,
                                                                bool subscribeToValueChanges,
                                                                bool mustBeAuthenticated) {
    RawDelivery deliver = [onRawDataLoaded](const std::string& raw) {
        if (onRawDataLoaded) {
            onRawDataLoaded(raw);
        }
    };
    return Read(kGetRawData, ReadKind::Raw, std::move(location), std::move(deliver), std::move(onFailed),
                subscribeToValueChanges, mustBeAuthenticated);
}

// Serves both one-time reads and subscriptions. Both go through Gate(); a subscription then
// attaches a listener that reports until it is ended, while a one-time read sends one Get and
// delivers its result. Missing data isn't a failure: `deliver` gets an empty text.
DatabaseListener FirebaseDatabaseClient::Read(const Operation& operation, ReadKind kind, std::string location,
                                              RawDelivery deliver, VoidCallback onFailed,
                                              bool subscribeToValueChanges, bool mustBeAuthenticated,
                                              std::shared_ptr<DatabaseListener::State> listener) {
    if (!listener) {
        listener = NewListener();
    }
    listener->logName = operation.logName;
    listener->location = location;
    listener->forPlayer = mustBeAuthenticated;
    // The player is noted when the read is asked for, not when the listener is attached. If the
    // account changes during the connectivity check, the ids differ at the first report and the
    // listener ends without delivering.
    listener->player = SignedInUid();
    Gate(operation, location, mustBeAuthenticated, false, onFailed,
         [operation, kind, location, deliver, onFailed, subscribeToValueChanges,
          listener](platform::CloudDatabase& database) {
             if (subscribeToValueChanges) {
                 // Removed while the connectivity check ran: nothing is attached and neither
                 // callback is called.
                 if (listener->removed) {
                     return;
                 }
                 Log(operation, "Subscribing to value changes at DB location: " + location + ".");
                 // Reports arrive on a transport thread and are handed to the main thread, where the
                 // listener is asked whether it still reports; weakly, since the listener holds the
                 // platform's, which holds this.
                 const auto report = [weak = std::weak_ptr(listener)](VoidCallback action) {
                     Post([weak, action = std::move(action)] {
                         const std::shared_ptr<DatabaseListener::State> reporting = weak.lock();
                         // The test runs on the main thread just before the action, so a report
                         // already under way when the listener is removed is dropped.
                         if (reporting && reporting->Deliverable()) {
                             action();
                         }
                     });
                 };
                 listener->listener = database.Reference(location).AddValueListener(
                     [operation, location, deliver, onFailed, report](const platform::ValueChange& change) {
                         if (change.failed) {
                             Log(operation, "Encountered a Database error. Error message= " +
                                                change.error.description + ", location: " + location + ".");
                             // The error is passed on and the state isn't marked removed, so later
                             // reports, if there are any, are still delivered.
                             report([onFailed] {
                                 if (onFailed) {
                                     onFailed();
                                 }
                             });
                             return;
                         }
                         const std::string raw = change.snapshot.RawJsonValue();
                         Log(operation, raw.empty() ? "No data found at location: " + location + "."
                                                    : "Received a data change at path: " + location + ".");
                         report([deliver, raw] { deliver(raw); });
                     });
                 std::vector<std::shared_ptr<DatabaseListener::State>>& listeners = Instance().listeners_;
                 // Removing a handle leaves its state in the list, so ended ones are dropped here
                 // whenever a new one is added.
                 std::erase_if(listeners, [](const auto& kept) { return kept->removed; });
                 // This share keeps the state alive when the caller drops the handle; without it
                 // the weak pointer above would expire and the reports would cease.
                 listeners.push_back(listener);
                 return;
             }
             Log(operation, "Sending a Get request for data at location: " + location + ".");
             database.Reference(location).GetValue().ContinueWith(
                 [operation, kind, location, deliver,
                  onFailed](const platform::Task<platform::DataSnapshot>& task) {
                     if (EndedInFailure(task, operation, location,
                                        kind == ReadKind::Typed ? FaultDetail::Error : FaultDetail::None,
                                        onFailed)) {
                         return;
                     }
                     Log(operation, "Request completed, location: " + location + ".");
                     const std::string raw = task.Result().RawJsonValue();
                     Log(operation, raw.empty() ? "No data found at location: " + location + "."
                                                : "Data loaded successfully from: " + location + ".");
                     Post([deliver, raw] { deliver(raw); });
                 });
         });
    // A one-time read has nothing to end, so its handle is empty: IsActive() is false and Remove()
    // does nothing.
    return DatabaseListener(subscribeToValueChanges ? listener : nullptr);
}

void FirebaseDatabaseClient::CheckIfReferenceExists(std::string location,
                                                    CheckIfReferenceExistsResult onSuccess,
                                                    VoidCallback onFailed, bool mustBeAuthenticated) {
    // Static, so the callbacks below can name it without a capture and it still exists when they
    // run.
    static constexpr Operation kCheck{"CheckIfReferenceExists", "Location must not be null or empty.",
                                      "Checking for internet connection..."};
    Gate(kCheck, location, mustBeAuthenticated, false, onFailed,
         [location, onSuccess, onFailed](platform::CloudDatabase& database) {
             Log(kCheck, "Sending a Get request for data at location: " + location + ".");
             database.Reference(location).GetValue().ContinueWith(
                 [location, onSuccess, onFailed](const platform::Task<platform::DataSnapshot>& task) {
                     if (EndedInFailure(task, kCheck, location, FaultDetail::ErrorWithDollar, onFailed)) {
                         return;
                     }
                     Log(kCheck, "Request completed, location: " + location + ".");
                     if (onSuccess) {
                         const platform::DataSnapshot& snapshot = task.Result();
                         // Both answers are taken from the snapshot now, because the posted action
                         // holds no share of the task they come from.
                         Post([onSuccess, exists = snapshot.Exists(), raw = snapshot.RawJsonValue()] {
                             onSuccess(exists, raw);
                         });
                     }
                 });
         });
}

// The common path of writes and removal: `request` is given the reference and starts the actual
// operation, so each public method supplies only that step and its argument check. It runs after
// Gate() has let the call through, which may be later than the call to Write().
void FirebaseDatabaseClient::Write(
    const Operation& operation, std::string location, bool argumentMissing,
    std::function<platform::Task<void>(const platform::DatabaseReference&)> request, VoidCallback onSuccess,
    VoidCallback onFailed, bool mustBeAuthenticated) {
    Gate(operation, location, mustBeAuthenticated, argumentMissing, onFailed,
         [operation, location, request, onSuccess, onFailed](platform::CloudDatabase& database) {
             Log(operation, "Sending a write request for data at location: " + location + ".");
             request(database.Reference(location))
                 .ContinueWith([operation, location, onSuccess, onFailed](const platform::Task<void>& task) {
                     // The value writes name the failure; the others only the location.
                     const FaultDetail detail =
                         operation.logName == "SetValue" ? FaultDetail::Message : FaultDetail::None;
                     if (EndedInFailure(task, operation, location, detail, onFailed)) {
                         return;
                     }
                     Log(operation, "Request completed, location: " + location + ".");
                     Post(onSuccess);
                 });
         });
}

void FirebaseDatabaseClient::SetValue(std::string location, nlohmann::json value, VoidCallback onSuccess,
                                      VoidCallback onFailed, bool mustBeAuthenticated) {
    static constexpr Operation kSetValue{"SetValue", "Location can not be null or empty.",
                                         "Checking for internet connection..."};
    // Only the location can be refused as empty; `value` goes on as it is, a JSON null included.
    Write(
        kSetValue, std::move(location), false,
        [value = std::move(value)](const platform::DatabaseReference& reference) {
            return reference.SetValue(value);
        },
        std::move(onSuccess), std::move(onFailed), mustBeAuthenticated);
}

void FirebaseDatabaseClient::SetValueWithPriority(std::string location, nlohmann::json value,
                                                  int /*priority*/, VoidCallback onSuccess,
                                                  VoidCallback onFailed, bool mustBeAuthenticated) {
    SetValue(std::move(location), std::move(value), std::move(onSuccess), std::move(onFailed),
             mustBeAuthenticated);
}

void FirebaseDatabaseClient::SetRawJsonDataToLocation(std::string location, std::string jsonObject,
                                                      VoidCallback onSuccess, VoidCallback onFailed,
                                                      bool mustBeAuthenticated) {
    static constexpr Operation kSetRawJson{"SetRawJsonDataToLocation",
                                           "Location and Json value must not be null or empty.",
                                           "Checking for internet connection..."};
    // Worked out before the call, because jsonObject is moved into the lambda there and the order
    // in which arguments are evaluated isn't fixed.
    const bool missing = jsonObject.empty();
    Write(
        kSetRawJson, std::move(location), missing,
        [json = std::move(jsonObject)](const platform::DatabaseReference& reference) {
            return reference.SetRawJsonValue(json);
        },
        std::move(onSuccess), std::move(onFailed), mustBeAuthenticated);
}

void FirebaseDatabaseClient::RemoveDataFromLocation(std::string location, VoidCallback onSuccess,
                                                    VoidCallback onFailed, bool mustBeAuthenticated) {
    static constexpr Operation kRemove{"RemoveDataFromLocation", "Location must not be null or empty.",
                                       "Checking for internet connection..."};
    Write(
        kRemove, std::move(location), false,
        [](const platform::DatabaseReference& reference) { return reference.RemoveValue(); },
        std::move(onSuccess), std::move(onFailed), mustBeAuthenticated);
}

// Keeps one queue for each location, with the running change at the front until it ends. A length
// of 1 after the push means nothing was running, so the change starts now. With A running, B makes
// the length 2 and waits; when A ends, B starts. Changes at different locations don't wait for
// each other.
void FirebaseDatabaseClient::QueueArrayChange(const std::string& location, ArrayChange change) {
    std::deque<ArrayChange>& queue = Instance().arrayChanges_[location];
    queue.push_back(std::move(change));
    if (queue.size() == 1) {
        // A copy, because a change that ends at once calls ArrayChangeEnded() from within itself,
        // which removes the front entry while it is still running.
        const ArrayChange first = queue.front();
        first([location] { ArrayChangeEnded(location); });
    }
}

// Each change must call its end callback exactly once, on failure too. Without the call the later
// changes at the location never start; a second call would drop the next change from the queue
// while it runs.
void FirebaseDatabaseClient::ArrayChangeEnded(const std::string& location) {
    auto& changes = Instance().arrayChanges_;
    const auto queue = changes.find(location);
    if (queue == changes.end() || queue->second.empty()) {
        return;
    }
    queue->second.pop_front();
    if (queue->second.empty()) {
        // An idle location keeps no entry, so the map doesn't grow with each location ever
        // changed. The next change there makes the queue afresh.
        changes.erase(queue);
        return;
    }
    const ArrayChange next = queue->second.front();
    next([location] { ArrayChangeEnded(location); });
}

}  // namespace Brackwyn::OnlineManager
