/*
 * Moves its object's rect to the anchored position of another rect in the late frame step, jumping
 * there or easing towards it, and stays idle while either of the two is missing.
 */
#include "hud/FollowUIScript.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

void FollowUIScript::WakeStep() {
    myTransform = GetComponent<engine::RectTransform>();
    if (!myTransform) {
        engine::Log::Error("[FollowUIScript]::WakeStep : its object has no rect transform to move", this);
    }
}

void FollowUIScript::LateFrameStep() {
    if (!toFollow || !myTransform) {
        return;
    }
    const engine::Vec2 goal = toFollow->anchoredPosition;
    // With a share of 0.25 a gap of 100 shrinks to 75, then 56.25; with a share of 0 it never
    // closes.
    myTransform->anchoredPosition =
        smooth ? engine::Lerp(myTransform->anchoredPosition, goal, engine::Clamp01(smoothSpeed)) : goal;
}

void FollowUIScript::Describe(engine::TypeBuilder<FollowUIScript>& type) {
    type.Field("toFollow", &FollowUIScript::toFollow)
        .Field("smooth", &FollowUIScript::smooth)
        .Field("smoothSpeed", &FollowUIScript::smoothSpeed);
}
