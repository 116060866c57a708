#include "engine/anim/Easing.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;  // overshoot of the back easings, about 10 %
constexpr float kElasticPeriod = 2.0f * Pi / 3.0f;

enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The "in" curve of a family; "out" is it turned round and "in-out" the two halves joined.
float In(Family family, float t) {
    switch (family) {
        case Family::Sine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Family::Quad:
            return t * t;
        case Family::Cubic:
            return t * t * t;
        case Family::Quart:
            return t * t * t * t;
        case Family::Quint:
            return t * t * t * t * t;
        case Family::Expo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Family::Circ:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Family::Back:
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Family::Elastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticPeriod);
        case Family::Bounce:
            return 1.0f - OutBounce(1.0f - t);
    }
    return t;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    // The exponential and elastic curves only come near their ends; they are pinned there.
    if (ease == Ease::Linear || t == 0.0f || t == 1.0f) {
        return t;
    }
    // After Linear the enum lists in, out and in-out of each family, in the families' order.
    const int index = static_cast<int>(ease) - 1;
    const auto family = static_cast<Family>(index / 3);
    switch (index % 3) {
        case 0:
            return In(family, t);
        case 1:
            return 1.0f - In(family, 1.0f - t);
        default:
            return t < 0.5f ? In(family, 2.0f * t) / 2.0f : 1.0f - In(family, 2.0f - 2.0f * t) / 2.0f;
    }
}

}  // namespace engine
