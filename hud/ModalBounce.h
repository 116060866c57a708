#pragma once
// The opening every in-run modal panel shares (pause, revive, extra life, power-up choice, store):
// from its place, the panel narrowed by 50 rises to (0, 25) while it grows to (w + 50, h - 50), then
// settles at (0, 0) at its own size (w, h); each half takes 0.1 s. The moves ignore the time scale;
// the two resizes do too unless the screen asks for them on game time (the power-up panel does).
// Placing the panel before the bounce is the screen's own step.

#include <functional>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

struct ModalBounce {
    enum class Resize { RealTime, GameTime };

    // `size` is the panel's own size, which the bounce ends at; `settled` runs when the last move ends.
    static void Play(engine::RectTransform& panel, engine::Vec2 size, Resize resize = Resize::RealTime,
                     std::function<void()> settled = {});
};
