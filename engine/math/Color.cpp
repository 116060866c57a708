/*
 * Converts colours between red, green, blue and hue, saturation, value. Both directions work in
 * sixths of the colour wheel, starting at red.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

HSV RGBToHSV(const Color& color) {
    const float high = std::max({color.r, color.g, color.b});
    const float low = std::min({color.r, color.g, color.b});
    const float range = high - low;
    // Black has no strongest channel to divide by, so its saturation is set to 0.
    HSV hsv{0.0f, high > 0.0f ? range / high : 0.0f, high};
    if (range <= 0.0f) {
        return hsv;
    }
    // Which sixth of the wheel the colour lies in follows from its strongest channel.
    float sixths = 0.0f;
    if (high == color.r) {
        sixths = (color.g - color.b) / range;
    } else if (high == color.g) {
        sixths = 2.0f + (color.b - color.r) / range;
    } else {
        sixths = 4.0f + (color.r - color.g) / range;
    }
    hsv.h = sixths / 6.0f;
    // Reds that lean towards blue come out negative: {1, 0, 1} gives -1 sixth, which wraps to a
    // hue of 5/6.
    if (hsv.h < 0.0f) {
        hsv.h += 1.0f;
    }
    return hsv;
}

Color HSVToRGB(const HSV& hsv) {
    const float s = Clamp01(hsv.s);
    const float v = Clamp01(hsv.v);
    // Subtracting the floor keeps the fraction, also below zero: a hue of -0.25 becomes 0.75, or
    // 4.5 sixths, so sector 4 and halfway through it.
    const float sixths = (hsv.h - std::floor(hsv.h)) * 6.0f;
    const float sector = std::floor(sixths);
    const float within = sixths - sector;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * within);
    const float t = v * (1.0f - s * (1.0f - within));
    switch (static_cast<int>(sector)) {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

}  // namespace engine
