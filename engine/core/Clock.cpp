/*
 * Paces frames by sleeping until one frame length after the last frame's timestamp, then returns
 * the time measured.
 */
#include "engine/core/Clock.h"

#include <thread>

namespace engine {

RealClock::RealClock(int targetFrameRate)
    : targetFrameRate_(targetFrameRate), lastFrame_(SteadyClock::now()) {}

double RealClock::NextFrame() {
    if (targetFrameRate_ > 0) {
        // At 30 frames per second this is about 33.3 ms; a frame already 40 ms long isn't delayed.
        const auto frameLength = std::chrono::duration_cast<SteadyClock::duration>(
            std::chrono::duration<double>(1.0 / targetFrameRate_));
        std::this_thread::sleep_until(lastFrame_ + frameLength);
    }
    const SteadyClock::time_point now = SteadyClock::now();
    const double elapsed = std::chrono::duration<double>(now - lastFrame_).count();
    lastFrame_ = now;
    return elapsed;
}

}  // namespace engine
