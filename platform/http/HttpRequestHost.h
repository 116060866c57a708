#pragma once
// The owner of the game's HTTP requests. Transfers run in the background; their results wait until
// the host's Poll, which the game's request component calls on the main thread each frame, and run
// there in the order the transfers ended. Destroying the host ends its requests still in flight and
// drops results not yet polled: none of their callbacks ever runs.
//
// A request to a loopback host holds headless frames until its result waits here (see HttpClient),
// so a Poll in the frame after the one that sent it finds the answer, however long it took.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequest.h"

namespace platform {

class HttpRequestHost {
public:
    using ResultHandler = std::function<void(const HttpResponse&)>;
    using ProbeHandler = std::function<void(bool reachable)>;

    HttpRequestHost();
    ~HttpRequestHost();
    HttpRequestHost(const HttpRequestHost&) = delete;
    HttpRequestHost& operator=(const HttpRequestHost&) = delete;

    void Send(HttpRequest request, ResultHandler onDone);
    void Probe(std::string host, int port, std::chrono::milliseconds timeout, ProbeHandler onDone);

    // Main thread: runs the handlers of every result that has arrived, including results that arrive
    // while it runs them. A handler may destroy the host; Poll then stops.
    void Poll();

private:
    void Deliver(std::function<void()> handler);

    std::shared_ptr<bool> alive_;
    std::mutex mutex_;
    std::deque<std::function<void()>> ready_;
    // Last, so that it is destroyed first: once its worker has stopped, nothing reaches `ready_`.
    HttpClient client_;
};

}  // namespace platform
