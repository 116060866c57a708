#pragma once
// Where the engine's real time comes from. Tests and headless runs use a fixed frame length so that
// every run is the same; interactive play uses the wall clock paced to the target frame rate.

#include <chrono>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Waits for the next frame when the clock paces frames, and gives the real seconds since the last.
    virtual double NextFrame() = 0;
    virtual void SetTargetFrameRate(int /*framesPerSecond*/) {}
    // True when frames follow the clock's own steps rather than the wall: only such frames wait for
    // outside work (see FrameHold).
    virtual bool IsStepped() const { return false; }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(double frameSeconds = 1.0 / 30.0) : frameSeconds_(frameSeconds) {}
    double NextFrame() override { return frameSeconds_; }
    bool IsStepped() const override { return true; }
    double FrameSeconds() const { return frameSeconds_; }
    void SetFrameSeconds(double seconds) { frameSeconds_ = seconds; }

private:
    double frameSeconds_;
};

class RealClock final : public Clock {
public:
    explicit RealClock(int targetFrameRate = 30);
    double NextFrame() override;
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate_ = framesPerSecond; }

private:
    using SteadyClock = std::chrono::steady_clock;
    int targetFrameRate_;  // frames per second; 0 or less runs unpaced
    SteadyClock::time_point lastFrame_;
};

}  // namespace engine
