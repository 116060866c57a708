/*
 * Builds five shared easing curves on demand and hands out references to them. Each public getter
 * pairs its own slot with the setter that fills that slot; Cached runs the setter only while the
 * slot is empty, and Build turns a short key list into the stored curve. Nothing here locks, so a
 * first read must not race another.
 */
#include "hud/AnimationCurves.h"

#include <initializer_list>

namespace {

// A weight is the share of the segment's length that the key's handle reaches, inWeight toward the
// key before and outWeight toward the key after.
struct Key {
    float time, value, inWeight, outWeight;
};

// A new curve with flat keys whose two weights both apply, stored in its slot before its keys are
// added.
void Build(std::unique_ptr<engine::AnimationCurve>& slot, std::initializer_list<Key> keys) {
    slot = std::make_unique<engine::AnimationCurve>();
    for (const Key& key : keys) {
        engine::Keyframe frame;
        frame.time = key.time;
        frame.value = key.value;
        frame.inWeight = key.inWeight;
        frame.outWeight = key.outWeight;
        frame.weightedMode = engine::WeightedMode::Both;
        slot->AddKey(frame);
    }
}

// The builder must fill this same slot, since the slot is dereferenced right after it runs.
const engine::AnimationCurve& Cached(std::unique_ptr<engine::AnimationCurve>& slot, void (*builder)()) {
    if (slot == nullptr) {
        builder();
    }
    return *slot;
}

}  // namespace

const engine::AnimationCurve& AnimationCurves::STANDARD_EASE_IN() {
    return Cached(_STANDARD_EASE_IN, &SetStandardEaseIn);
}

const engine::AnimationCurve& AnimationCurves::STANDARD_EASE_OUT() {
    return Cached(_STANDARD_EASE_OUT, &SetStandardEaseOut);
}

const engine::AnimationCurve& AnimationCurves::ACCELERATE_EASE() {
    return Cached(_ACCELERATE_EASE, &SetAccelerateEaset);
}

const engine::AnimationCurve& AnimationCurves::DECCELERATE_EASE() {
    return Cached(_DECCELERATE_EASE, &SetDeccelerateEase);
}

const engine::AnimationCurve& AnimationCurves::SUCCESS_CURVE() {
    return Cached(_SUCCESS_CURVE, &SetSuccessCurve);
}

void AnimationCurves::SetStandardEaseIn() {
    Build(_STANDARD_EASE_IN, {{0, 0, 0, 0.4f}, {1, 1, 0.8f, 0}});
}

void AnimationCurves::SetStandardEaseOut() {
    Build(_STANDARD_EASE_OUT, {{0, 1, 0, 0.4f}, {1, 0, 0.8f, 0}});
}

void AnimationCurves::SetAccelerateEaset() {
    // Handles at times 0 and 1 - 0.8 = 0.2 give control times 0, 0, 0.2, 1 and values 0, 0, 1, 1;
    // the curve's midpoint is then at time 0.2, value 0.5.
    Build(_ACCELERATE_EASE, {{0, 0, 0, 0}, {1, 1, 0.8f, 0}});
}

void AnimationCurves::SetDeccelerateEase() {
    Build(_DECCELERATE_EASE, {{0, 1, 0, 0.4f}, {1, 0, 0, 0}});
}

void AnimationCurves::SetSuccessCurve() {
    Build(_SUCCESS_CURVE, {{0, 0, 0, 0.2f}, {0.8f, 1, 0.4f, 0.4f}, {1, 0, 0.2f, 0}});
}
