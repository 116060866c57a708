/*
 * Checks a LimbChain that bends two bones at a middle joint to bring its tip to a target. The
 * fixture builds hip, knee and foot as a parent chain, wires them to the limb and measures both
 * bones before any frame has run. Each test then moves the target or changes the limb and ticks
 * the engine, which is when the joints move. The results are read back from the joints' world
 * positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ai/LimbChain.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// An upper bone of 2 and a lower bone of 1 hanging from (0, 3, 0), the knee bent forward.
class LimbChainTest : public ::testing::Test {
protected:
    LimbChainTest() {
        SceneObject& hip = SceneObject::Create("Hip");
        // Positions are in world space, and each parent is placed before its child is created. The
        // knee is sqrt(1.6 * 1.6 + 1.2 * 1.2) = 2 from the hip, and the foot sqrt(0.6 * 0.6 + 0.8
        // * 0.8) = 1 from the knee.
        hip.SetPosition({0.0f, 3.0f, 0.0f});
        knee_ = &SceneObject::Create("Knee", &hip);
        knee_->SetPosition({0.0f, 1.4f, 1.2f});
        foot_ = &SceneObject::Create("Foot", knee_);
        foot_->SetPosition({0.0f, 0.8f, 0.4f});
        target_ = &SceneObject::Create("Target");
        limb_ = &hip.AddComponent<LimbChain>();
        limb_->middle = *knee_;
        limb_->tip = *foot_;
        limb_->target = *target_;
        // Taken from the starting pose, as the lengths that later frames have to keep.
        upper_ = Distance(hip.Position(), knee_->Position());
        lower_ = Distance(knee_->Position(), foot_->Position());
    }

    Vec3 Hip() const { return limb_->Owner().Position(); }

    Engine engine_;
    SceneObject* knee_ = nullptr;
    SceneObject* foot_ = nullptr;
    SceneObject* target_ = nullptr;
    LimbChain* limb_ = nullptr;
    float upper_ = 0.0f;
    float lower_ = 0.0f;
};

struct ReachCase {
    std::string name;
    Vec3 target;
    Vec3 expectedTip;
};

class Reaching : public LimbChainTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Reaching, TheTipLiesOnTheTargetOrAsNearAsTheLimbReachesAndTheBonesKeepTheirLengths) {
    target_->SetPosition(GetParam().target);
    engine_.Tick();

    ExpectNear(foot_->Position(), GetParam().expectedTip, 1e-3f, "tip");
    EXPECT_NEAR(Distance(Hip(), knee_->Position()), upper_, 1e-4f);
    EXPECT_NEAR(Distance(knee_->Position(), foot_->Position()), lower_, 1e-4f);
}

// The tip can be between 2 - 1 = 1 and 2 + 1 = 3 units from the hip. The first target is about
// 1.87 away and is met. The second is 10 away, so the tip stops 3 along z; the third is 0.5 below,
// so the tip ends 1 below the hip.
INSTANTIATE_TEST_SUITE_P(
    Targets, Reaching,
    ::testing::Values(ReachCase{"within reach", {1.0f, 1.5f, 0.5f}, {1.0f, 1.5f, 0.5f}},
                      ReachCase{"beyond reach stretches toward it", {0.0f, 3.0f, 10.0f}, {0.0f, 3.0f, 3.0f}},
                      ReachCase{"too close folds toward it", {0.0f, 2.5f, 0.0f}, {0.0f, 2.0f, 0.0f}}),
    engine::testing::CaseName{});

TEST_F(LimbChainTest, TheKneeBendsTowardThePoleAndOtherwiseTheWayItBentBefore) {
    // With the target 2 below the hip, the knee sits about 0.97 to one side of the line between
    // them, well clear of the 0.5 limits.
    target_->SetPosition({0.0f, 1.0f, 0.0f});
    engine_.Tick();
    EXPECT_GT(knee_->Position().z, 0.5f) << "it bent forward, as it hung";

    SceneObject& pole = SceneObject::Create("Pole");
    // Behind the limb, while the knee is still bent forward from the last frame, so the change of
    // side can come from nothing but the pole.
    pole.SetPosition({0.0f, 2.0f, -5.0f});
    limb_->pole = pole;
    engine_.Tick();
    EXPECT_LT(knee_->Position().z, -0.5f) << "toward the pole";
    ExpectNear(foot_->Position(), target_->Position(), 1e-3f, "tip");
}

TEST_F(LimbChainTest, ASwitchedOffLimbOrOneWithoutATargetHoldsStill) {
    const Vec3 knee = knee_->Position();
    const Vec3 foot = foot_->Position();
    // Within reach and away from the foot, so a limb that still worked would visibly move.
    target_->SetPosition({1.0f, 1.5f, 0.5f});
    limb_->SetEnabled(false);
    engine_.Tick();
    ExpectNear(foot_->Position(), foot, 1e-6f, "switched off");

    // Switched on again first, so that the missing target is the one thing left to hold the limb
    // still.
    limb_->SetEnabled(true);
    limb_->target.Reset();
    engine_.Tick();
    ExpectNear(knee_->Position(), knee, 1e-6f, "without a target");
    ExpectNear(foot_->Position(), foot, 1e-6f, "without a target");
}

}  // namespace
}  // namespace engine::testing
