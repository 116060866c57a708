/*
 * Runs libcurl transfers and delayed actions on one worker thread. Send, Stream and Probe build a
 * Transfer on the calling thread and queue it through Enqueue; Run hands it to Start, drives
 * libcurl, and ends it through Finish, or through Discard when it was canceled or the client is
 * closing. Queues, timers and canceled ids are shared under mutex_, while running_ belongs to the
 * worker. Callbacks run with mutex_ released, because they may call back into the client and the
 * mutex is not recursive.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>

#include "engine/core/FrameHold.h"

namespace platform {
namespace {

// libcurl's process-wide set-up must precede its other calls and is not thread-safe in every
// build, so clients made at once share one run.
void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "[::1]" || host == "::1") {
        return true;
    }
    // 127.0.0.0/8, written as four decimal parts.
    if (!host.starts_with("127.")) {
        return false;
    }
    int parts = 2;
    for (std::size_t i = 4; i < host.size(); ++i) {
        if (host[i] == '.') {
            ++parts;
        } else if (host[i] < '0' || host[i] > '9') {
            return false;
        }
    }
    return parts == 4;
}

struct UrlParts {
    bool valid = false;
    std::string scheme;
    std::string host;
};

// Uses libcurl's own parser, so that the checks judge the host the transfer will connect to. An
// address needs its scheme: "localhost/a" leaves valid false and both strings empty.
UrlParts ParseUrl(const std::string& url) {
    UrlParts parts;
    CURLU* parsed = curl_url();
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        parts.valid = true;
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        parts.scheme = scheme != nullptr ? scheme : "";
        parts.host = host != nullptr ? host : "";
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return parts;
}

// Empty when the URL may be fetched, else why not.
std::string CheckUrl(const std::string& url) {
    const UrlParts parts = ParseUrl(url);
    if (!parts.valid) {
        return "the address is not a valid URL";
    }
    if (parts.scheme == "http") {
        return IsLoopbackHost(parts.host) ? "" : "plain HTTP is allowed only to loopback; use HTTPS";
    }
    return parts.scheme == "https" ? "" : "only HTTP and HTTPS addresses are allowed";
}

const char* MethodName(HttpMethod method) {
    switch (method) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
        case HttpMethod::Patch:
            return "PATCH";
        case HttpMethod::Delete:
            return "DELETE";
    }
    return "GET";
}

}  // namespace

// One exchange from queue to end. libcurl keeps raw pointers into it (error buffer, body, callback
// target), so it stays on the heap and changes owner only by moving the unique_ptr, which keeps
// its address.
struct HttpClient::Transfer {
    TransferId id = 0;
    HttpRequest request;
    Completion onDone;
    EventHandler onEvent;  // set for streams
    std::optional<ServerSentEvents> events;
    bool connectOnly = false;  // a probe
    // Taken for an exchange with a loopback host, released once `onDone` has run (or the transfer is
    // dropped): the local backend's answers land in the same headless frame however long they took.
    std::optional<engine::FrameHold> frameHold;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    std::string statusLine;
    char errorText[CURL_ERROR_SIZE] = {};

    // The handle must have left the multi handle by now, which Finish and Discard see to. This
    // body runs before the members are destroyed, so the buffers outlive the handle pointing to
    // them.
    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
    }

    // Asked for each piece of the body, when the status is known: on a stream, a 200 feeds the
    // event parser, while a 404 is collected as an ordinary body for the completion.
    bool StreamsEvents() const {
        if (!events) {
            return false;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        return status >= 200 && status < 300;
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        if (transfer.StreamsEvents()) {
            transfer.events->Feed(std::string_view(data, bytes));
        } else {
            transfer.response.body.append(data, bytes);
        }
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        std::string_view line(data, size * count);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        if (line.starts_with("HTTP/")) {
            // A redirect or an interim reply came first: only the final reply's headers count.
            transfer.statusLine = line;
            transfer.response.headers.clear();
        } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
                value.remove_prefix(1);
            }
            transfer.response.headers.emplace_back(line.substr(0, colon), value);
        }
        return size * count;
    }
};

HttpClient::HttpClient() {
    InitialiseCurlOnce();
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { Run(); });
}

// The wake-up keeps the worker from sleeping out its wait before it sees stopping_. The multi
// handle is freed after the join because the worker still removes transfers from it. A callback
// must not destroy the client, since the worker would join itself.
HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Ids start at 1, so 0 means the client is stopping and no callback will come. The worker may
// finish a queued transfer before this returns, so a callback can run before the caller has stored
// the id.
HttpClient::TransferId HttpClient::Enqueue(std::unique_ptr<Transfer> transfer) {
    TransferId id = 0;
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            id = ++lastId_;
            transfer->id = id;
            incoming_.push_back(std::move(transfer));
        }
    }
    // A refused transfer is destroyed here, outside the lock: what its callbacks own may call back in.
    transfer.reset();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

HttpClient::TransferId HttpClient::Send(HttpRequest request, Completion onDone) {
    auto transfer = std::make_unique<Transfer>();
    // The hold is taken on the calling thread, before queuing, so it already covers the time the
    // request waits for the worker.
    if (IsLoopbackHost(ParseUrl(request.url).host)) {
        transfer->frameHold.emplace();
    }
    transfer->request = std::move(request);
    transfer->onDone = std::move(onDone);
    return Enqueue(std::move(transfer));
}

HttpClient::TransferId HttpClient::Stream(HttpRequest request, EventHandler onEvent, Completion onEnd) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->request.headers.push_back("Accept: text/event-stream");
    transfer->onDone = std::move(onEnd);
    transfer->onEvent = std::move(onEvent);
    Transfer* self = transfer.get();
    // The parser belongs to the transfer, so self outlives it. The id is read when an event
    // arrives, since Enqueue has yet to assign it, and tested for each event so that a Cancel
    // silences the later ones.
    transfer->events.emplace([this, self](const ServerSentEvent& event) {
        if (!IsCanceled(self->id)) {
            self->onEvent(event);
        }
    });
    return Enqueue(std::move(transfer));
}

HttpClient::TransferId HttpClient::Probe(std::string host, int port, std::chrono::milliseconds timeout,
                                         ProbeResult onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->connectOnly = true;
    if (IsLoopbackHost(host)) {
        transfer->frameHold.emplace();
    }
    // A colon marks an IPv6 address, which a URL needs in brackets: "::1" with port 8080 becomes
    // "[::1]:8080". Pass it without brackets.
    const bool ipv6 = host.find(':') != std::string::npos;
    transfer->request.url = "http://" + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    transfer->request.timeout = timeout;
    transfer->onDone = [onDone = std::move(onDone)](const HttpResponse& response) {
        onDone(!response.TransportFailed());
    };
    return Enqueue(std::move(transfer));
}

// canceled_ mutes the callbacks from this moment; toCancel_ has the worker take the transfer down.
// The worker erases the id from canceled_ once the transfer has ended or is not found, so the set
// does not keep growing.
void HttpClient::Cancel(TransferId id) {
    {
        std::lock_guard lock(mutex_);
        canceled_.insert(id);
        toCancel_.push_back(id);
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::After(std::chrono::milliseconds delay, std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        timers_.push_back(Timer{std::chrono::steady_clock::now() + delay, std::move(action)});
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

bool HttpClient::IsCanceled(TransferId id) {
    std::lock_guard lock(mutex_);
    return canceled_.contains(id);
}

// Call with mutex_ held. Due actions come out in the order they were added, not by due time, and
// wait is only ever lowered.
std::vector<std::function<void()>> HttpClient::TakeDueTimers(std::chrono::milliseconds& wait) {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::function<void()>> due;
    std::vector<Timer> later;
    for (Timer& timer : timers_) {
        if (timer.due <= now) {
            due.push_back(std::move(timer.action));
        } else {
            // Rounded up: 0.4 ms left becomes 1 ms, where rounding down would give 0 and keep the
            // loop spinning until the timer is due.
            wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(timer.due - now));
            later.push_back(std::move(timer));
        }
    }
    timers_ = std::move(later);
    return due;
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        std::vector<TransferId> canceled;
        std::vector<std::function<void()>> due;
        std::chrono::milliseconds wait(1000);
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            arrived.swap(incoming_);
            canceled.swap(toCancel_);
            due = TakeDueTimers(wait);
        }
        // Started first, so that a transfer canceled right after it was sent is found running.
        for (std::unique_ptr<Transfer>& transfer : arrived) {
            Start(std::move(transfer));
        }
        arrived.clear();
        for (const TransferId id : canceled) {
            const auto match = std::find_if(running_.begin(), running_.end(),
                                            [id](const auto& entry) { return entry.second->id == id; });
            if (match != running_.end()) {
                Discard(match->first);
            } else {
                std::lock_guard lock(mutex_);
                canceled_.erase(id);  // it had ended already
            }
        }
        for (std::function<void()>& action : due) {
            action();
        }
        due.clear();

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                // The message is void once Finish removes the handle from the multi handle, so
                // both values are passed by copy.
                Finish(message->easy_handle, message->data.result);
            }
        }
        // A callback in this pass may have queued a request or a cancel; with nothing active, it
        // is taken up at once.
        if (!active) {
            std::lock_guard lock(mutex_);
            if (!incoming_.empty() || !toCancel_.empty()) {
                continue;
            }
        }
        // libcurl remembers a wake-up sent before the poll begins, so work queued just before it
        // does not wait out the time-out.
        curl_multi_poll(multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }

    // Shutting down: everything ends without a callback. What the callbacks own is destroyed outside
    // the lock, since it may call back into the client (which refuses new work by now).
    while (!running_.empty()) {
        Discard(running_.begin()->first);
    }
    std::vector<std::unique_ptr<Transfer>> arrived;
    std::vector<Timer> timers;
    {
        std::lock_guard lock(mutex_);
        arrived.swap(incoming_);
        timers.swap(timers_);
    }
}

// A refused address completes here at once, its outcome still at the default of transport failure.
// An accepted one is configured and kept in running_ until Finish or Discard.
void HttpClient::Start(std::unique_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    // A probe only opens a connection, so the rule for plain HTTP does not concern it.
    const std::string problem = t.connectOnly ? std::string() : CheckUrl(t.request.url);
    if (!problem.empty()) {
        t.response.error = problem;
        if (!IsCanceled(t.id)) {
            t.onDone(std::move(t.response));
        }
        {
            std::lock_guard lock(mutex_);
            canceled_.erase(t.id);
        }
        transfer.reset();
        return;
    }
    t.easy = curl_easy_init();
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // CheckUrl judged only the first address, so libcurl must hold redirects to the rule: even a
    // loopback server's redirect to plain HTTP ends as a transport failure.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy from the environment must never see loopback traffic, nor answer a probe for the host.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, t.connectOnly ? "*" : "localhost,127.0.0.0/8,::1");
    if (t.request.timeout.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.request.timeout.count()));
    }
    // Less than 1 byte a second over the whole period counts as stalled: with 30, a stream silent
    // for 30 seconds ends, however long it ran before.
    if (t.request.stallTimeout.count() > 0) {
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t.request.stallTimeout.count()));
    }
    if (t.connectOnly) {
        curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
        if (t.request.method != HttpMethod::Get) {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, MethodName(t.request.method));
        }
        if (t.request.method != HttpMethod::Get && t.request.method != HttpMethod::Delete) {
            // The explicit size lets a body contain zero bytes. libcurl copies neither this data
            // nor the header list below, so both must stay unchanged in the transfer until it
            // ends.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(t.request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.request.body.c_str());
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        t.headers = curl_slist_append(t.headers, "Expect:");
        for (const std::string& header : t.request.headers) {
            t.headers = curl_slist_append(t.headers, header.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    }
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    running_.emplace(easy, std::move(transfer));
}

void HttpClient::Finish(void* easy, int result) {
    auto node = running_.extract(easy);
    Transfer& t = *node.mapped();
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    HttpResponse& response = t.response;
    // An error status is still a successful transfer to libcurl: a 404 arrives here, stays Replied
    // and gets its status line as the error.
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        response.outcome = HttpOutcome::Replied;
        response.statusCode = static_cast<int>(status);
        if (status >= 400) {
            response.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        }
    } else {
        // A reply cut off midway also lands here: a stream that began with 200 and then stalled
        // ends with status 0.
        response.outcome = HttpOutcome::TransportFailed;
        response.statusCode = 0;
        response.error =
            t.errorText[0] != '\0' ? t.errorText : curl_easy_strerror(static_cast<CURLcode>(result));
    }
    if (!IsCanceled(t.id)) {
        t.onDone(std::move(response));
    }
    // Declared after node, so the lock is released before the transfer and what its callbacks own
    // are destroyed.
    std::lock_guard lock(mutex_);
    canceled_.erase(t.id);
}

void HttpClient::Discard(void* easy) {
    auto node = running_.extract(easy);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), node.mapped()->easy);
    const TransferId id = node.mapped()->id;
    node.mapped().reset();
    std::lock_guard lock(mutex_);
    canceled_.erase(id);
}

}  // namespace platform

namespace platform {

// Beside the transport's own test, so that both keep one idea of what loopback is.
bool IsLocalHost(std::string_view host) {
    return IsLoopbackHost(host);
}

}  // namespace platform
