/*
 * Sends each read or write as one HTTP exchange and keeps every value listener on a long-lived
 * event stream. A call first asks for a token, then builds the URL and sends; the reply settles
 * the task. A listener does the same to open its stream, applies the events to its own copy of the
 * value and reports when the visible form changes. References, listeners and the database share
 * one connection, whose `closed` flag stops new requests. Where both locks are needed, the
 * listener's mutex is taken before the connection's.
 */
#include "platform/cloud/CloudDatabase.h"

#include <algorithm>
#include <mutex>

#include "platform/cloud/JsonText.h"

namespace platform {
namespace {

// The code for listener failures that come as stream events, where there is no HTTP error status
// to pass on.
constexpr int kPermissionDenied = 401;
// The longest wait before a dropped stream is opened again.
constexpr std::chrono::milliseconds kLongestRetry{30000};
// The server sends a keep-alive every 30 s; a stream quiet for much longer is dead.
constexpr std::chrono::seconds kStreamStall{75};

// The server's reason from a refusal's body ({"error": "..."}), else the transport's text.
TaskError ErrorOf(const HttpResponse& response) {
    if (response.TransportFailed()) {
        // Without an answer there is no status, so the code is 0.
        return {response.error, 0};
    }
    // Parsing without exceptions yields a discarded value for a malformed body, which fails the
    // object test and falls through to the transport's text.
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) {
        return {body["error"].get<std::string>(), response.statusCode};
    }
    return {response.error, response.statusCode};
}

}  // namespace

namespace detail {

// `mutex` guards `closed` and `listeners`. It is not recursive, so no method that takes it may be
// called while it is held.
struct DatabaseConnection : std::enable_shared_from_this<DatabaseConnection> {
    DatabaseConnection(HttpClient& client, std::string base, CloudDatabase::TokenSource source,
                       CloudDatabaseOptions settings)
        : http(client), host(std::move(base)), tokens(std::move(source)), options(settings) {}

    HttpClient& http;
    std::string host;
    CloudDatabase::TokenSource tokens;
    CloudDatabaseOptions options;

    std::mutex mutex;
    bool closed = false;
    std::vector<std::shared_ptr<ListenerState>> listeners;

    std::string Url(const DatabaseTree::Path& path, const std::string& token) const {
        std::string url = host;
        for (const std::string& segment : path) {
            // Segments are encoded one by one so that the slashes joining them stay separators.
            // With host H, the path a, b gives H/a/b.json and the root gives H/.json.
            url += "/" + UrlEncode(segment);
        }
        url += path.empty() ? "/.json" : ".json";
        return token.empty() ? url : WithQuery(url, {{"auth", token}});
    }

    bool Closed() {
        std::lock_guard lock(mutex);
        return closed;
    }

    // False, with nothing sent, once the database is gone.
    bool SendNow(HttpRequest request, HttpClient::Completion onDone) {
        // Held across both the check and the send, so the destructor cannot set `closed` between
        // them.
        std::lock_guard lock(mutex);
        if (closed) {
            return false;
        }
        http.Send(std::move(request), std::move(onDone));
        return true;
    }

    // One exchange at `path`: `read` turns a reply below 400 into the task's value. Once the database
    // is gone nothing is asked of the token source, which belongs to the database's owner.
    template <class T, class Read>
    Task<T> Exchange(HttpMethod method, DatabaseTree::Path path, std::string body, Read read) {
        // Both callbacks below hold copies of this source, and whichever ends the call settles the
        // one task returned here.
        TaskSource<T> source;
        if (Closed()) {
            source.SetCanceled();
            return source.GetTask();
        }
        tokens(false).ContinueWith([self = shared_from_this(), source, method, path = std::move(path),
                                    body = std::move(body), read](const Task<std::string>& token) {
            // A token that failed or was canceled ends the task the same way, and no request goes
            // out.
            if (PassOnFailure(token, source)) {
                return;
            }
            HttpRequest request = HttpRequest::Json(method, self->Url(path, token.Result()), body,
                                                    self->options.requestTimeout);
            self->SendNow(std::move(request), [source, read](const HttpResponse& response) {
                if (!response.Succeeded()) {
                    source.SetError(ErrorOf(response));
                } else if constexpr (std::is_void_v<T>) {
                    // For void the branch that calls `read` is discarded at compile time, which is
                    // why the writes can pass nullptr.
                    source.SetResult();
                } else {
                    // `read` must settle the source itself, with a result or an error.
                    read(response, source);
                }
            });
        });
        return source.GetTask();
    }
};

// A value listener's stream and its copy of the listened value, in the stored form.
struct ListenerState : std::enable_shared_from_this<ListenerState> {
    // Shared: a listener may outlive every reference; the database's destructor ends the cycle.
    std::shared_ptr<DatabaseConnection> connection;
    DatabaseTree::Path path;
    std::function<void(const ValueChange&)> onChange;

    // Held while a report runs, so that Remove can wait for it; recursive for a report that removes.
    std::recursive_mutex mutex;
    // Set once and not cleared again. Callbacks may still arrive after End, so each one checks
    // this after locking.
    bool ended = false;
    // 0 while no stream is open.
    HttpClient::TransferId stream = 0;
    nlohmann::json stored;
    // Unset until the first report, so that a location holding null is still reported once.
    std::optional<nlohmann::json> lastShown;
    std::chrono::milliseconds retry;  // how long to wait before opening the stream again when it drops
    bool revoked = false;             // the server revoked this stream's token
    bool freshTokenTried = false;  // the stream was opened with a refreshed token and has heard nothing yet

    // Asks for a token and opens the stream when it arrives. OnEnd and the retry timer call this
    // with `mutex` held; the recursive mutex lets the continuation lock again if it runs on the
    // same thread.
    void Connect(bool forceRefresh) {
        connection->tokens(forceRefresh).ContinueWith([this, self = Self()](const Task<std::string>& token) {
            std::lock_guard lock(mutex);
            if (ended) {
                return;
            }
            if (!token.IsCompleted()) {
                // A missing token counts as a dropped stream: the listener waits and tries again
                // without telling the handler.
                Retry();
                return;
            }
            std::lock_guard connectionLock(connection->mutex);
            if (connection->closed) {
                return;
            }
            HttpRequest request = HttpRequest::Get(connection->Url(path, token.Result()));
            // Limits silence, not the stream's total length. Keep-alives are due after 30 and 60
            // s, so 75 s pass only when two in a row were missed.
            request.stallTimeout = kStreamStall;
            // The id is stored with `mutex` held, so an OnEnd on another thread waits and cannot
            // clear `stream` before it is set.
            stream = connection->http.Stream(
                std::move(request), [this, self](const ServerSentEvent& event) { OnEvent(event); },
                [this, self](const HttpResponse& response) { OnEnd(response); });
        });
    }

    void OnEvent(const ServerSentEvent& event) {
        std::lock_guard lock(mutex);
        if (ended) {
            return;
        }
        if (event.type == "put" || event.type == "patch") {
            const nlohmann::json data = nlohmann::json::parse(event.data, nullptr, false);
            if (!data.is_object() || !data.contains("path") || !data["path"].is_string()) {
                // An event that cannot be read is skipped; the stored copy and the stream stay as
                // they are.
                return;
            }
            const DatabaseTree::Path at = DatabaseTree::Split(data["path"].get<std::string>());
            // A missing "data" counts as null. The conditional yields a temporary, which the
            // reference keeps alive to the end of the block.
            const nlohmann::json& value = data.contains("data") ? data["data"] : nlohmann::json();
            if (event.type == "put") {
                DatabaseTree::Put(stored, at, value);
            } else if (value.is_object()) {
                // A patch replaces only the children it names. Keys may be paths: "b/c" in a patch
                // at /a writes to /a/b/c.
                for (const auto& [key, child] : value.items()) {
                    DatabaseTree::Put(stored, DatabaseTree::Split(key, at), child);
                }
            }
            // Reset only when data arrives, not when the stream opens, so a server that accepts
            // streams and drops them at once still meets growing waits.
            retry = connection->options.firstListenerRetry;
            freshTokenTried = false;
            Report();
        } else if (event.type == "cancel") {
            Fail({"Permission denied", kPermissionDenied});
        } else if (event.type == "auth_revoked") {
            revoked = true;  // the server ends the stream; it opens again with a fresh token
        }
    }

    void OnEnd(const HttpResponse& response) {
        std::lock_guard lock(mutex);
        // Cleared first, so that an End reached through Fail does not cancel a transfer that is
        // already over.
        stream = 0;
        if (ended) {
            return;
        }
        // An error status below 500 is final: 403 ends the listener, while 503 goes on to be
        // retried.
        if (response.HasErrorStatus() && response.statusCode < 500) {
            Fail(ErrorOf(response));
            return;
        }
        if (revoked) {
            // Cleared so that the next stream's end is judged on its own. The first revocation
            // reconnects at once with a forced refresh; a second one before any data arrives ends
            // the listener.
            revoked = false;
            // A refreshed token the server revokes at once will not get better by asking again.
            if (freshTokenTried) {
                Fail({"The credential is no longer valid.", kPermissionDenied});
                return;
            }
            freshTokenTried = true;
            Connect(true);
            return;
        }
        Retry();
    }

    // The caller holds `mutex`. Starting from 1 s, the waits are 1, 2, 4, 8, 16 and then 30 s,
    // since doubling 16 passes the limit.
    void Retry() {
        const std::chrono::milliseconds delay = retry;
        retry = std::min(retry * 2, kLongestRetry);
        std::lock_guard connectionLock(connection->mutex);
        if (!connection->closed) {
            // The timer's reference keeps the listener alive until it fires; if the listener was
            // removed meanwhile, it does nothing.
            connection->http.After(delay, [this, self = Self()] {
                std::lock_guard lock(mutex);
                if (!ended) {
                    Connect(false);
                }
            });
        }
    }

    // Compares visible values, so a reopened stream that sends the same value again causes no
    // second report. The caller holds `mutex`, which keeps reports in order.
    void Report() {
        nlohmann::json shown = DatabaseTree::Shown(stored);
        if (lastShown && *lastShown == shown) {
            return;
        }
        // Stored before the handler runs, and copied because `shown` is moved into the snapshot
        // below.
        lastShown = shown;
        ValueChange change;
        change.snapshot = DataSnapshot(path.empty() ? std::string() : path.back(), std::move(shown));
        onChange(change);
    }

    void Fail(TaskError error) {
        ValueChange change;
        change.failed = true;
        change.error = std::move(error);
        onChange(change);
        // Comes after the last report. If the handler has already removed the listener, this
        // second End finds no stream and no list entry and changes nothing.
        End();
    }

    // Ends the stream, reports nothing more and leaves the database's list, also when the server
    // ended it. The caller holds `mutex`.
    void End() {
        ended = true;
        std::lock_guard connectionLock(connection->mutex);
        // `http` is left alone once the database is closed.
        if (stream != 0 && !connection->closed) {
            connection->http.Cancel(stream);
        }
        stream = 0;
        // This may drop the list's reference, so callers must hold their own for as long as they
        // hold `mutex`.
        std::erase(connection->listeners, Self());
    }

    std::shared_ptr<ListenerState> Self() { return shared_from_this(); }
};

}  // namespace detail

void ValueListener::Remove() {
    if (!state_) {
        return;
    }
    // Waits for a report running on another thread; inside the handler's own thread the recursive
    // mutex lets it through.
    std::lock_guard lock(state_->mutex);
    state_->End();
}

bool ValueListener::IsActive() const {
    if (!state_) {
        return false;
    }
    // Also waits for a running report. The answer turns false after a refusal by the server as
    // well as after Remove.
    std::lock_guard lock(state_->mutex);
    return !state_->ended;
}

DatabaseReference DatabaseReference::Child(std::string_view path) const {
    return DatabaseReference(connection_, DatabaseTree::Split(path, path_));
}

Task<DataSnapshot> DatabaseReference::GetValue() const {
    return connection_->Exchange<DataSnapshot>(
        HttpMethod::Get, path_, {},
        [key = Key()](const HttpResponse& response, const TaskSource<DataSnapshot>& source) {
            const nlohmann::json value = nlohmann::json::parse(response.body, nullptr, false);
            // Only unparsable text faults. A body of null is valid JSON and gives a snapshot that
            // does not exist.
            if (value.is_discarded()) {
                source.SetError({"The database answered with text that is not JSON.", response.statusCode});
                return;
            }
            // Passing through the stored form gives a one-time read the same shape as a listener's
            // report.
            source.SetResult(DataSnapshot(key, DatabaseTree::Shown(DatabaseTree::Stored(value))));
        });
}

Task<void> DatabaseReference::SetValue(const nlohmann::json& value) const {
    // Checked before sending, because the JSON library's own dump throws on text that is not
    // UTF-8.
    std::optional<std::string> text = JsonText(value);
    if (!text) {
        return FaultedTask<void>({"SetValue: the value holds text that is not UTF-8.", 0});
    }
    return connection_->Exchange<void>(HttpMethod::Put, path_, std::move(*text), nullptr);
}

Task<void> DatabaseReference::SetRawJsonValue(std::string_view json) const {
    const nlohmann::json value = nlohmann::json::parse(json, nullptr, false);
    if (value.is_discarded()) {
        return FaultedTask<void>({"SetRawJsonValue: the text is not valid JSON.", 0});
    }
    return SetValue(value);
}

Task<void> DatabaseReference::UpdateChildren(const nlohmann::json& children) const {
    if (!children.is_object()) {
        return FaultedTask<void>({"UpdateChildren: the children must be a JSON object.", 0});
    }
    std::optional<std::string> text = JsonText(children);
    if (!text) {
        return FaultedTask<void>({"UpdateChildren: the children hold text that is not UTF-8.", 0});
    }
    // PATCH leaves children that are not named in place, where the PUT in SetValue replaces the
    // whole location.
    return connection_->Exchange<void>(HttpMethod::Patch, path_, std::move(*text), nullptr);
}

Task<void> DatabaseReference::RemoveValue() const {
    return connection_->Exchange<void>(HttpMethod::Delete, path_, {}, nullptr);
}

ValueListener DatabaseReference::AddValueListener(std::function<void(const ValueChange&)> onChange) const {
    auto state = std::make_shared<detail::ListenerState>();
    state->connection = connection_;
    state->path = path_;
    state->onChange = std::move(onChange);
    state->retry = connection_->options.firstListenerRetry;
    {
        std::lock_guard connectionLock(connection_->mutex);
        if (connection_->closed) {
            // The database is gone: the caller gets an inactive listener and the handler is not
            // called.
            return ValueListener();
        }
        // Listed before connecting, so that the destructor can find and end it while its token is
        // still awaited.
        connection_->listeners.push_back(state);
    }
    // Called after the connection's lock is released, because opening the stream takes that lock
    // again.
    state->Connect(false);
    return ValueListener(state);
}

CloudDatabase::CloudDatabase(HttpClient& http, std::string host, TokenSource tokens,
                             CloudDatabaseOptions options)
    : connection_(
          std::make_shared<detail::DatabaseConnection>(http, std::move(host), std::move(tokens), options)) {}

CloudDatabase::~CloudDatabase() {
    std::vector<std::shared_ptr<detail::ListenerState>> listeners;
    {
        std::lock_guard lock(connection_->mutex);
        // A copy, because End erases from the live list and locks this mutex itself, after the
        // listener's.
        listeners = connection_->listeners;
    }
    for (const std::shared_ptr<detail::ListenerState>& listener : listeners) {
        std::lock_guard lock(listener->mutex);
        listener->End();
    }
    std::lock_guard lock(connection_->mutex);
    // Set after the listeners have ended, since End cancels a stream only while the connection is
    // still open.
    connection_->closed = true;
    connection_->listeners.clear();
}

DatabaseReference CloudDatabase::Root() const {
    return DatabaseReference(connection_, {});
}

DatabaseReference CloudDatabase::Reference(std::string_view path) const {
    return DatabaseReference(connection_, DatabaseTree::Split(path));
}

}  // namespace platform
