#pragma once
// Time of the running engine. Inside a physics step, DeltaTime is the fixed step and GameTime the
// fixed time, so physics code reads the same numbers in every step.

#include <cstdint>

namespace engine {

// Times are sums of frame deltas and delays are floats: a target counts as reached within this.
inline constexpr double kTimeTolerance = 1e-6;

class Time {
public:
    static float DeltaTime();          // game seconds this frame (scaled)
    static float UnscaledDeltaTime();  // real seconds this frame
    static float GameTime();           // game seconds since start
    static double GameTimeExact();
    static float UnscaledTime();  // real seconds since start
    static double UnscaledTimeExact();
    static float FixedDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // 0 or more
    static std::int64_t FrameCount();
    static std::int64_t PhysicsStepCount();
    static bool InPhysicsStep();
};

}  // namespace engine
