/*
 * Gathers records in a queue and drains it through a chain of requests, each sent from the answer
 * to the one before. Add starts a flush by count or by timer, and callers who flush meanwhile
 * share the task of the one under way. The queue and flags live in a shared state under one mutex,
 * which the pending answers keep alive after the uploader itself is gone.
 */
#include "platform/cloud/BatchUploader.h"

#include <deque>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"

namespace platform {

struct BatchUploader::State : std::enable_shared_from_this<State> {
    HttpClient& http;
    RequestBuilder build;
    Limits limits;

    std::mutex mutex;
    bool closed = false;
    std::deque<nlohmann::json> waiting;
    bool timerSet = false;
    std::optional<TaskSource<void>> draining;  // the flush under way, shared by every caller meanwhile

    State(HttpClient& client, RequestBuilder builder, Limits given)
        : http(client), build(std::move(builder)), limits(given) {}

    Task<void> Flush() {
        std::unique_lock lock(mutex);
        if (draining) {
            return draining->GetTask();
        }
        TaskSource<void> source;
        if (closed || waiting.empty()) {
            source.SetResult();
            return source.GetTask();
        }
        draining = source;
        SendNextLocked(lock);
        return source.GetTask();
    }

    // Sends the first batch; on success the next, until none is left. The lock is released on return.
    void SendNextLocked(std::unique_lock<std::mutex>& lock) {
        // Closing ends the chain here too, as a success, so nobody is left waiting. The source is
        // copied out, cleared and completed only after unlocking, so a continuation that runs
        // inside SetResult can call Flush again.
        if (waiting.empty() || closed) {
            TaskSource<void> done = *draining;
            draining.reset();
            lock.unlock();
            done.SetResult();
            return;
        }
        // With a batch size of 25 and 60 records waiting, the chain sends 25, 25 and 10. Building
        // and sending happen with the mutex held, so the builder must not call back into the
        // uploader.
        const std::size_t count = std::min(limits.batchSize, waiting.size());
        std::vector<nlohmann::json> batch(waiting.begin(),
                                          waiting.begin() + static_cast<std::ptrdiff_t>(count));
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(count));
        HttpRequest request = build(batch);
        http.Send(std::move(request), [self = shared_from_this(), batch](const HttpResponse& response) {
            std::unique_lock relock(self->mutex);
            if (response.Succeeded()) {
                self->SendNextLocked(relock);
                return;
            }
            // Back to the front keeps arrival order, ahead of records added meanwhile. If 25
            // return to 990 waiting with a capacity of 1000, the trim drops 15, all from the
            // returned batch, as they are the oldest.
            self->waiting.insert(self->waiting.begin(), batch.begin(), batch.end());
            self->TrimLocked();
            TaskSource<void> failed = *self->draining;
            self->draining.reset();
            relock.unlock();
            failed.SetError({response.TransportFailed()
                                 ? response.error
                                 : "The service refused the batch (" + response.error + ").",
                             response.statusCode});
        });
        lock.unlock();
    }

    void TrimLocked() {
        if (waiting.size() <= limits.capacity) {
            return;
        }
        const std::size_t dropped = waiting.size() - limits.capacity;
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(dropped));
        engine::Log::Warning("BatchUploader: " + std::to_string(dropped) +
                             " unsent records were dropped to keep the queue bounded.");
    }
};

BatchUploader::BatchUploader(HttpClient& http, RequestBuilder build, Limits limits)
    : state_(std::make_shared<State>(http, std::move(build), limits)) {}

BatchUploader::~BatchUploader() {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
}

void BatchUploader::Add(nlohmann::json record) {
    bool full = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->closed) {
            return;
        }
        state_->waiting.push_back(std::move(record));
        state_->TrimLocked();
        full = state_->waiting.size() >= state_->limits.batchSize;
        if (!full && !state_->timerSet) {
            state_->timerSet = true;
            // The first record sets the timer and later ones do not move it. The weak pointer lets
            // a pending timer do nothing once the state is gone.
            state_->http.After(state_->limits.delay, [weak = std::weak_ptr<State>(state_)] {
                if (const std::shared_ptr<State> state = weak.lock()) {
                    {
                        std::lock_guard relock(state->mutex);
                        state->timerSet = false;
                    }
                    state->Flush();
                }
            });
        }
    }
    // Flush locks the same mutex, so it is called only after the block above has released it.
    if (full) {
        state_->Flush();
    }
}

Task<void> BatchUploader::Flush() {
    return state_->Flush();
}

}  // namespace platform
