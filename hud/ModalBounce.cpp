/*
 * Plays the bounce as two chained pairs of tweens: the first move and resize start together, and
 * the end of that resize starts the pair that brings the panel to rest.
 */
#include "hud/ModalBounce.h"

#include <utility>

#include "engine/ui/WidgetTweens.h"

namespace {

constexpr float kHalfSeconds = 0.1f;  // each half of the bounce
constexpr float kGrowth = 50.0f;      // how far the panel overshoots its size
constexpr float kRise = 25.0f;        // how far above its place the panel overshoots

}  // namespace

void ModalBounce::Play(engine::RectTransform& panel, engine::Vec2 size, Resize resize,
                       std::function<void()> settled) {
    const bool resizeOnRealTime = resize == Resize::RealTime;
    panel.sizeDelta = {size.x - kGrowth, size.y};
    panel.Owner().SetActive(true);
    engine::WidgetTweens::AnchorMove(panel, {0.0f, kRise}, kHalfSeconds).SetRealTime();
    // The second half hangs on this resize, not on the move, so with GameTime it starts only once
    // enough game time has passed. The panel is captured by reference and must outlive both
    // halves.
    engine::WidgetTweens::Size(panel, {size.x + kGrowth, size.y - kGrowth}, kHalfSeconds)
        .SetRealTime(resizeOnRealTime)
        .OnComplete([&panel, size, resizeOnRealTime, settled = std::move(settled)] {
            engine::WidgetTweens::Size(panel, size, kHalfSeconds).SetRealTime(resizeOnRealTime);
            engine::WidgetTweens::AnchorMove(panel, {0.0f, 0.0f}, kHalfSeconds)
                .SetRealTime()
                .OnComplete(settled);
        });
}
