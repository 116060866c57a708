/*
 * Evaluates a keyframed curve as Bezier segments. Evaluate finds the keys around the time, then
 * EvaluateSegment searches for the Bezier parameter that lands on that time and reads the value
 * there. Both steps lean on order: the keys must be sorted by time, and the weights must lie
 * within 0 to 1.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

#include "engine/anim/KeySearch.h"
#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

// At one third on both sides the time coordinate runs evenly with the parameter: keys at 0 and 3
// get control times 1 and 2.
constexpr float kHermiteWeight = 1.0f / 3.0f;
constexpr int kSolveSteps = 40;  // halvings of the Bezier parameter: far below float precision

float OutWeight(const Keyframe& key) {
    const bool weighted = key.weightedMode == WeightedMode::Out || key.weightedMode == WeightedMode::Both;
    // Clamped because the field itself has no bounds and the search in EvaluateSegment needs the
    // range.
    return weighted ? Clamp01(key.outWeight) : kHermiteWeight;
}

float InWeight(const Keyframe& key) {
    const bool weighted = key.weightedMode == WeightedMode::In || key.weightedMode == WeightedMode::Both;
    return weighted ? Clamp01(key.inWeight) : kHermiteWeight;
}

float Bezier(float p0, float p1, float p2, float p3, float s) {
    const float u = 1.0f - s;
    return u * u * u * p0 + 3.0f * u * u * s * p1 + 3.0f * u * s * s * p2 + s * s * s * p3;
}

float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;  // above 0: `time` lies strictly before b
    const float wa = OutWeight(a);
    const float wb = InWeight(b);
    // Keys (0, 0) and (3, 6) with both tangents 2 and default weights give the control points (1,
    // 2) and (2, 4), a straight line: time 1.5 gives 3.
    const float x1 = a.time + wa * span;
    const float x2 = b.time - wb * span;
    const float y1 = a.value + wa * span * a.outTangent;
    const float y2 = b.value - wb * span * b.inTangent;
    // With weights in [0, 1] the segment's time coordinate never falls, so halving finds the
    // parameter whose time is `time`.
    float low = 0.0f;
    float high = 1.0f;
    for (int step = 0; step < kSolveSteps; ++step) {
        const float middle = (low + high) * 0.5f;
        if (Bezier(a.time, x1, x2, b.time, middle) < time) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return Bezier(a.value, y1, y2, b.value, (low + high) * 0.5f);
}

}  // namespace

void AnimationCurve::AddKey(const Keyframe& key) {
    // A binary search, so whoever fills keys directly must keep them in time order too.
    const auto place = std::upper_bound(keys.begin(), keys.end(), key.time,
                                        [](float time, const Keyframe& other) { return time < other.time; });
    keys.insert(place, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0.0f;
    }
    const auto [previous, next] = detail::KeysAround(keys, time);
    // The same key on both sides leaves no segment to evaluate, so its value holds.
    if (previous == next) {
        return previous->value;
    }
    return EvaluateSegment(*previous, *next, time);
}

void Keyframe::Describe(TypeBuilder<Keyframe>& type) {
    type.Field("time", &Keyframe::time)
        .Field("value", &Keyframe::value)
        .Field("inTangent", &Keyframe::inTangent)
        .Field("outTangent", &Keyframe::outTangent)
        .Field("inWeight", &Keyframe::inWeight)
        .Field("outWeight", &Keyframe::outWeight)
        .Field("weightedMode", &Keyframe::weightedMode);
}

void AnimationCurve::Describe(TypeBuilder<AnimationCurve>& type) {
    type.Field("keys", &AnimationCurve::keys);
}

}  // namespace engine
