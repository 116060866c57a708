#pragma once
// The screen the interface is laid out on: a setting of the interface, 1920 x 1080 units until set.
// Screen-space canvases span it; pointers report points on it from its bottom left.

#include "engine/math/Math.h"

namespace engine {

class Screen {
public:
    static constexpr Vec2 kDefaultSize{1920.0f, 1080.0f};

    static Vec2 Size();
    // Each side above 0; the screen-space canvases take the new size at once.
    static void SetSize(const Vec2& size);
};

}  // namespace engine
