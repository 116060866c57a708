// Outside work holding stepped frames, which keeps a headless run's timeline independent of how fast
// that work ends.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameHold.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;

// Default settings except for the longest time, in seconds, that a frame may wait for holds.
EngineSettings WithHoldLimit(double seconds) {
    EngineSettings settings;
    settings.frameHoldLimit = seconds;
    return settings;
}

TEST(FrameHoldTest, ASteppedFrameBeginsOnlyOnceEveryHoldIsReleased) {
    LogCapture log;
    Engine engine(std::make_unique<FixedClock>(), WithHoldLimit(60.0));
    // Optionals let the worker end each hold at its own moment with reset, while in_place makes
    // both holds exist before the frame is ticked.
    std::optional<FrameHold> first(std::in_place);
    std::optional<FrameHold> second(std::in_place);
    std::atomic<int> released = 0;
    std::thread worker([&] {
        std::this_thread::sleep_for(20ms);
        // Set before the hold is released, so the ticking thread cannot get past the last hold and
        // still read an older value.
        released = 1;
        first.reset();
        std::this_thread::sleep_for(20ms);
        released = 2;
        second.reset();
    });
    engine.Tick();
    EXPECT_EQ(released, 2);
    worker.join();
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST(FrameHoldTest, AFrameHeldPastTheLimitGoesOnAndSaysSoOnceThenNewWorkHoldsAgain) {
    LogCapture log;
    Engine engine(std::make_unique<FixedClock>(), WithHoldLimit(0.05));
    // The count is static and may already be above zero from earlier tests, so only its growth is
    // checked.
    const std::uint64_t runOutBefore = FrameHold::WaitsRunOut();
    auto stuck = std::make_unique<FrameHold>();
    // Frame 1 waits out the 0.05 s and warns; frames 2 and 3 add no warning for the same hold.
    engine.RunFrames(3);
    EXPECT_EQ(Time::FrameCount(), 3);
    std::vector<std::string> warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Frame 1 went on after waiting 50 ms"), std::string::npos) << warnings[0];

    // The given-up work ending late does not release work begun since.
    const FrameHold fresh;
    stuck.reset();
    // fresh is still held, so frame 4 waits out the limit again, giving the second warning and the
    // second wait counted.
    engine.Tick();
    warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("Frame 4 went on"), std::string::npos) << warnings[1];
    EXPECT_EQ(FrameHold::WaitsRunOut() - runOutBefore, 2u);
}

TEST(FrameHoldTest, TheRealTimeClockNeverWaits) {
    LogCapture log;
    Engine engine(std::make_unique<RealClock>(), WithHoldLimit(1.0));
    // Held through both frames, so a wait would last the full 1 s limit and leave a warning in the
    // log.
    const FrameHold held;
    engine.RunFrames(2);
    EXPECT_EQ(Time::FrameCount(), 2);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

}  // namespace
}  // namespace engine::testing
