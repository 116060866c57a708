/*
 * Checks two ways of trailing another object. One follower replays the positions a recorder has
 * stored, taking the oldest each frame while the leader is too far off; the other holds an offset
 * from its target, at once or by a fraction of the gap. Both tests advance one physics frame at a
 * time, because the expected positions count frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "enemies/scene/Followers.h"
#include "enemies/tests/EnemyScene.h"

namespace enemies::testing {
namespace {

using FollowersTest = EnemySceneTest;

TEST_F(FollowersTest, AFollowerStaysPutWithinItsDistanceThenWalksTheTrailAPositionAFrame) {
    SceneObject& leader = SceneObject::Create("Leader");
    auto& recorder = leader.AddComponent<MoveRecorder>();
    SceneObject& trailing = SceneObject::Create("Trailing");
    auto& follower = trailing.AddComponent<MoveRecorderFollower>();
    follower.TargetRecorder = recorder;
    follower.ActualDistance = 2.5f;
    const auto step = [this, &leader](float x) {
        leader.SetPosition({x, 0.0f, 0.0f});
        RunFor(kPhysicsFrame);
    };

    step(1.0f);
    step(2.0f);
    // The distance is kept squared: 2.5 * 2.5 = 6.25. At x = 2 the squared gap is 4, so the
    // follower waits while the trail fills up.
    EXPECT_FLOAT_EQ(follower.MinDistance, 6.25f);
    EXPECT_EQ(trailing.Position(), Vec3{0.0f}) << "within its distance";
    EXPECT_EQ(recorder.movementPositions, (std::vector<Vec3>{{1, 0, 0}, {2, 0, 0}}));
    EXPECT_TRUE(recorder.Moving);
    step(2.0f);
    EXPECT_FALSE(recorder.Moving);
    EXPECT_EQ(recorder.movementPositions.size(), 2u) << "a still leader adds nothing";

    // The squared gap is now 25, above 6.25, so the oldest entry, x = 1, is taken off the trail as
    // 5 is added.
    step(5.0f);
    EXPECT_EQ(trailing.Position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(recorder.movementPositions, (std::vector<Vec3>{{2, 0, 0}, {5, 0, 0}}));
    // The gaps of 4 and then 3 still exceed 2.5, which uses up 2 and 5; the last frame finds the
    // trail empty.
    for (const float x : {2.0f, 5.0f, 5.0f}) {
        step(5.0f);
        EXPECT_EQ(trailing.Position(), (Vec3{x, 0, 0})) << "one recorded position a frame, none left after";
    }
    EXPECT_TRUE(recorder.movementPositions.empty());
}

TEST_F(FollowersTest, AFollowerKeepsItsOffsetAtOnceOrByAClampedFractionALateFrame) {
    struct Case {
        Vec3 offSet;
        bool smooth;
        float smoothSpeed;
        Vec3 afterOneFrame;
    };
    const Vec3 ownLocal{0.0f, 3.0f, 0.0f};
    // With a fraction of 0.25 the object goes from (0, 3) a quarter of the way to (10, 1), which
    // is (2.5, 2.5). A fraction of 4 counts as 1, so it lands on the goal without overshooting.
    const std::vector<Case> cases{
        {{0, 1, 0}, false, 0.0f, {10, 1, 0}},
        {{0, 0, 0}, false, 0.0f, {10, 3, 0}},  // no offset set: its own local position
        {{0, 1, 0}, true, 0.25f, {2.5f, 2.5f, 0}},
        {{0, 1, 0}, true, 4.0f, {10, 1, 0}},
    };
    for (const Case& c : cases) {
        SceneObject& target = SceneObject::Create("Car");
        target.SetPosition({10.0f, 0.0f, 0.0f});
        SceneObject& hovering = SceneObject::Create("Roulette");
        hovering.SetPosition(ownLocal);
        auto& follower = hovering.AddComponent<FollowerScript>();
        follower.offSet = c.offSet;
        follower.smooth = c.smooth;
        follower.smoothSpeed = c.smoothSpeed;
        follower.WakeStep();
        follower.toFollow = target;
        RunFor(kPhysicsFrame);
        const Vec3 at = hovering.Position();
        EXPECT_NEAR(engine::Distance(at, c.afterOneFrame), 0.0f, 1e-4f)
            << c.smooth << " " << c.smoothSpeed << " at " << at.x << "," << at.y;
        follower.toFollow = nullptr;
        RunFor(kPhysicsFrame);
        EXPECT_EQ(hovering.Position(), at) << "cleared, it stays";
    }
}

}  // namespace
}  // namespace enemies::testing
