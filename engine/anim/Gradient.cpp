/*
 * Finds the keys around a time and blends their colours by where the time falls between them.
 */
#include "engine/anim/Gradient.h"

#include "engine/anim/KeySearch.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

Color Gradient::Evaluate(float time) const {
    if (keys.empty()) {
        return colors::White;
    }
    const auto [previous, next] = detail::KeysAround(keys, time);
    // One key twice means a time at or beyond an end, or a lone key, with no span to divide by.
    if (previous == next) {
        return previous->color;
    }
    return Lerp(previous->color, next->color, InverseLerp(previous->time, next->time, time));
}

void GradientKey::Describe(TypeBuilder<GradientKey>& type) {
    type.Field("time", &GradientKey::time).Field("color", &GradientKey::color);
}

void Gradient::Describe(TypeBuilder<Gradient>& type) {
    type.Field("keys", &Gradient::keys);
}

}  // namespace engine
