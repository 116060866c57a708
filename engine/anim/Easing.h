#pragma once
// The standard easings: each maps the elapsed fraction of a tween (0 to 1) to the eased fraction,
// 0 at the start and 1 at the end. Back and elastic overshoot on the way.

namespace engine {

// After Linear: in, out and in-out of each family, the families in this order (Easing.cpp counts on it).
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when it is given none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at `t`, clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

}  // namespace engine
