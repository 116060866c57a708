#pragma once
// A sine jitter along an object's local x axis, one step a frame, with which enemies tremble.

#include "engine/core/SceneObject.h"

class ShakeScript {
public:
    static constexpr float defaultShakeSpeed = 50.0f;   // radians of the sine per game second
    static constexpr float defaultshakeAmount = 0.05f;  // metres either way

    // Sets the local x to sin(game time x shakeSpeed) x shakeAmount, keeping local y and z.
    static void Shake(engine::SceneObject& transform, float shakeSpeed = defaultShakeSpeed,
                      float shakeAmount = defaultshakeAmount);
};
