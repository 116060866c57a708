/*
 * Carries results from the HTTP client's worker thread to the thread that calls Poll. Send and
 * Probe wrap the caller's handler so that the worker only queues it, with its result, through
 * Deliver; Poll later runs the queue from the front. The mutex guards the queue alone.
 */
#include "platform/http/HttpRequestHost.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace platform {

HttpRequestHost::HttpRequestHost() : alive_(std::make_shared<bool>(true)) {}

HttpRequestHost::~HttpRequestHost() {
    *alive_ = false;
}

void HttpRequestHost::Send(HttpRequest request, ResultHandler onDone) {
    client_.Send(std::move(request), [this, onDone = std::move(onDone)](HttpResponse response) mutable {
        Deliver([onDone = std::move(onDone), response = std::move(response)] {
            if (onDone) {
                onDone(response);
            }
        });
    });
}

void HttpRequestHost::Probe(std::string host, int port, std::chrono::milliseconds timeout,
                            ProbeHandler onDone) {
    client_.Probe(std::move(host), port, timeout, [this, onDone = std::move(onDone)](bool reachable) mutable {
        Deliver([onDone = std::move(onDone), reachable] {
            if (onDone) {
                onDone(reachable);
            }
        });
    });
}

void HttpRequestHost::Deliver(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(handler));
}

void HttpRequestHost::Poll() {
    if (engine::Engine::Exists() && !engine::Engine::IsMainThread()) {
        engine::Log::Error("HttpRequestHost::Poll: called off the main thread; results stay queued.");
        return;
    }
    // This copy outlives the host: if a handler destroys it, the loop reads false here and touches
    // no member again.
    const std::shared_ptr<bool> alive = alive_;
    while (*alive) {
        std::function<void()> handler;
        {
            std::lock_guard lock(mutex_);
            if (ready_.empty()) {
                return;
            }
            handler = std::move(ready_.front());
            ready_.pop_front();
        }
        // Runs unlocked and from a local, so it may send new requests, and destroying the host
        // does not destroy the running handler.
        handler();
    }
}

}  // namespace platform
