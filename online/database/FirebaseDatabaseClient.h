#pragma once
// The game's one road to the realtime database. Every operation is a static call that names a
// location (a slash path below the database root, without a leading "/"), runs one gate and then
// sends one request (or attaches one value listener):
//   1. initialise the client (which initialises the backend manager when it has not run yet);
//   2. refuse when a signed-in player is required and none is;
//   3. refuse an empty location (or empty JSON text);
//   4. ask the connectivity check, and refuse when the database host cannot be reached.
// Exactly one callback runs for each call, on the main thread at a dispatcher drain, never inside the
// call; a value listener's callbacks run once when it is attached and again after every change. The
// failure callbacks carry nothing: the reason is in the log. An empty callback is skipped.
//
// Records travel as the JSON of their public fields (common/RecordJson.h). A location without data
// is no failure: the raw read gives the empty text, the typed read no record. A stored text that is
// not the requested record's is a failure, with its reason in the error log.
//
// A listener attached for a signed-in player ends when that player signs out or another signs in, so
// that one player's data never reaches the next; each read that listens returns a handle that
// removes its listener. Array pushes and removals made by this process at one location run one after
// the other. Main thread only.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "common/MainThreadDispatcher.h"
#include "common/RecordJson.h"
#include "engine/core/Object.h"
#include "platform/cloud/CloudDatabase.h"

namespace Brackwyn::OnlineManager {

// The listener a read attached. Removing it ends its reports; a report already on its way to the
// main thread is dropped. Copies share the listener. Main thread only.
class DatabaseListener {
public:
    DatabaseListener() = default;
    void Remove();
    // False once removed, ended by a sign-in or sign-out, or when the read did not listen.
    bool IsActive() const;

private:
    friend class FirebaseDatabaseClient;
    struct State;
    explicit DatabaseListener(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class FirebaseDatabaseClient {
public:
    template <class T>
    using RequestJsonResult = std::function<void(const std::optional<T>& record)>;  // none: no data
    using CheckIfReferenceExistsResult = std::function<void(bool exists, const std::string& rawJsonValue)>;
    template <class T>
    using GetValueResult = std::function<void(const std::optional<T>& value)>;  // none: no value
    template <class T>
    using GetArrayResult = std::function<void(const std::vector<T>& value)>;

    // How arrays are stored: {"Value": [...]}.
    template <class T>
    struct ArrayContainer {
        std::vector<T> Value;

        // Written by hand, as BRACKWYN_RECORD would for a plain record.
        template <Common::JsonValue Json>
        friend void to_json(Json& json, const ArrayContainer& container) {
            json = Json::object();
            json["Value"] = container.Value;
        }
        template <Common::JsonValue Json>
        friend void from_json(const Json& json, ArrayContainer& container) {
            container.Value = json.value("Value", std::vector<T>());
        }
    };

    // Made on first use, kept for the process.
    static FirebaseDatabaseClient& Instance();

    static inline Common::BwDebugLogger DebugLogger{DebugLoggingLevel::ErrorsOnly,
                                                    "[FirebaseDatabaseClient]:"};

    FirebaseDatabaseClient(const FirebaseDatabaseClient&) = delete;
    FirebaseDatabaseClient& operator=(const FirebaseDatabaseClient&) = delete;

    // The operations call it themselves. Sets the logger's level each time.
    void Init();
    // Removes every listener and lets go of the database before the backend manager ends it.
    void End();

    // The location's JSON text, "" when it holds nothing.
    static DatabaseListener GetRawDataFromLocation(std::string location, StringCallback onRawDataLoaded,
                                                   VoidCallback onFailed, bool subscribeToValueChanges,
                                                   bool mustBeAuthenticated);
    template <Common::JsonRecord T>
    static DatabaseListener GetDataFromLocation(std::string location, RequestJsonResult<T> onDataLoaded,
                                                VoidCallback onFailed, bool subscribeToValueChanges,
                                                bool mustBeAuthenticated);
    // Whether the location holds data, and its JSON text ("" when none).
    static void CheckIfReferenceExists(std::string location, CheckIfReferenceExistsResult onSuccess,
                                       VoidCallback onFailed, bool mustBeAuthenticated);
    static void SetValue(std::string location, nlohmann::json value, VoidCallback onSuccess,
                         VoidCallback onFailed, bool mustBeAuthenticated);
    // As SetValue: the database orders nodes by key, value or child, so there is no priority to keep.
    static void SetValueWithPriority(std::string location, nlohmann::json value, int priority,
                                     VoidCallback onSuccess, VoidCallback onFailed, bool mustBeAuthenticated);
    static void SetRawJsonDataToLocation(std::string location, std::string jsonObject, VoidCallback onSuccess,
                                         VoidCallback onFailed, bool mustBeAuthenticated);
    template <Common::JsonRecord T>
    static void SetRawJsonDataToLocation(std::string location, const T& rawObject, VoidCallback onSuccess,
                                         VoidCallback onFailed, bool mustBeAuthenticated);
    static void RemoveDataFromLocation(std::string location, VoidCallback onSuccess, VoidCallback onFailed,
                                       bool mustBeAuthenticated);

    // One plain value as a T: a whole number type takes any number, whole-number text or flag
    // (nothing gives 0); a flag, a real number or a text must be stored as one.
    template <class T>
    static void GetValue(std::string location, GetValueResult<T> onSuccess, VoidCallback onFailed,
                         bool mustBeAuthenticated);
    // The stored array, empty when the location holds nothing; with the listener, after every change too.
    template <class T>
    static DatabaseListener GetArrayFromLocation(std::string location, GetArrayResult<T> onSuccss,
                                                 VoidCallback onFailed, bool subscribeToValueChanges,
                                                 bool mustBeAuthenticated);
    // The write itself always needs a signed-in player.
    template <class T>
    static void SetArrayValue(std::string location, std::vector<T> value, VoidCallback onSuccess,
                              VoidCallback onFailed, bool mustBeAuthenticated);
    // Appends; onSuccess gets the new element's index.
    template <class T>
    static void PushToArray(std::string location, T value, IntegerCallback onSuccess, VoidCallback onFailed,
                            bool mustBeAuthenticated);
    // Removes the first element that passes `match` and writes the array back, also when none did.
    template <class T>
    static void RemoveArrayElement(std::string location, std::function<bool(const T&)> match,
                                   VoidCallback onSuccess, VoidCallback onFailed, bool mustBeAuthenticated);

private:
    // The texts by which an operation's log lines and refusals differ.
    struct Operation {
        std::string_view logName;
        std::string_view emptyError;
        std::string_view connectivityText;
    };
    // How a read reports: the raw read's and the typed read's fault lines differ.
    enum class ReadKind { Raw, Typed };
    // What a fault line names after "Request is faulted, location: <location>".
    enum class FaultDetail { None, Error, ErrorWithDollar, Message };
    // Runs on the main thread with the location's JSON text ("" when none).
    using RawDelivery = std::function<void(const std::string& raw)>;
    using Send = std::function<void(platform::CloudDatabase& database)>;
    // One array change at a location; it calls `done` once it has ended either way.
    using ArrayChange = std::function<void(VoidCallback done)>;

    static constexpr Operation kGetRawData{"GetRawDataFromLocation", "Location can not be null or empty.",
                                           "Checking for internet connection."};
    static constexpr Operation kGetData{"GetDataFromLocation", "Location can not be null or empty.",
                                        "Checking for internet connection."};
    static constexpr Operation kSetRawJsonObject{"SetRawJsonDataToLocation(object)", "", ""};
    static constexpr Operation kGetValue{"GetValue", "Location must not be null or empty.",
                                         "Checking for internet connection..."};
    static constexpr Operation kGetArray{"GetArrayFromLocation", "Location must not be null or empty.",
                                         "Checking for internet connection..."};
    static constexpr Operation kSetArray{"SetArrayValue", "Location and value must not be null or empty.",
                                         "Checking for internet connection..."};
    static constexpr Operation kPushToArray{"PushToArray", "Location must not be null or empty.", ""};
    static constexpr Operation kRemoveArrayElement{"RemoveArrayElement", "Location can not be null or empty.",
                                                   ""};

    FirebaseDatabaseClient() = default;

    static void Log(const Operation& operation, std::string_view text);
    // True when `task` did not complete: then its fault or cancellation is logged and onFailed posted.
    template <class T>
    static bool EndedInFailure(const platform::Task<T>& task, const Operation& operation,
                               const std::string& location, FaultDetail detail, const VoidCallback& onFailed);
    static void LogFailure(const platform::TaskError* fault, const Operation& operation,
                           const std::string& location, FaultDetail detail);
    static void LogError(const Operation& operation, std::string_view text);
    static void Post(VoidCallback callback) { Common::MainThreadDispatcher::Invoke(std::move(callback)); }
    // Gate steps 1 to 3; false after posting onFailed.
    static bool Admit(const Operation& operation, const std::string& location, bool mustBeAuthenticated,
                      bool argumentMissing, const VoidCallback& onFailed);
    // The whole gate, then `send` on the main thread.
    static void Gate(const Operation& operation, std::string location, bool mustBeAuthenticated,
                     bool argumentMissing, VoidCallback onFailed, Send send);
    static std::shared_ptr<DatabaseListener::State> NewListener();
    static DatabaseListener Read(const Operation& operation, ReadKind kind, std::string location,
                                 RawDelivery deliver, VoidCallback onFailed, bool subscribeToValueChanges,
                                 bool mustBeAuthenticated,
                                 std::shared_ptr<DatabaseListener::State> listener = {});
    static void Write(const Operation& operation, std::string location, bool argumentMissing,
                      std::function<platform::Task<void>(const platform::DatabaseReference&)> request,
                      VoidCallback onSuccess, VoidCallback onFailed, bool mustBeAuthenticated);
    // The gate's first steps, then, after the changes queued before it at `location`: reads the
    // array, writes back what `change` makes of it, and hands that to `onWritten`.
    template <class T>
    static void ChangeArray(const Operation& operation, std::string location, bool mustBeAuthenticated,
                            VoidCallback onFailed, std::function<std::vector<T>(std::vector<T>)> change,
                            std::function<void(const std::vector<T>&)> onWritten);
    // Runs `change` once the changes queued before it at `location` have ended.
    static void QueueArrayChange(const std::string& location, ArrayChange change);
    static void ArrayChangeEnded(const std::string& location);
    // Ends the listeners attached for a player other than the one signed in now.
    static void EndListenersOfOtherPlayers();

    template <class T>
    static Common::RecordResult<std::optional<T>> ValueAs(const nlohmann::json& value);

    bool isInitialized_ = false;
    std::vector<std::shared_ptr<DatabaseListener::State>> listeners_;
    std::map<std::string, std::deque<ArrayChange>, std::less<>> arrayChanges_;
};

template <Common::JsonRecord T>
DatabaseListener FirebaseDatabaseClient::GetDataFromLocation(std::string location,
                                                             RequestJsonResult<T> onDataLoaded,
                                                             VoidCallback onFailed,
                                                             bool subscribeToValueChanges,
                                                             bool mustBeAuthenticated) {
    RawDelivery deliver = [location, onDataLoaded, onFailed](const std::string& raw) {
        if (raw.empty()) {
            if (onDataLoaded) {
                onDataLoaded(std::nullopt);
            }
            return;
        }
        Common::RecordResult<T> record = Common::RecordJson::Read<T>(raw);
        if (!record) {
            LogError(kGetData,
                     "Failed to deserialize data at location: " + location + ", error: " + record.error);
            if (onFailed) {
                onFailed();
            }
            return;
        }
        if (onDataLoaded) {
            onDataLoaded(record.value);
        }
    };
    return Read(kGetData, ReadKind::Typed, std::move(location), std::move(deliver), std::move(onFailed),
                subscribeToValueChanges, mustBeAuthenticated);
}

template <Common::JsonRecord T>
void FirebaseDatabaseClient::SetRawJsonDataToLocation(std::string location, const T& rawObject,
                                                      VoidCallback onSuccess, VoidCallback onFailed,
                                                      bool mustBeAuthenticated) {
    Log(kSetRawJsonObject, "Serializing object...");
    const Common::RecordResult<std::string> json = Common::RecordJson::Write(rawObject);
    if (!json) {
        LogError(kSetRawJsonObject, "Encountered an error while serializing object of type " +
                                        engine::ShortTypeName(typeid(T)) + ", error message: " + json.error);
        Post(std::move(onFailed));
        return;
    }
    Log(kSetRawJsonObject, "Calling SetRawJsonDataToLocation with serialized value...");
    SetRawJsonDataToLocation(std::move(location), *json.value, std::move(onSuccess), std::move(onFailed),
                             mustBeAuthenticated);
}

template <class T>
Common::RecordResult<std::optional<T>> FirebaseDatabaseClient::ValueAs(const nlohmann::json& value) {
    using Result = Common::RecordResult<std::optional<T>>;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        // Whole-number types take what converts to a 32-bit whole number, as the game's callers expect.
        double number = 0.0;
        if (value.is_null()) {
            return {T{0}, {}};
        } else if (value.is_boolean()) {
            number = value.get<bool>() ? 1.0 : 0.0;
        } else if (value.is_number()) {
            number = std::nearbyint(value.get<double>());
        } else if (value.is_string()) {
            const std::string text = value.get<std::string>();
            std::size_t used = 0;
            try {
                number = static_cast<double>(std::stoll(text, &used));
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == 0 || text.find_first_not_of(" \t", used) != std::string::npos) {
                return Result::Failure("the text \"" + text + "\" is not a whole number");
            }
        } else {
            return Result::Failure("a " + std::string(value.type_name()) + " is not a whole number");
        }
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max()) {
            return Result::Failure(value.dump() + " is out of the range of a 32-bit whole number");
        }
        return {static_cast<T>(static_cast<std::int32_t>(number)), {}};
    } else {
        if (value.is_null()) {
            return {std::optional<T>(), {}};
        }
        const bool fits = std::is_same_v<T, bool>       ? value.is_boolean()
                          : std::is_floating_point_v<T> ? value.is_number()
                                                        : value.is_string();
        if (!fits) {
            return Result::Failure("a " + std::string(value.type_name()) + " is not a " +
                                   engine::ShortTypeName(typeid(T)));
        }
        return {value.get<T>(), {}};
    }
}

template <class T>
bool FirebaseDatabaseClient::EndedInFailure(const platform::Task<T>& task, const Operation& operation,
                                            const std::string& location, FaultDetail detail,
                                            const VoidCallback& onFailed) {
    if (task.IsCompleted()) {
        return false;
    }
    LogFailure(task.IsFaulted() ? &task.Error() : nullptr, operation, location, detail);
    Post(onFailed);
    return true;
}

template <class T>
void FirebaseDatabaseClient::GetValue(std::string location, GetValueResult<T> onSuccess,
                                      VoidCallback onFailed, bool mustBeAuthenticated) {
    static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>, "GetValue reads plain values");
    Gate(kGetValue, location, mustBeAuthenticated, false, onFailed,
         [location, onSuccess, onFailed](platform::CloudDatabase& database) {
             database.Reference(location).GetValue().ContinueWith(
                 [location, onSuccess, onFailed](const platform::Task<platform::DataSnapshot>& task) {
                     if (EndedInFailure(task, kGetValue, location, FaultDetail::None, onFailed)) {
                         return;
                     }
                     Log(kGetValue, "Request completed, location: " + location + ".");
                     Common::RecordResult<std::optional<T>> value = ValueAs<T>(task.Result().Value());
                     if (!value) {
                         LogError(kGetValue, "Failed to cast loaded data, Exception: " + value.error + ".");
                         Post(onFailed);
                         return;
                     }
                     if (onSuccess) {
                         Post([onSuccess, result = *value.value] { onSuccess(result); });
                     }
                 });
         });
}

template <class T>
DatabaseListener FirebaseDatabaseClient::GetArrayFromLocation(std::string location,
                                                              GetArrayResult<T> onSuccss,
                                                              VoidCallback onFailed,
                                                              bool subscribeToValueChanges,
                                                              bool mustBeAuthenticated) {
    // The handle is made now, so that it also controls the listener the read attaches later.
    std::shared_ptr<DatabaseListener::State> listener = NewListener();
    RawDelivery deliver = [location, onSuccss, onFailed](const std::string& raw) {
        if (raw.empty()) {
            Log(kGetArray,
                "No data found at location " + location + ", Invoking onSuccess with new array...");
            if (onSuccss) {
                onSuccss({});
            }
            return;
        }
        Common::RecordResult<ArrayContainer<T>> container = Common::RecordJson::Read<ArrayContainer<T>>(raw);
        if (!container) {
            LogError(kGetArray, "Failed to deserialize object, error: " + container.error);
            Post(onFailed);
            return;
        }
        if (onSuccss) {
            Post([onSuccss, array = std::move(container.value->Value)] { onSuccss(array); });
        }
    };
    Gate(kGetArray, location, mustBeAuthenticated, false, onFailed,
         [location, deliver, onFailed, subscribeToValueChanges, mustBeAuthenticated,
          listener](platform::CloudDatabase&) {
             Log(kGetArray, "Reading the array at location: " + location + ".");
             Read(kGetRawData, ReadKind::Raw, location, deliver, onFailed, subscribeToValueChanges,
                  mustBeAuthenticated, listener);
         });
    return DatabaseListener(subscribeToValueChanges ? listener : nullptr);
}

template <class T>
void FirebaseDatabaseClient::SetArrayValue(std::string location, std::vector<T> value, VoidCallback onSuccess,
                                           VoidCallback onFailed, bool mustBeAuthenticated) {
    Gate(kSetArray, location, mustBeAuthenticated, false, onFailed,
         [location, value = std::move(value), onSuccess, onFailed](platform::CloudDatabase&) {
             Log(kSetArray, "Setting the array at location: " + location + ".");
             SetRawJsonDataToLocation(location, ArrayContainer<T>{value}, onSuccess, onFailed, true);
         });
}

template <class T>
void FirebaseDatabaseClient::ChangeArray(const Operation& operation, std::string location,
                                         bool mustBeAuthenticated, VoidCallback onFailed,
                                         std::function<std::vector<T>(std::vector<T>)> change,
                                         std::function<void(const std::vector<T>&)> onWritten) {
    if (!Admit(operation, location, mustBeAuthenticated, false, onFailed)) {
        return;
    }
    // A read, then a write of the whole array: the next change at the location waits for both.
    QueueArrayChange(
        location, [operation, location, mustBeAuthenticated, onFailed, change, onWritten](VoidCallback done) {
            const auto fail = [onFailed, done] {
                if (onFailed) {
                    onFailed();
                }
                done();
            };
            Log(operation, "Calling GetArrayFromLocation()");
            GetArrayFromLocation<T>(
                location,
                [operation, location, mustBeAuthenticated, change, onWritten, fail,
                 done](const std::vector<T>& array) {
                    std::vector<T> changed = change(array);
                    Log(operation, "Updating array at location " + location + " .");
                    SetArrayValue<T>(
                        location, changed,
                        [onWritten, changed, done] {
                            onWritten(changed);
                            done();
                        },
                        fail, mustBeAuthenticated);
                },
                fail, false, mustBeAuthenticated);
        });
}

template <class T>
void FirebaseDatabaseClient::PushToArray(std::string location, T value, IntegerCallback onSuccess,
                                         VoidCallback onFailed, bool mustBeAuthenticated) {
    ChangeArray<T>(
        kPushToArray, std::move(location), mustBeAuthenticated, std::move(onFailed),
        [value = std::move(value)](std::vector<T> array) {
            Log(kPushToArray, "Adding value to fetched array...");
            array.push_back(value);
            return array;
        },
        [onSuccess](const std::vector<T>& array) {
            if (onSuccess) {
                onSuccess(static_cast<int>(array.size()) - 1);
            }
        });
}

template <class T>
void FirebaseDatabaseClient::RemoveArrayElement(std::string location, std::function<bool(const T&)> match,
                                                VoidCallback onSuccess, VoidCallback onFailed,
                                                bool mustBeAuthenticated) {
    ChangeArray<T>(
        kRemoveArrayElement, std::move(location), mustBeAuthenticated, std::move(onFailed),
        [match = std::move(match)](std::vector<T> array) {
            Log(kRemoveArrayElement, "Trying to remove item from fetched array...");
            const auto found = match ? std::find_if(array.begin(), array.end(), match) : array.end();
            const bool removed = found != array.end();
            if (removed) {
                array.erase(found);
            }
            Log(kRemoveArrayElement, removed ? "Removed item successfully." : "Couldn't find item.");
            return array;
        },
        [onSuccess](const std::vector<T>&) {
            if (onSuccess) {
                onSuccess();
            }
        });
}

}  // namespace Brackwyn::OnlineManager
