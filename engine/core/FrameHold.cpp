#include "engine/core/FrameHold.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace engine {
namespace {

struct Holds {
    std::mutex mutex;
    std::condition_variable released;
    std::uint64_t round = 0;  // also the count of waits that ran out: each gives up its round
    std::size_t held = 0;     // holds of the current round
};

Holds& SharedHolds() {
    static Holds holds;
    return holds;
}

}  // namespace

FrameHold::FrameHold() {
    Holds& holds = SharedHolds();
    std::lock_guard lock(holds.mutex);
    round_ = holds.round;
    ++holds.held;
}

FrameHold::~FrameHold() {
    Holds& holds = SharedHolds();
    bool last = false;
    {
        std::lock_guard lock(holds.mutex);
        // A hold of a round that was given up no longer counts.
        last = round_ == holds.round && --holds.held == 0;
    }
    if (last) {
        holds.released.notify_all();
    }
}

bool FrameHold::AwaitRelease(std::chrono::duration<double> limit) {
    Holds& holds = SharedHolds();
    std::unique_lock lock(holds.mutex);
    if (holds.released.wait_for(lock, limit, [&holds] { return holds.held == 0; })) {
        return true;
    }
    ++holds.round;
    holds.held = 0;
    return false;
}

std::uint64_t FrameHold::WaitsRunOut() {
    Holds& holds = SharedHolds();
    std::lock_guard lock(holds.mutex);
    return holds.round;
}

}  // namespace engine
