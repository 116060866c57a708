#pragma once
// Work outside the frame that a stepped frame waits for.
//
// A headless run steps its clock by fixed frame lengths and runs its frames as fast as the machine
// allows, so a result that comes back in wall time (the reply of a request to the in-process backend)
// would land in an earlier or a later frame depending on how fast it was answered. Whoever starts such
// work holds the frame until its result is where the main thread will find it: while any hold lives,
// the next stepped frame does not begin. The wait is bounded (EngineSettings::frameHoldLimit); past
// it the frame goes on, the engine logs a warning, and the holds taken until then no longer count.
// The real-time clock never waits.
//
// Holds are taken and released on any thread.

#include <chrono>
#include <cstdint>

namespace engine {

class FrameHold {
public:
    // Takes a hold; the destructor releases it.
    FrameHold();
    ~FrameHold();
    FrameHold(const FrameHold&) = delete;
    FrameHold& operator=(const FrameHold&) = delete;

    // Waits until every hold that counts is released, at most `limit`. False when the limit ran out;
    // the holds taken until then are given up and count no more.
    static bool AwaitRelease(std::chrono::duration<double> limit);
    // How many waits ran out in this process; a run counts its own by the difference.
    static std::uint64_t WaitsRunOut();

private:
    // The round of holds this one belongs to. A round ends when a wait for it gives up.
    std::uint64_t round_;
};

}  // namespace engine
