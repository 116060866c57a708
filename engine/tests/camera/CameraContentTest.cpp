/*
 * Checks that cameras described in content come out of a pack fully wired: fields set, and
 * references pointing at the instantiated objects and at shared assets. The fixture registers the
 * camera types before a test loads a pack, since loading is handed that registry. One test takes a
 * templated arena through a whole frame, the other only looks up an asset in the game's own pack.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraContent.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "testkit/PackLoading.h"

namespace engine::testing {
namespace {

class CameraContentTest : public ::testing::Test {
protected:
    CameraContentTest() { RegisterCameraContent(registry); }

    TypeRegistry registry;
    std::unique_ptr<Content> content;
};

TEST_F(CameraContentTest, ATemplatedRigFollowsItsCarAndDrivesTheMainCamera) {
    content = testkit::LoadPack("engine/tests/camera/pack", registry);
    ASSERT_NE(content, nullptr);
    // A local, so it is destroyed before the fixture's content, whose noise profile the rig refers
    // to.
    Engine engine;
    SceneObject* arena = Instantiate(*content->FindTemplate("Arena"));
    ASSERT_NE(arena, nullptr);
    SceneObject& car = *arena->FindChild("Car");
    VirtualCamera& rig = *arena->FindChild("Player Rig")->GetComponent<VirtualCamera>();
    Camera& main = *arena->FindChild("Main Camera")->GetComponent<Camera>();

    EXPECT_EQ(rig.priority, 20);
    EXPECT_EQ(rig.follow.Get(), &car);
    EXPECT_EQ(rig.lookAt.Get(), &car);
    EXPECT_FLOAT_EQ(rig.damping, 0.5f);
    EXPECT_EQ(rig.noise.profile.Get(), content->FindAsset<NoiseProfile>("Camera/Handheld"));
    EXPECT_FLOAT_EQ(rig.noise.frequencyGain, 2.0f);
    EXPECT_EQ(rig.noise.seed, 11u);
    EXPECT_EQ(Camera::Main(), &main);
    EXPECT_FLOAT_EQ(main.aspect, 2.0f);

    // The damping of 0.5 does not hold the camera back here, because a rig that has just become
    // live jumps straight to its place.
    engine.Tick();
    EXPECT_EQ(main.Owner().Position(), Vec3(4, 10, -6));
    EXPECT_FLOAT_EQ(main.fieldOfView, 35.0f);
    const Vec3 carInView = main.WorldToViewportPoint(car.Position());
    EXPECT_NEAR(carInView.x, 0.5f, 1e-5f);
    EXPECT_NEAR(carInView.y, 0.5f, 1e-5f);
}

TEST_F(CameraContentTest, TheGamePackHasTheHitShakeProfile) {
    // Only the camera folder is read, as the registry holds just what RegisterCameraContent put
    // there.
    content = testkit::LoadPack("content", registry, {"assets/Camera"});
    ASSERT_NE(content, nullptr);
    const NoiseProfile* profile = content->FindAsset<NoiseProfile>("Camera/Noise/CarHit");
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->position.empty());
    EXPECT_FALSE(profile->rotation.empty());
}

}  // namespace
}  // namespace engine::testing
