/*
 * Covers three small components that turn objects or cameras: a steady spin, an instant turn
 * towards a target, and the handing of a target to a virtual camera. Each test builds bare
 * objects, runs the scene briefly and reads the resulting rotation or camera references.
 */
#include <gtest/gtest.h>

#include "enemies/scene/RotateSeeker.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/camera/VirtualCamera.h"

namespace enemies::testing {
namespace {

TEST_F(EnemySceneTest, ASeekerSpinsTwentyDegreesASecondByDefault) {
    SceneObject& seeker = SceneObject::Create("Seeker");
    seeker.SetRotation(engine::Euler(0.0f, 10.0f, 0.0f));
    seeker.AddComponent<RotateSeeker>();
    RunFor(1.0);
    // The start of 10 degrees plus 20 degrees a second for one second gives 30.
    EXPECT_NEAR(seeker.WorldEulerAngles().y, 30.0f, 0.5f);
}

TEST_F(EnemySceneTest, AnObjectTurnsAtOnceToItsTargetAcrossTheGround) {
    SceneObject& turret = SceneObject::Create("Turret");
    SceneObject& target = SceneObject::Create("Target");
    target.SetPosition({-5.0f, 8.0f, 5.0f});
    turret.AddComponent<RotateTowards>().target = target;
    RunFor(kPhysicsFrame);
    // The target is 8 up, yet the expected heading has no y part: (-5, 8, 5) flattens to (-1, 0,
    // 1).
    EXPECT_NEAR(engine::Angle(turret.Forward(), engine::Normalize(Vec3{-1.0f, 0.0f, 1.0f})), 0.0f, 1e-3f);
}

TEST_F(EnemySceneTest, AVirtualCameraIsPointedAtItsTargetAtItsFirstFrame) {
    SceneObject& target = SceneObject::Create("Boss");
    SceneObject& rig = SceneObject::Create("BossCamera");
    engine::VirtualCamera& camera = rig.AddComponent<engine::VirtualCamera>();
    rig.AddComponent<VCamTargetAssigner>().target = target;
    // The second rig has an assigner without a target, and its camera must be left following
    // nothing.
    SceneObject& idle = SceneObject::Create("IdleCamera");
    engine::VirtualCamera& idleCamera = idle.AddComponent<engine::VirtualCamera>();
    idle.AddComponent<VCamTargetAssigner>();
    RunFor(kPhysicsFrame);
    EXPECT_EQ(camera.follow.Get(), &target);
    EXPECT_EQ(camera.lookAt.Get(), &target);
    EXPECT_EQ(idleCamera.follow.Get(), nullptr);
}

}  // namespace
}  // namespace enemies::testing
