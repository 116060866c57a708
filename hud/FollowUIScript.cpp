#include "hud/FollowUIScript.h"

#include "engine/math/Math.h"

void FollowUIScript::WakeStep() {
    myTransform = GetComponent<engine::RectTransform>();
}

void FollowUIScript::LateFrameStep() {
    if (!toFollow) {
        return;
    }
    const engine::Vec2 goal = toFollow->anchoredPosition;
    myTransform->anchoredPosition =
        smooth ? engine::Lerp(myTransform->anchoredPosition, goal, engine::Clamp01(smoothSpeed)) : goal;
}
