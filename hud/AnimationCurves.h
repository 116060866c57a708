#pragma once
// The easing curves the screens give their tweens in place of the named easings: one shared curve per
// name, built on its first read and kept for the process. Callers share the one object and must not
// change it. Main thread only.

#include <memory>

#include "engine/anim/AnimationCurve.h"

class AnimationCurves {
public:
    static const engine::AnimationCurve& STANDARD_EASE_IN();
    static const engine::AnimationCurve& STANDARD_EASE_OUT();
    // Steep from the start, half way at a fifth of the time, levelling off into 1.
    static const engine::AnimationCurve& ACCELERATE_EASE();
    static const engine::AnimationCurve& DECCELERATE_EASE();
    // Up to 1 at 0.8 and back to 0 at the end.
    static const engine::AnimationCurve& SUCCESS_CURVE();

private:
    static void SetStandardEaseIn();
    static void SetStandardEaseOut();
    static void SetAccelerateEaset();
    static void SetDeccelerateEase();
    static void SetSuccessCurve();

    static inline std::unique_ptr<engine::AnimationCurve> _STANDARD_EASE_IN;
    static inline std::unique_ptr<engine::AnimationCurve> _STANDARD_EASE_OUT;
    static inline std::unique_ptr<engine::AnimationCurve> _ACCELERATE_EASE;
    static inline std::unique_ptr<engine::AnimationCurve> _DECCELERATE_EASE;
    static inline std::unique_ptr<engine::AnimationCurve> _SUCCESS_CURVE;
};
