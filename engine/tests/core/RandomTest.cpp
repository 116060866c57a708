/*
 * Tests the shared random source and separately owned generators by reseeding and replaying, and
 * by drawing thousands of values and checking their bounds. The shared source is static state, so
 * the tests seed it before their first draw and do not depend on what ran earlier.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

namespace engine::testing {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Random::Seed(42);
    std::vector<float> first;
    for (int i = 0; i < 16; ++i) {
        first.push_back(Random::Range(-5.0f, 5.0f));
    }
    Random::Seed(42);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), first[static_cast<std::size_t>(i)]);
    }
}

TEST(RandomTest, RangesAndShapesStayInBounds) {
    Random::Seed(7);
    bool sawMin = false;
    for (int i = 0; i < 5000; ++i) {
        // The integer range leaves out its upper end, so a roll is 3, 4 or 5; the float range
        // below may return its upper bound.
        const int roll = Random::Range(3, 6);
        ASSERT_GE(roll, 3);
        ASSERT_LT(roll, 6);
        sawMin = sawMin || roll == 3;
        const float value = Random::Range(1.0f, 2.0f);
        ASSERT_GE(value, 1.0f);
        ASSERT_LE(value, 2.0f);
        ASSERT_LE(SqrMagnitude(Random::InsideUnitSphere()), 1.0f);
        const Vec2 disc = Random::InsideUnitCircle();
        ASSERT_LE(glm::dot(disc, disc), 1.0f);
        ASSERT_NEAR(Magnitude(Random::OnUnitSphere()), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(Random::Range(4, 4), 4);
    // A reversed range gives back its first argument, as the empty one above does.
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, AGeneratorOfItsOwnReplaysItsSeedWithoutTouchingTheSharedSource) {
    Random::Seed(3);
    const float shared = Random::Value();
    Random::Seed(3);
    RandomGenerator first(99);
    std::vector<int> rolls;
    for (int i = 0; i < 200; ++i) {
        rolls.push_back(first.Next(0, 100));
        ASSERT_GE(rolls.back(), 0);
        ASSERT_LT(rolls.back(), 100);
    }
    // Reseeding with 3 rewound the source, so this draw matches only if the 200 draws from first
    // left it alone.
    EXPECT_EQ(Random::Value(), shared) << "the shared source did not move";
    RandomGenerator second(99);
    for (const int roll : rolls) {
        EXPECT_EQ(second.Next(0, 100), roll);
    }
    EXPECT_EQ(second.Next(-30, -30), -30);
}

}  // namespace
}  // namespace engine::testing
