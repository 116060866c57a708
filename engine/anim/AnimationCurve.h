#pragma once
// A keyframed curve, as the menus give their tweens for easing and as content stores it.
//
// Between two keys the curve is a cubic Bezier segment: from key A (time ta, value va) to key B
// (tb, vb), with d = tb - ta, its control points are (ta + wa d, va + wa d A.outTangent) and
// (tb - wb d, vb - wb d B.inTangent). wa is A's out-weight and wb B's in-weight when the key's
// weighted mode says so, else one third, which makes the segment the plain Hermite curve of the two
// tangents. The value at time x is the segment's value where its time coordinate is x. Before the
// first key and after the last the curve holds the end value.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"

namespace engine {

// Which of a key's weights apply; the values are the ones content stores.
enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };
constexpr auto NamesOf(WeightedMode) {
    return EnumNames<WeightedMode>({{WeightedMode::None, "None"},
                                    {WeightedMode::In, "In"},
                                    {WeightedMode::Out, "Out"},
                                    {WeightedMode::Both, "Both"}});
}

struct Keyframe {
    static void Describe(TypeBuilder<Keyframe>& type);

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;         // slope arriving at the key
    float outTangent = 0.0f;        // slope leaving the key
    float inWeight = 1.0f / 3.0f;   // 0 to 1: how far before the key its incoming control point lies
    float outWeight = 1.0f / 3.0f;  // 0 to 1: how far after the key its outgoing control point lies
    WeightedMode weightedMode = WeightedMode::None;
};

struct AnimationCurve {
    static void Describe(TypeBuilder<AnimationCurve>& type);

    // Inserts the key in time order (after any key of the same time).
    void AddKey(const Keyframe& key);
    // 0 for a curve without keys.
    float Evaluate(float time) const;

    std::vector<Keyframe> keys;  // in time order
};

}  // namespace engine
