/*
 * Pins down the conventions of the math library with worked values: the order and sign of
 * rotations, clamping, rounding, box transforms and colour conversion. Angles are in degrees,
 * forward is +z, up is +y, and a positive turn about up takes forward to +x. Many cases are
 * degenerate inputs, such as zero vectors, opposite directions or equal ends, where a plain
 * formula would divide by zero. Rotations are mostly judged by where they take a direction or by
 * the angle between them, since one rotation can be written in several ways.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Angles in degrees and where they take the forward and up axes. Two directions are enough to fix
// a rotation, as the third axis follows from them.
struct EulerCase {
    Vec3 degrees;
    Vec3 forward;
    Vec3 up;
};

class EulerOrder : public ::testing::TestWithParam<EulerCase> {};

// The case {0, 90, 90} shows the order: Z takes up to (-1, 0, 0), then Y takes that to (0, 0, 1).
// With Y first, up would end at (-1, 0, 0) instead.
TEST_P(EulerOrder, AppliesZThenXThenYAndRoundTrips) {
    const Quat rotation = Euler(GetParam().degrees);
    ExpectNear(rotation * axis::Forward, GetParam().forward);
    ExpectNear(rotation * axis::Up, GetParam().up);
    // Compares the rotations and not the angles. At 90 degrees about X, turns about Y and Z act on
    // the same axis, so other angles may come back for the same rotation.
    const Quat again = Euler(EulerAngles(rotation));
    EXPECT_LT(Angle(rotation, again), 0.05f);
}

// In the last row Z leaves forward alone, X by 30 tips it to (0, -0.5, 0.866), and Y by 45 spreads
// the 0.866 over x and z as 0.61237 each.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerOrder,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
                      EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}},
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
                      EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
                      EulerCase{{30, 45, 60}, {0.61237f, -0.5f, 0.61237f}, {-0.43559f, 0.43301f, 0.78915f}}));

TEST(MathTest, EulerAnglesAreWrappedToPositiveDegrees) {
    ExpectNear(EulerAngles(Euler(0, -90, 0)), {0, 270, 0});
    ExpectNear(EulerAngles(Euler(10, 20, 30)), {10, 20, 30});
}

TEST(MathTest, LookAndFromToRotations) {
    ExpectNear(LookRotation({1, 0, 0}) * axis::Forward, {1, 0, 0});
    // A zero direction has no heading to look along; the result leaves forward where it was.
    ExpectNear(LookRotation({0, 0, 0}) * axis::Forward, {0, 0, 1});
    ExpectNear(LookRotation({0, 1, 0}) * axis::Forward, {0, 1, 0});  // up parallel to forward
    // Opposite directions have a zero cross product, so the axis of the half turn has to be chosen
    // some other way. Only the place where the vector lands is checked, not the axis.
    ExpectNear(FromToRotation({0, 0, 1}, {0, 0, -1}) * Vec3{0, 0, 1}, {0, 0, -1});
    ExpectNear(FromToRotation({1, 0, 0}, {0, 1, 0}) * Vec3{1, 0, 0}, {0, 1, 0});
    const Quat turned = RotateTowards(IdentityRotation(), Euler(0, 90, 0), 30.0f);
    EXPECT_NEAR(Angle(IdentityRotation(), turned), 30.0f, 1e-3f);
    // The step of 90 is larger than the 10 degrees left, so the turn stops at its target instead
    // of passing it.
    EXPECT_NEAR(Angle(Euler(0, 10, 0), RotateTowards(Euler(0, 10, 0), Euler(0, 20, 0), 90.0f)), 10.0f, 1e-3f);
}

TEST(MathTest, VectorHelpers) {
    // Compared exactly: a zero vector must come back as zero, not as the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Normalize(Vec3{0.0f}), Vec3{0.0f});
    ExpectNear(Normalize(Vec3{3, 0, 4}), {0.6f, 0, 0.8f});
    EXPECT_FLOAT_EQ(Angle(Vec3{1, 0, 0}, Vec3{0, 0, 1}), 90.0f);
    // The sign follows the axis given last: from forward to right about up is positive, as in
    // Euler, and swapping the two directions flips it.
    EXPECT_FLOAT_EQ(SignedAngle(axis::Forward, axis::Right, axis::Up), 90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(axis::Right, axis::Forward, axis::Up), -90.0f);
    EXPECT_FLOAT_EQ(Angle(Vec3{0.0f}, Vec3{1, 0, 0}), 0.0f);
    ExpectNear(ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3});
    ExpectNear(MoveTowards(Vec3{0.0f}, {10, 0, 0}, 3.0f), {3, 0, 0});
    ExpectNear(MoveTowards(Vec3{0.0f}, {1, 0, 0}, 3.0f), {1, 0, 0});
    ExpectNear(ClampMagnitude({0, 10, 0}, 2.0f), {0, 2, 0});
}

TEST(MathTest, InterpolationClamps) {
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    ExpectNear(Lerp(Vec3{0.0f}, Vec3{2, 2, 2}, 2.0f), {2, 2, 2});
    EXPECT_LT(Angle(Slerp(IdentityRotation(), Euler(0, 90, 0), 3.0f), Euler(0, 90, 0)), 1e-3f);
    // The direction and the length are blended separately: halfway between lengths 1 and 2 is 1.5,
    // pointing 45 degrees between the two. A straight blend would give (1, 0, 0.5), which is
    // shorter.
    ExpectNear(Slerp(Vec3{0, 0, 1}, Vec3{2, 0, 0}, 0.5f), Vec3{0.7071068f, 0, 0.7071068f} * 1.5f);
    ExpectNear(Slerp(Vec3{0, 0, 1}, Vec3{1, 0, 0}, 2.0f), {1, 0, 0});
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // Equal ends leave a range of zero to divide by; the answer is 0.
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 10.0f, 15.0f), 0.0f);
    // The short way across the wrap: 10 - 350 is -340, and a full turn more is 20.
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -5.0f, 2.0f), -2.0f);
}

TEST(MathTest, RoundsHalfToEven) {
    // Ties go to the even neighbour, so 0.5 and 2.5 round down while 1.5 and 3.5 round up. For
    // -0.5 a result of negative zero passes too, as it compares equal to 0.
    const std::pair<float, float> cases[] = {{0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f}, {3.5f, 4.0f},
                                             {-0.5f, 0.0f}, {-1.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}};
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(Round(value), expected) << value;
        EXPECT_EQ(RoundToInt(value), static_cast<int>(expected)) << value;
    }
    // Zero counts as positive here; there is no third result.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(CeilToInt(1.01f), 2);
    EXPECT_EQ(FloorToInt(-0.5f), -1);
}

TEST(BoundsTest, TransformedBoxEnclosesTheTurnedScaledAndMovedCorners) {
    const Bounds wheel{{0.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.1f}};
    // The rightmost matrix acts first: scale, turn, then move. The box of size (1, 1, 0.2) grows
    // to (2, 2, 0.4), the quarter turn swaps x and z to (0.4, 2, 2), and the centre goes from y =
    // 0.5 to 1 and then to x = 10.
    const Mat4 transform = glm::translate(Mat4{1.0f}, Vec3{10.0f, 0.0f, 0.0f}) *
                           glm::mat4_cast(Euler(0.0f, 90.0f, 0.0f)) * glm::scale(Mat4{1.0f}, Vec3{2.0f});
    const Bounds world = TransformBounds(transform, wheel);
    ExpectNear(world.center, {10.0f, 1.0f, 0.0f});
    ExpectNear(world.Size(), {0.4f, 2.0f, 2.0f});
    EXPECT_TRUE(world.Contains({10.1f, 1.9f, -0.9f}));
    EXPECT_FALSE(world.Contains({10.3f, 1.0f, 0.0f}));
}

TEST(ColorTest, HSVOfPrimariesGreysAndMixesRoundTrips) {
    struct Case {
        Color rgb;
        HSV hsv;
    };
    // Hue is a fraction of a full turn, so green is 1/3. For (0.2, 0.4, 0.8) the spread is 0.6:
    // saturation is 0.6 / 0.8 = 0.75, and hue is (4 - 0.2 / 0.6) / 6 = 0.6111. Greys have no
    // spread and black has no value to divide by; both give 0.
    const Case cases[] = {
        {{1, 0, 0}, {0.0f, 1.0f, 1.0f}},
        {{0, 1, 0}, {1.0f / 3.0f, 1.0f, 1.0f}},
        {{0, 0, 1}, {2.0f / 3.0f, 1.0f, 1.0f}},
        {{1, 0, 1}, {5.0f / 6.0f, 1.0f, 1.0f}},
        {{1, 1, 1}, {0.0f, 0.0f, 1.0f}},
        {{0.25f, 0.25f, 0.25f}, {0.0f, 0.0f, 0.25f}},
        {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {{0.5f, 0.25f, 0.0f}, {1.0f / 12.0f, 1.0f, 0.5f}},
        {{0.2f, 0.4f, 0.8f}, {0.6111f, 0.75f, 0.8f}},
    };
    for (const Case& c : cases) {
        const HSV hsv = RGBToHSV(c.rgb);
        EXPECT_NEAR(hsv.h, c.hsv.h, 1e-3f) << c.rgb.r << " " << c.rgb.g << " " << c.rgb.b;
        EXPECT_NEAR(hsv.s, c.hsv.s, 1e-3f);
        EXPECT_NEAR(hsv.v, c.hsv.v, 1e-3f);
        // Goes back from the computed HSV, not from the table's, whose rounded hue of 0.6111 would
        // be too coarse for the tighter tolerance below.
        const Color back = HSVToRGB(hsv);
        EXPECT_NEAR(back.r, c.rgb.r, 1e-4f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-4f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-4f);
        EXPECT_EQ(back.a, 1.0f);
    }
    // A full turn of hue is the same colour.
    EXPECT_EQ(HSVToRGB({1.0f, 1.0f, 1.0f}), HSVToRGB({0.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace engine
