/*
 * Overwrites an object's local x with a sine of game time, so the jitter centres on zero.
 */
#include "combat/effects/ShakeScript.h"

#include <cmath>

#include "engine/core/Time.h"

void ShakeScript::Shake(engine::SceneObject& transform, float shakeSpeed, float shakeAmount) {
    engine::Vec3 position = transform.LocalPosition();
    position.x = std::sin(engine::Time::GameTime() * shakeSpeed) * shakeAmount;
    transform.SetLocalPosition(position);
}
