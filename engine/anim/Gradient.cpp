#include "engine/anim/Gradient.h"

#include "engine/anim/KeySearch.h"

namespace engine {

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) {
        return colors::White;
    }
    const auto [previous, next] = detail::KeysAround(keys, time);
    if (previous == next) {
        return previous->color;
    }
    return Lerp(previous->color, next->color, InverseLerp(previous->time, next->time, time));
}

}  // namespace engine
