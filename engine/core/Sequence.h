#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//     engine::Sequence Component::Blink() {
//         co_await engine::WaitSeconds(0.5f);
//         co_await engine::WaitUntil([this] { return ready_; });
//     }
//     blinking_ = StartSequence(Blink());
//
// Starting a sequence runs it at once up to its first wait. A sequence stops when its owner's object
// is deactivated or destroyed, when it is stopped by its handle, or when it returns; the handle the
// owner keeps is left as it was (it still "holds" a sequence, which is no longer running).
//
// Waits and when they resume (every game-time wait stalls while the time scale is 0):
//   WaitSeconds(s)      game time; resumes in a later frame once s seconds have passed (0: next frame)
//   WaitRealSeconds(s)  the same in real time, unaffected by the time scale
//   NextFrame()         the next frame's sequence pass
//   WaitFrames(n)       n frames later
//   WaitUntil(p)        p is tested at the wait point and then exactly once per later frame; resumes
//                       when it holds
//   WaitWhile(p)        the same, resumes when it no longer holds
//   NextPhysicsStep()   after the next physics step (its simulation and callbacks)
//   EndOfFrame()        after this frame's late frame steps
//   co_await handle     until that sequence has finished
//   co_await Other()    starts Other() on the same owner and waits for it to finish; goes on in the
//                       pass that Other() finishes in
//
// Write sequences as member functions (or free functions taking what they need by value). A
// capturing lambda that is itself a coroutine reads its captures through the lambda object, which is
// usually gone by the time the sequence resumes.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Sequence;

namespace detail {

enum class WaitKind {
    None,
    GameTime,
    RealTime,
    Frames,
    Until,
    While,
    PhysicsStep,
    EndOfFrame,
    OtherSequence
};

struct SequenceState;
struct ChildSequenceAwaiter;

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;                  // GameTime / RealTime: how long, as asked
    int frames = 0;                        // Frames: how many, as asked
    double until = 0.0;                    // GameTime / RealTime: the time to reach, set when parked
    std::int64_t frame = 0;                // Frames: the frame to reach, set when parked
    std::function<bool()> predicate;       // Until / While
    std::shared_ptr<SequenceState> other;  // OtherSequence
    std::int64_t parkedFrame = 0;          // frame in which the wait began
    std::int64_t parkedPhysicsStep = 0;    // physics step count when the wait began
};

struct SequenceState {
    std::coroutine_handle<> coroutine;
    Component* owner = nullptr;
    Wait wait;
    bool finished = false;
    bool executing = false;      // inside a resume right now
    bool stopRequested = false;  // stopped while executing; torn down when it next suspends
};

// Parks a sequence in the scheduler of the running engine.
void Park(const std::shared_ptr<SequenceState>& state, Wait wait);

// Memory of sequences, their coroutine frames and states: what an ended one gave back serves the
// next of a like size, so that starting one allocates nothing once as many have run at once as run
// now.
void* AllocateSequenceMemory(std::size_t bytes);
void FreeSequenceMemory(void* memory, std::size_t bytes) noexcept;

std::shared_ptr<SequenceState> MakeSequenceState();

}  // namespace detail

// What a component keeps of a sequence it started. Empty until assigned; it keeps holding the
// sequence after it ends, until it is reset.
class SequenceHandle {
public:
    SequenceHandle() = default;
    SequenceHandle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    // True while it holds a sequence, running or not.
    explicit operator bool() const { return state_ != nullptr; }
    bool operator==(std::nullptr_t) const { return state_ == nullptr; }
    bool operator==(const SequenceHandle& other) const { return state_ == other.state_; }
    bool Running() const { return state_ != nullptr && !state_->finished; }
    void Reset() { state_.reset(); }

    auto operator co_await() const;

private:
    friend class Component;
    friend class SequenceScheduler;
    friend struct detail::ChildSequenceAwaiter;
    explicit SequenceHandle(std::shared_ptr<detail::SequenceState> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::SequenceState> state_;
};

class Sequence {
public:
    struct promise_type {
        std::shared_ptr<detail::SequenceState> state = detail::MakeSequenceState();

        static void* operator new(std::size_t bytes) { return detail::AllocateSequenceMemory(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            detail::FreeSequenceMemory(frame, bytes);
        }

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Sequence(Sequence&& other) noexcept : coroutine_(other.coroutine_) { other.coroutine_ = nullptr; }
    Sequence& operator=(Sequence&&) = delete;
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (coroutine_) {
            coroutine_.destroy();
        }
    }

    auto operator co_await() &&;

private:
    friend class Component;
    explicit Sequence(std::coroutine_handle<promise_type> coroutine) : coroutine_(coroutine) {}

    // Hands the coroutine over to its state; the Sequence no longer owns it.
    std::shared_ptr<detail::SequenceState> Release() {
        std::shared_ptr<detail::SequenceState> state = coroutine_.promise().state;
        state->coroutine = coroutine_;
        coroutine_ = nullptr;
        return state;
    }

    std::coroutine_handle<promise_type> coroutine_;
};

namespace detail {

// Common shape of every wait: never ready at once, parks with its description.
struct ParkingAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> coroutine) {
        Park(coroutine.promise().state, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct PredicateAwaiter {
    Wait wait;
    bool expected;  // the predicate value that ends the wait
    bool await_ready() { return wait.predicate() == expected; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> coroutine) {
        Park(coroutine.promise().state, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct SequenceAwaiter {
    std::shared_ptr<SequenceState> other;
    bool await_ready() const noexcept { return other == nullptr || other->finished; }
    void await_suspend(std::coroutine_handle<Sequence::promise_type> coroutine) {
        Wait wait;
        wait.kind = WaitKind::OtherSequence;
        wait.other = other;
        Park(coroutine.promise().state, std::move(wait));
    }
    void await_resume() const noexcept {}
};

struct ChildSequenceAwaiter {
    Sequence child;
    bool await_ready() const noexcept { return false; }
    // Starts the child on the parent's owner; goes on at once when the child ended inside its start.
    bool await_suspend(std::coroutine_handle<Sequence::promise_type> coroutine);
    void await_resume() const noexcept {}
};

}  // namespace detail

inline auto SequenceHandle::operator co_await() const {
    return detail::SequenceAwaiter{state_};
}
inline auto Sequence::operator co_await() && {
    return detail::ChildSequenceAwaiter{std::move(*this)};
}

detail::ParkingAwaiter WaitSeconds(float seconds);
detail::ParkingAwaiter WaitRealSeconds(float seconds);
detail::ParkingAwaiter NextFrame();
detail::ParkingAwaiter WaitFrames(int frames);
detail::ParkingAwaiter NextPhysicsStep();
detail::ParkingAwaiter EndOfFrame();
detail::PredicateAwaiter WaitUntil(std::function<bool()> predicate);
detail::PredicateAwaiter WaitWhile(std::function<bool()> predicate);

// Resumes parked sequences at their points of the frame. Owned by the engine.
class SequenceScheduler {
public:
    void Park(const std::shared_ptr<detail::SequenceState>& state, detail::Wait wait);

    // The sequence pass after the frame steps: every frame, time and predicate wait that is due.
    void ResumeFrameWaits();
    void ResumePhysicsWaits();
    void ResumeEndOfFrameWaits();

    // Starts a sequence: runs it to its first wait.
    static void Start(const std::shared_ptr<detail::SequenceState>& state);
    // Stops it now, or when it next suspends if it is running at this moment.
    static void Stop(const std::shared_ptr<detail::SequenceState>& state);

    std::size_t ParkedCount() const;

private:
    using Parked = std::vector<std::shared_ptr<detail::SequenceState>>;

    static void Resume(const std::shared_ptr<detail::SequenceState>& state);
    static void Finish(const std::shared_ptr<detail::SequenceState>& state);
    static bool IsDue(detail::Wait& wait);
    // Resumes each entry parked before the pass began whose wait is due; keeps the rest in order.
    void Pass(Parked& list, bool (*due)(detail::Wait&));
    void ResumeParentsOfFinished();

    Parked frameWaits_;
    Parked physicsWaits_;
    Parked endOfFrameWaits_;
    Parked passing_;  // the entries of the pass under way; empty between passes, its room kept
};

}  // namespace engine
