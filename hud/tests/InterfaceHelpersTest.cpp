/*
 * Checks three small interface helpers on bare scene objects: the tap counter that uncovers a
 * hidden layer, the component that turns an object to the camera, and the one that makes a rect
 * follow another. Each test sets the component's public fields and then clicks it or runs frames,
 * since facing and following happen frame by frame. Where a helper lacks what it needs, the test
 * looks for the error in a log capture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "hud/FollowUIScript.h"
#include "hud/LookAtCamera.h"
#include "hud/UnlockFPSTest.h"
#include "hud/tests/InterfaceFixture.h"

namespace hud::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

using InterfaceHelpersTest = InterfaceTest;

TEST_F(InterfaceHelpersTest, TheFifthTapShowsTheHiddenLayerAndThenEverySixth) {
    UIManager& root = StartMatch();
    auto& counter = SceneObject::Create("VersionButton").AddComponent<UnlockFPSTest>();
    std::vector<bool> shown;
    for (int tap = 1; tap <= 12; ++tap) {
        counter.Click();
        shown.push_back(root.SecretExtraStuff->ActiveSelf());
    }
    // The layer shows at tap 5, is gone at tap 6 and shows again at tap 11, not 10: the fifth tap
    // leaves the count at -1, so six more are needed to reach 5 again.
    const std::vector<bool> expected = {false, false, false, false, true, false,
                                        false, false, false, false, true, false};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(counter.CallOperation("Click")) << "a tappable control calls it by name";
}

TEST_F(InterfaceHelpersTest, TapsWithoutAHiddenLayerAreCountedAndReported) {
    StartMatch().SecretExtraStuff.Reset();
    auto& counter = SceneObject::Create("VersionButton").AddComponent<UnlockFPSTest>();
    const engine::LogCapture log;
    for (int tap = 1; tap <= 5; ++tap) {
        counter.Click();
    }
    // The count restarts on the fifth tap even when there is no layer to show.
    EXPECT_EQ(counter.ClickCount, -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the in-run interface has no hidden layer"));
}

TEST_F(InterfaceHelpersTest, FacingTheCameraCanKeepTheObjectsOwnRoll) {
    SceneObject& camera = SceneObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    camera.SetPosition({10.0f, 0.0f, 10.0f});
    StartMatch();
    SceneObject& label = SceneObject::Create("Label");
    label.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    auto& facing = label.AddComponent<LookAtCamera>();
    facing.lockZAxis = true;
    engine_->Tick();

    EXPECT_EQ(facing.target.Get(), &camera);
    ASSERT_TRUE(facing.originalZ);
    EXPECT_NEAR(*facing.originalZ, 30.0f, 1e-3f);
    // The camera is 10 away along both x and z from a label at the origin, so the yaw is atan2(10,
    // 10) = 45 degrees.
    EXPECT_NEAR(label.LocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_NEAR(label.LocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(InterfaceHelpersTest, AFollowerJumpsToItsLeaderOrClosesAShareOfTheGapEachFrame) {
    SceneObject& leader = SceneObject::Create("Leader");
    auto& leaderRect = leader.AddComponent<engine::RectTransform>();
    leaderRect.anchoredPosition = {100, 0};
    SceneObject& follower = SceneObject::Create("Follower");
    follower.AddComponent<engine::RectTransform>();
    auto& follow = follower.AddComponent<FollowUIScript>();
    follow.toFollow = leaderRect;
    engine_->Tick();
    EXPECT_EQ(follow.myTransform->anchoredPosition, Vec2(100, 0));

    follow.smooth = true;
    follow.smoothSpeed = 0.25f;
    leaderRect.anchoredPosition = {180, 0};
    engine_->Tick();
    // A quarter of the 80 gap is closed: 100 + 0.25 * 80 = 120.
    EXPECT_FLOAT_EQ(follow.myTransform->anchoredPosition.x, 120.0f);
    follow.smoothSpeed = 4.0f;  // used as 1
    engine_->Tick();
    // Unclamped, a share of 4 would overshoot to 120 + 4 * 60 = 360.
    EXPECT_FLOAT_EQ(follow.myTransform->anchoredPosition.x, 180.0f);
}

TEST_F(InterfaceHelpersTest, AFollowerWithoutARectOfItsOwnIsReported) {
    SceneObject& leader = SceneObject::Create("Leader");
    auto& leaderRect = leader.AddComponent<engine::RectTransform>();
    const engine::LogCapture log;
    SceneObject& follower = SceneObject::Create("Follower");
    follower.AddComponent<FollowUIScript>().toFollow = leaderRect;
    engine_->RunFrames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "its object has no rect transform to move"));
}

}  // namespace
}  // namespace hud::testing
