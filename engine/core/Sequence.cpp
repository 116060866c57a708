/*
 * Parks suspended coroutines by the point of the frame they wait for and resumes them when due.
 * Awaiting builds a Wait, the awaiter hands it to Park with the coroutine's shared state, and a
 * later pass over that list calls Resume, which runs the coroutine to its next suspension. Finish
 * destroys the frame and marks the state finished, which lists, handles and waiting parents then
 * see. A sequence stopped while parked stays listed until the next pass drops it.
 */
#include "engine/core/Sequence.h"

#include <exception>
#include <iterator>

#include "engine/core/BlockShelves.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

detail::ParkingAwaiter MakeWait(detail::WaitKind kind, double seconds = 0.0, int frames = 0) {
    detail::Wait wait;
    wait.kind = kind;
    wait.seconds = seconds;
    wait.frames = frames;
    return detail::ParkingAwaiter{std::move(wait)};
}

// Until ends on true and While on false. The awaiter tests the predicate before suspending, so a
// condition already met parks nothing.
detail::PredicateAwaiter MakePredicateWait(detail::WaitKind kind, std::function<bool()> predicate) {
    detail::Wait wait;
    wait.kind = kind;
    wait.predicate = std::move(predicate);
    return detail::PredicateAwaiter{std::move(wait), kind == detail::WaitKind::Until};
}

}  // namespace

namespace detail {

namespace {

// Never destroyed: a frame may end after static destruction began. (The main thread dispatcher makes
// frames on the threads that post to it, which the shelves allow.)
BlockShelves& SequenceShelves() {
    static BlockShelves* shelves = new BlockShelves;
    return *shelves;
}

}  // namespace

void* AllocateSequenceMemory(std::size_t bytes) {
    return SequenceShelves().Take(bytes);
}

void FreeSequenceMemory(void* memory, std::size_t bytes) noexcept {
    SequenceShelves().Give(memory, bytes);
}

std::shared_ptr<SequenceState> MakeSequenceState() {
    return std::allocate_shared<SequenceState>(ShelfAllocator<SequenceState>(SequenceShelves()));
}

void Park(const std::shared_ptr<SequenceState>& state, Wait wait) {
    Engine::Get().Sequences().Park(state, std::move(wait));
}

// The child runs to its first wait while the parent still counts as executing, so a Stop of the
// parent from inside the child is only recorded, and Resume acts on it later.
bool ChildSequenceAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> coroutine) {
    const std::shared_ptr<SequenceState>& parent = coroutine.promise().state;
    const SequenceHandle started = parent->owner->StartSequence(std::move(child));
    if (!started.Running()) {
        return false;
    }
    Wait wait;
    wait.kind = WaitKind::OtherSequence;
    wait.other = started.state_;
    Park(parent, std::move(wait));
    return true;
}

}  // namespace detail

// The bare rethrow recovers the type of the exception being handled. It is not passed on: the
// coroutine goes to its final suspend and Resume finishes it like one that returned.
void Sequence::promise_type::unhandled_exception() {
    const Component* owner = state->owner;
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("Sequence stopped by an error: ") + error.what(), owner);
    } catch (...) {
        Log::Error("Sequence stopped by an unknown error", owner);
    }
}

detail::ParkingAwaiter WaitSeconds(float seconds) {
    return MakeWait(detail::WaitKind::GameTime, seconds);
}
detail::ParkingAwaiter WaitRealSeconds(float seconds) {
    return MakeWait(detail::WaitKind::RealTime, seconds);
}
detail::ParkingAwaiter NextFrame() {
    return MakeWait(detail::WaitKind::Frames, 0.0, 1);
}
detail::ParkingAwaiter WaitFrames(int frames) {
    return MakeWait(detail::WaitKind::Frames, 0.0, frames);
}
detail::ParkingAwaiter NextPhysicsStep() {
    return MakeWait(detail::WaitKind::PhysicsStep);
}
detail::ParkingAwaiter EndOfFrame() {
    return MakeWait(detail::WaitKind::EndOfFrame);
}
detail::PredicateAwaiter WaitUntil(std::function<bool()> predicate) {
    return MakePredicateWait(detail::WaitKind::Until, std::move(predicate));
}
detail::PredicateAwaiter WaitWhile(std::function<bool()> predicate) {
    return MakePredicateWait(detail::WaitKind::While, std::move(predicate));
}

// Turns the relative request into an absolute target, counted from the moment of parking. At game
// time 10.0 a 0.5 second wait gets until = 10.5; at frame 100, three frames give frame = 103, and
// a count of 0 or less gives 101.
void SequenceScheduler::Park(const std::shared_ptr<detail::SequenceState>& state, detail::Wait wait) {
    using detail::WaitKind;
    wait.parkedFrame = Time::FrameCount();
    wait.parkedPhysicsStep = Time::PhysicsStepCount();
    switch (wait.kind) {
        case WaitKind::GameTime:
            wait.until = Time::GameTimeExact() + wait.seconds;
            break;
        case WaitKind::RealTime:
            wait.until = Time::UnscaledTimeExact() + wait.seconds;
            break;
        case WaitKind::Frames:
            wait.frame = wait.parkedFrame + std::max(wait.frames, 1);
            break;
        default:
            break;
    }
    const WaitKind kind = wait.kind;
    state->wait = std::move(wait);
    if (kind == WaitKind::PhysicsStep) {
        physicsWaits_.push_back(state);
    } else if (kind == WaitKind::EndOfFrame) {
        endOfFrameWaits_.push_back(state);
    } else {
        frameWaits_.push_back(state);
    }
}

// A timed or predicate wait cannot end in the frame it was parked in, even with 0 seconds. Frames
// needs no such test, its target being at least one frame on; OtherSequence has none, so a parent
// can go on in the frame its child ends.
bool SequenceScheduler::IsDue(detail::Wait& wait) {
    using detail::WaitKind;
    const bool laterFrame = Time::FrameCount() > wait.parkedFrame;
    switch (wait.kind) {
        case WaitKind::GameTime:
            // A clock sum of 0.4999995 reaches a target of 0.5, since adding 1e-6 gives 0.5000005.
            return laterFrame && Time::GameTimeExact() + kTimeTolerance >= wait.until;
        case WaitKind::RealTime:
            return laterFrame && Time::UnscaledTimeExact() + kTimeTolerance >= wait.until;
        case WaitKind::Frames:
            return Time::FrameCount() >= wait.frame;
        case WaitKind::Until:
            return laterFrame && wait.predicate();
        case WaitKind::While:
            return laterFrame && !wait.predicate();
        case WaitKind::OtherSequence:
            return wait.other == nullptr || wait.other->finished;
        default:
            return true;
    }
}

void SequenceScheduler::Pass(Parked& list, bool (*due)(detail::Wait&)) {
    passing_.swap(list);  // whatever parks during the pass lands in `list` and waits for the next one
    std::size_t waiting = 0;
    for (std::size_t i = 0; i < passing_.size(); ++i) {
        const std::shared_ptr<detail::SequenceState>& state = passing_[i];
        if (state->finished) {
            continue;
        }
        if (due(state->wait)) {
            Resume(state);
        } else {
            // Closes the gaps left by resumed and finished entries, keeping order: with A, B, C
            // parked and only A due, B moves to slot 0, C to slot 1, and the resize to 2 cuts off
            // the rest.
            if (waiting != i) {
                passing_[waiting] = std::move(passing_[i]);
            }
            ++waiting;
        }
    }
    passing_.resize(waiting);
    ResumeParentsOfFinished();
    passing_.insert(passing_.end(), std::make_move_iterator(list.begin()),
                    std::make_move_iterator(list.end()));
    list.clear();
    list.swap(passing_);
}

// A sequence waiting for another that finished later in the same pass goes on in that pass too, so
// that awaiting a sub-sequence costs no frame however the two lie in the list.
void SequenceScheduler::ResumeParentsOfFinished() {
    // Sweeps until one resumes nothing, as a resumed parent may itself be awaited by an earlier
    // entry. With G waiting for P and P for a finished C, listed G, P, the first sweep resumes P;
    // if P ends, the second resumes G.
    bool resumed = true;
    while (resumed) {
        resumed = false;
        std::size_t waiting = 0;
        for (std::size_t i = 0; i < passing_.size(); ++i) {
            const std::shared_ptr<detail::SequenceState>& state = passing_[i];
            if (state->finished) {
                continue;
            }
            // The kind is checked first so that predicates are not called a second time in the
            // pass.
            if (state->wait.kind == detail::WaitKind::OtherSequence && IsDue(state->wait)) {
                Resume(state);
                resumed = true;
            } else {
                if (waiting != i) {
                    passing_[waiting] = std::move(passing_[i]);
                }
                ++waiting;
            }
        }
        passing_.resize(waiting);
    }
}

void SequenceScheduler::ResumeFrameWaits() {
    Pass(frameWaits_, &SequenceScheduler::IsDue);
}

void SequenceScheduler::ResumePhysicsWaits() {
    // Entries here need no test: one that waits again while being resumed lands in the swapped
    // list and is not seen until the next step.
    Pass(physicsWaits_, [](detail::Wait&) { return true; });
}

void SequenceScheduler::ResumeEndOfFrameWaits() {
    Pass(endOfFrameWaits_, [](detail::Wait&) { return true; });
}

void SequenceScheduler::Start(const std::shared_ptr<detail::SequenceState>& state) {
    Resume(state);
}

void SequenceScheduler::Stop(const std::shared_ptr<detail::SequenceState>& state) {
    if (state == nullptr || state->finished) {
        return;
    }
    // A coroutine may be destroyed only while suspended, so a sequence that stops itself is
    // flagged and Resume finishes it once control comes back.
    if (state->executing) {
        state->stopRequested = true;
        return;
    }
    Finish(state);
}

void SequenceScheduler::Resume(const std::shared_ptr<detail::SequenceState>& state) {
    // Cleared before resuming, because the body may park again and store its next wait here.
    state->wait = detail::Wait{};
    state->executing = true;
    state->coroutine.resume();
    state->executing = false;
    if (state->coroutine.done() || state->stopRequested) {
        Finish(state);
    }
}

void SequenceScheduler::Finish(const std::shared_ptr<detail::SequenceState>& state) {
    if (state->finished) {
        return;
    }
    // Set before the frame is destroyed: if a destructor of the coroutine's locals calls Stop on
    // this sequence, it returns at once.
    state->finished = true;
    // Keep the state alive while its coroutine frame, which also holds it, goes away.
    const std::shared_ptr<detail::SequenceState> keep = state;
    if (state->coroutine) {
        std::coroutine_handle<> coroutine = state->coroutine;
        state->coroutine = nullptr;
        coroutine.destroy();
    }
    state->wait = detail::Wait{};
    if (state->owner != nullptr) {
        state->owner->Forget(keep);
    }
}

// Skips sequences stopped while parked, whose entries stay until the next pass. Entries held in
// passing_ during a pass are not counted.
std::size_t SequenceScheduler::ParkedCount() const {
    std::size_t count = 0;
    for (const Parked* list : {&frameWaits_, &physicsWaits_, &endOfFrameWaits_}) {
        for (const std::shared_ptr<detail::SequenceState>& state : *list) {
            count += state->finished ? 0 : 1;
        }
    }
    return count;
}

}  // namespace engine
