/*
 * Checks the functions that shape a value over time: the named easings, curves made of keys, and
 * colour gradients. Each is evaluated directly at chosen times, with no engine or shared state.
 * The tests look at the ends, at inputs outside the range, at points between that can be worked
 * out by hand, and at curves and gradients without keys.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/anim/Gradient.h"

namespace engine {
namespace {

// Kept by hand: an ease missing from this list is not covered by the test of the ends, so a new
// one has to be added here.
constexpr Ease kEveryEase[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (const Ease ease : kEveryEase) {
        // Labels a failure with the number of the enum value.
        const int which = static_cast<int>(ease);
        EXPECT_FLOAT_EQ(Evaluate(ease, 0.0f), 0.0f) << which;
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.0f), 1.0f) << which;
        EXPECT_FLOAT_EQ(Evaluate(ease, -0.5f), 0.0f) << which << " clamps below 0";
        EXPECT_FLOAT_EQ(Evaluate(ease, 1.5f), 1.0f) << which << " clamps above 1";
    }
}

TEST(EasingTest, CurvesHaveTheirShapesInBetween) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Each value follows from the formula: OutQuad is 1 - 0.5^2 = 0.75, InOutCubic is 4 * 0.25^3 =
    // 0.0625, OutExpo is 1 - 2^-5 = 0.96875, and InCirc is 1 - sqrt(1 - 0.6^2) = 0.2.
    const Case cases[] = {
        {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutSine, 0.5f, 0.5f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutCubic, 0.5f, 0.875f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::InCirc, 0.6f, 0.2f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    }
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // The ends are exact, but values in between may leave the range 0 to 1, which users of these
    // eases must allow for.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "back overshoots";
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

// Builds a curve from keys whose tangents are flat and whose weights both apply.
AnimationCurve WeightedCurve(std::initializer_list<Keyframe> keys) {
    AnimationCurve curve;
    // Taken by value, because the elements of an initializer list are const and the mode has to be
    // set.
    for (Keyframe key : keys) {
        key.weightedMode = WeightedMode::Both;
        curve.AddKey(key);
    }
    return curve;
}

TEST(AnimationCurveTest, WeightedKeysMakeTheMenuEasings) {
    // (time, value, in-tangent, out-tangent, in-weight, out-weight)
    const AnimationCurve accelerate = WeightedCurve({{0, 0, 0, 0, 0, 0}, {1, 1, 0, 0, 0.8f, 0}});
    const AnimationCurve easeIn = WeightedCurve({{0, 0, 0, 0, 0, 0.4f}, {1, 1, 0, 0, 0.8f, 0}});
    const AnimationCurve easeOut = WeightedCurve({{0, 1, 0, 0, 0, 0.4f}, {1, 0, 0, 0, 0.8f, 0}});
    // Rises to 1 at 0.8 and falls back to 0, so the middle key is used as the end of one segment
    // and the start of the next.
    const AnimationCurve success =
        WeightedCurve({{0, 0, 0, 0, 0, 0.2f}, {0.8f, 1, 0, 0, 0.4f, 0.4f}, {1, 0, 0, 0, 0.2f, 0}});

    EXPECT_FLOAT_EQ(accelerate.Evaluate(0.0f), 0.0f);
    // A weight sets how far in time a control point lies from its key. Here they lie at times 0
    // and 1 - 0.8 = 0.2, so the middle of the curve is at time (0 + 0 + 3 * 0.2 + 1) / 8 = 0.2,
    // with the value (3 + 1) / 8 = 0.5.
    EXPECT_NEAR(accelerate.Evaluate(0.2f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(accelerate.Evaluate(1.0f), 1.0f);
    // The first control point moves to 0.4, which puts the middle at (3 * 0.4 + 3 * 0.2 + 1) / 8 =
    // 0.35.
    EXPECT_NEAR(easeIn.Evaluate(0.35f), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(easeOut.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(easeOut.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(success.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(success.Evaluate(0.8f), 1.0f);
    EXPECT_FLOAT_EQ(success.Evaluate(1.0f), 0.0f);
    EXPECT_GT(success.Evaluate(0.9f), 0.0f);
    EXPECT_LT(success.Evaluate(0.9f), 1.0f);
}

TEST(AnimationCurveTest, UnweightedKeysFollowTheirTangentsAndHoldTheEnds) {
    AnimationCurve ramp;
    ramp.AddKey({1.0f, 1.0f, 1.0f, 1.0f});
    // AddKey must keep the keys sorted by time, or the checks below would read the segment
    // backwards.
    ramp.AddKey({0.0f, 0.0f, 1.0f, 1.0f});  // added out of order
    EXPECT_NEAR(ramp.Evaluate(0.3f), 0.3f, 1e-5f) << "slopes of 1 at both ends make a straight line";
    EXPECT_FLOAT_EQ(ramp.Evaluate(-2.0f), 0.0f);
    EXPECT_FLOAT_EQ(ramp.Evaluate(5.0f), 1.0f);

    AnimationCurve smooth;
    smooth.AddKey({0.0f, 0.0f});
    smooth.AddKey({1.0f, 1.0f});
    // With both slopes 0 the curve is 3t^2 - 2t^3, and at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-5f) << "flat tangents make the smooth step";
    // A curve without keys gives 0 and does not fail.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
}

TEST(GradientTest, BlendsBetweenKeysAndHoldsOutside) {
    const Gradient gradient{{{0.25f, Color{1, 0, 0, 1}}, {0.75f, Color{0, 0, 1, 0}}}};
    EXPECT_EQ(gradient.Evaluate(0.0f), (Color{1, 0, 0, 1}));
    // Halfway between the keys, (0.5 - 0.25) / 0.5 = 0.5, and alpha blends along with the colour.
    EXPECT_EQ(gradient.Evaluate(0.5f), (Color{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_EQ(gradient.Evaluate(1.0f), (Color{0, 0, 1, 0}));
    // Without keys the result is white, which leaves a colour multiplied by it unchanged.
    EXPECT_EQ(Gradient{}.Evaluate(0.5f), colors::White);
}

}  // namespace
}  // namespace engine
