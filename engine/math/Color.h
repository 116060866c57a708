#pragma once
// A colour: red, green, blue and alpha, each 0 to 1 in use. Values outside are kept, because eased
// tweens overshoot on their way and come back.

#include "engine/math/Math.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const Color& other) const = default;
};

constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(const Color& x, const Color& y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(const Color& c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}

inline Color LerpUnclamped(const Color& from, const Color& to, float t) {
    return from + (to - from) * t;
}
inline Color Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

// A colour's hue, saturation and value, each 0 to 1; the hue goes once round the colour wheel from red.
struct HSV {
    float h = 0.0f;
    float s = 0.0f;
    float v = 0.0f;
};

// The hue of a grey (saturation 0) is 0. Alpha plays no part.
HSV RGBToHSV(const Color& color);
// An opaque colour; a hue outside 0 to 1 wraps round the wheel, saturation and value are clamped.
Color HSVToRGB(const HSV& hsv);

namespace colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Yellow{1.0f, 0.92f, 0.016f, 1.0f};
}  // namespace colors

}  // namespace engine
