#include "common/MainThreadDispatcher.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

struct ExecutionQueue {
    std::mutex mutex;
    std::deque<engine::Sequence> entries;
};

ExecutionQueue& Queue() {
    static ExecutionQueue queue;
    return queue;
}

}  // namespace

void MainThreadDispatcher::Init() {
    if (!engine::Engine::Exists() || !engine::Engine::IsMainThread()) {
        engine::Log::Error(
            "[MainThreadDispatcher]::Init : must be called on the main thread of a running engine");
        return;
    }
    Instance();
}

void MainThreadDispatcher::Invoke(std::function<void()> action) {
    if (action) {
        Enqueue(std::move(action));
    }
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Enqueue(ActionWrapper(std::move(action)));
}

void MainThreadDispatcher::Enqueue(engine::Sequence routine) {
    ExecutionQueue& queue = Queue();
    const std::lock_guard lock(queue.mutex);
    queue.entries.push_back(std::move(routine));
}

void MainThreadDispatcher::FrameStep() {
    // The work runs outside the lock, so that it may post again and so that posting threads never
    // wait for it.
    // An empty queue is the usual frame's, and costs no batch: even an empty deque takes memory.
    ExecutionQueue& queue = Queue();
    while (true) {
        {
            const std::lock_guard lock(queue.mutex);
            if (queue.entries.empty()) {
                return;
            }
        }
        std::deque<engine::Sequence> batch;
        {
            const std::lock_guard lock(queue.mutex);
            batch.swap(queue.entries);
        }
        for (engine::Sequence& routine : batch) {
            StartSequence(std::move(routine));
        }
    }
}

engine::Sequence MainThreadDispatcher::ActionWrapper(std::function<void()> action) {
    action();
    co_await engine::NextFrame();
}

}  // namespace Brackwyn::Common
