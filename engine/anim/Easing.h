#pragma once
// The standard easings: each maps the elapsed fraction of a tween (0 to 1) to the eased fraction,
// 0 at the start and 1 at the end. Back and elastic overshoot on the way.

#include "engine/core/EnumNames.h"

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
constexpr auto NamesOf(Ease) {
    return EnumNames<Ease>({{Ease::Linear, "Linear"},          {Ease::InSine, "InSine"},
                            {Ease::OutSine, "OutSine"},        {Ease::InOutSine, "InOutSine"},
                            {Ease::InQuad, "InQuad"},          {Ease::OutQuad, "OutQuad"},
                            {Ease::InOutQuad, "InOutQuad"},    {Ease::InCubic, "InCubic"},
                            {Ease::OutCubic, "OutCubic"},      {Ease::InOutCubic, "InOutCubic"},
                            {Ease::InQuart, "InQuart"},        {Ease::OutQuart, "OutQuart"},
                            {Ease::InOutQuart, "InOutQuart"},  {Ease::InQuint, "InQuint"},
                            {Ease::OutQuint, "OutQuint"},      {Ease::InOutQuint, "InOutQuint"},
                            {Ease::InExpo, "InExpo"},          {Ease::OutExpo, "OutExpo"},
                            {Ease::InOutExpo, "InOutExpo"},    {Ease::InCirc, "InCirc"},
                            {Ease::OutCirc, "OutCirc"},        {Ease::InOutCirc, "InOutCirc"},
                            {Ease::InBack, "InBack"},          {Ease::OutBack, "OutBack"},
                            {Ease::InOutBack, "InOutBack"},    {Ease::InElastic, "InElastic"},
                            {Ease::OutElastic, "OutElastic"},  {Ease::InOutElastic, "InOutElastic"},
                            {Ease::InBounce, "InBounce"},      {Ease::OutBounce, "OutBounce"},
                            {Ease::InOutBounce, "InOutBounce"}});
}

// What a tween uses when it is given none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased fraction at `t`, clamped to [0, 1] first.
float Evaluate(Ease ease, float t);

}  // namespace engine
