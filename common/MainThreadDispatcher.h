#pragma once
// The one bridge from the SDK and platform worker threads to the main thread: any thread posts a
// piece of work, and the main thread runs it during the next frame, in posting order.
//
// Posting touches nothing but a process-wide queue, so it is safe from any thread, even before the
// dispatcher exists. The dispatcher itself is a scene component made by Init(), which the app calls
// on the main thread at start-up; it survives every scene load and drains the queue in its frame
// step. Work posted while the queue drains (by the work itself, or by another thread) runs in the
// same drain, after what was queued before it. Work that fails is logged and the drain goes on.

#include <functional>

#include "common/Singleton.h"
#include "engine/core/Sequence.h"

namespace Brackwyn::Common {

class MainThreadDispatcher final : public SingletonPersistant<MainThreadDispatcher> {
public:
    // Makes the dispatcher unless a scene holds one. Main thread only; a call from another thread
    // is refused with an error log, as is one before the engine runs.
    static void Init();

    // Posts `action`; an empty action is ignored.
    static void Invoke(std::function<void()> action);
    // Posts `action` as a timed sequence that runs it at once and ends one frame later.
    static void Enqueue(std::function<void()> action);
    // Posts a timed sequence, started on the dispatcher during the drain; its later steps follow
    // the engine's schedule.
    static void Enqueue(engine::Sequence routine);

    void FrameStep() override;

private:
    static engine::Sequence ActionWrapper(std::function<void()> action);
};

}  // namespace Brackwyn::Common
