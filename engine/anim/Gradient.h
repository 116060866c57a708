#pragma once
// A colour that changes along a 0-to-1 span (a particle's life, say): keys of colour at times,
// blended linearly between them and held before the first and after the last.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/math/Color.h"

namespace engine {

struct GradientKey {
    static void Describe(TypeBuilder<GradientKey>& type);

    float time = 0.0f;  // 0 to 1
    Color color = colors::White;
};

struct Gradient {
    static void Describe(TypeBuilder<Gradient>& type);

    // White for a gradient without keys.
    Color Evaluate(float time) const;

    std::vector<GradientKey> keys;  // in time order
};

}  // namespace engine
