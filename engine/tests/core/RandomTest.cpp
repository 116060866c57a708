#include <gtest/gtest.h>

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
    EXPECT_EQ(Random::Range(5, 2), 5);
}

}  // namespace
}  // namespace engine::testing
