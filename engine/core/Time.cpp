/*
 * Reads the running engine's clock; the float getters narrow its doubles, while code that adds a
 * delay to a time, such as the sequence scheduler, takes the exact versions.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() {
    const Engine& engine = Engine::Get();
    return static_cast<float>(engine.time_.inPhysicsStep ? engine.settings_.fixedStep : engine.time_.delta);
}

float Time::UnscaledDeltaTime() {
    return static_cast<float>(Engine::Get().time_.unscaledDelta);
}

float Time::GameTime() {
    return static_cast<float>(GameTimeExact());
}

// GameTime reads through here, so both switch to the fixed clock together.
double Time::GameTimeExact() {
    const Engine& engine = Engine::Get();
    return engine.time_.inPhysicsStep ? engine.time_.fixedTime : engine.time_.gameTime;
}

float Time::UnscaledTime() {
    return static_cast<float>(Engine::Get().time_.unscaledTime);
}
double Time::UnscaledTimeExact() {
    return Engine::Get().time_.unscaledTime;
}
float Time::FixedDeltaTime() {
    return static_cast<float>(Engine::Get().settings_.fixedStep);
}
float Time::TimeScale() {
    return static_cast<float>(Engine::Get().time_.timeScale);
}
// A negative scale is stored as 0. With 0 as the first argument of max, a NaN compares false and
// becomes 0 too.
void Time::SetTimeScale(float scale) {
    Engine::Get().time_.timeScale = std::max(0.0f, scale);
}
std::int64_t Time::FrameCount() {
    return Engine::Get().time_.frameCount;
}
std::int64_t Time::PhysicsStepCount() {
    return Engine::Get().time_.physicsStepCount;
}
bool Time::InPhysicsStep() {
    return Engine::Get().time_.inPhysicsStep;
}

}  // namespace engine
