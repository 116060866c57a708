#pragma once
// The transport under every request of the game: libcurl on one worker thread of its own.
//
// Completions, stream events and probe answers run on that worker thread; callers that must be on the
// main thread hand them over themselves (HttpRequestHost does for the game's requests). Destroying the
// client ends every transfer without calling anyone back.
//
// An exchange or a probe with a loopback host (the local backend) holds stepped frames until its
// completion has run (see engine/core/FrameHold.h), so that a headless run meets the answer in the
// same frame however long it took. A stream never holds: it stays open for as long as it listens.
//
// HTTPS always verifies the server's certificate and name. Plain HTTP is refused unless the host is
// loopback (localhost, 127.0.0.0/8, ::1), where the local backend listens; redirects may only lead to
// HTTPS. The client writes nothing to the log: URLs carry tokens and bodies carry the player's data.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/http/HttpRequest.h"
#include "platform/http/ServerSentEvents.h"

namespace platform {

class HttpClient {
public:
    using TransferId = std::uint64_t;
    using Completion = std::function<void(HttpResponse)>;
    using EventHandler = std::function<void(const ServerSentEvent&)>;
    using ProbeResult = std::function<void(bool reachable)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts one exchange; `onDone` gets the reply or the failure, once.
    TransferId Send(HttpRequest request, Completion onDone);
    // Starts a server-sent event stream. While the server answers 2xx, each event goes to `onEvent`;
    // `onEnd` runs once when the stream ends for any reason, with the body of a non-2xx answer.
    TransferId Stream(HttpRequest request, EventHandler onEvent, Completion onEnd);
    // Whether a TCP connection to host:port opens within `timeout`; nothing is sent.
    TransferId Probe(std::string host, int port, std::chrono::milliseconds timeout, ProbeResult onDone);
    // Ends a transfer; none of its callbacks starts after this returns, unless one is running already.
    void Cancel(TransferId id);
    // Runs `action` on the worker thread after `delay`, unless the client is destroyed first.
    void After(std::chrono::milliseconds delay, std::function<void()> action);

private:
    struct Transfer;
    struct Timer {
        std::chrono::steady_clock::time_point due;
        std::function<void()> action;
    };

    TransferId Enqueue(std::unique_ptr<Transfer> transfer);
    void Run();
    void Start(std::unique_ptr<Transfer> transfer);
    void Finish(void* easy, int result);
    void Discard(void* easy);
    bool IsCanceled(TransferId id);
    std::vector<std::function<void()>> TakeDueTimers(std::chrono::milliseconds& wait);

    void* multi_ = nullptr;  // CURLM*, touched by the worker thread only (and woken from any thread)
    std::unordered_map<void*, std::unique_ptr<Transfer>> running_;  // worker thread only

    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<TransferId> toCancel_;
    std::unordered_set<TransferId> canceled_;
    std::vector<Timer> timers_;
    TransferId lastId_ = 0;
    bool stopping_ = false;

    std::thread worker_;
};

}  // namespace platform
