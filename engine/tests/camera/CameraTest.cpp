/*
 * Checks how a Camera maps world points into the viewport and which camera Camera::Main picks. The
 * viewport runs from 0 at the bottom left to 1 at the top right, and z is the signed distance
 * along the view direction. Each test makes its Engine first, because scene objects are created
 * through a static call that is not handed one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

struct ViewportCase {
    std::string name;
    Vec3 cameraEuler;  // degrees
    Vec3 point;
    Vec3 viewport;
};

class WorldToViewport : public ::testing::TestWithParam<ViewportCase> {};

// A camera at the origin with a 90 degree view of aspect 2: at distance d the view spans
// 2d across and d up and down from its centre.
TEST_P(WorldToViewport, MapsTheViewOntoZeroToOneWithTheDistanceInFront) {
    const ViewportCase& c = GetParam();
    Engine engine;
    SceneObject& view = SceneObject::Create("camera");
    view.SetWorldEulerAngles(c.cameraEuler);
    Camera& camera = view.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;
    camera.aspect = 2.0f;
    const Vec3 viewport = camera.WorldToViewportPoint(c.point);
    EXPECT_NEAR(viewport.x, c.viewport.x, 1e-5f);
    EXPECT_NEAR(viewport.y, c.viewport.y, 1e-5f);
    EXPECT_NEAR(viewport.z, c.viewport.z, 1e-5f);
}

// At distance 10 the half view is 20 wide and 10 high, so x = 20 gives 0.5 + 0.5 * 20 / 20 = 1.
// Behind the camera the negative distance flips the sign: 0.5 + 0.5 * 5 / (2 * -5) = 0.25. Yaw 90
// looks along +x with +z to the left; pitch 90 looks along -y with +z up in the picture.
INSTANTIATE_TEST_SUITE_P(
    Points, WorldToViewport,
    ::testing::Values(ViewportCase{"centre", {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
                      ViewportCase{"right edge", {0, 0, 0}, {20, 0, 10}, {1, 0.5f, 10}},
                      ViewportCase{"top edge", {0, 0, 0}, {0, 10, 10}, {0.5f, 1, 10}},
                      ViewportCase{"bottom left corner", {0, 0, 0}, {-10, -5, 5}, {0, 0, 5}},
                      ViewportCase{"behind, mirrored", {0, 0, 0}, {5, 0, -5}, {0.25f, 0.5f, -5}},
                      ViewportCase{"turned right", {0, 90, 0}, {8, 0, 0}, {0.5f, 0.5f, 8}},
                      ViewportCase{"turned right, left edge", {0, 90, 0}, {8, 0, 16}, {0, 0.5f, 8}},
                      ViewportCase{"looking down, top edge", {90, 0, 0}, {0, -4, 4}, {0.5f, 1, 4}}),
    CaseName{});

TEST(CameraTest, APointOnTheCameraPlaneLandsFarOutsideTheView) {
    Engine engine;
    Camera& camera = SceneObject::Create("camera").AddComponent<Camera>();
    // The distance in front is 0 here, so a plain perspective division would give infinity. The
    // result has to stay finite and still count as off screen.
    const Vec3 viewport = camera.WorldToViewportPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(viewport.x));
    EXPECT_GT(viewport.x, 1.0f);
    EXPECT_FLOAT_EQ(viewport.z, 0.0f);
}

TEST(CameraTest, TheMainCameraIsTheFirstLiveOneTaggedSo) {
    Engine engine;
    EXPECT_EQ(Camera::Main(), nullptr);
    SceneObject::Create("blur camera").AddComponent<Camera>();
    SceneObject& off = SceneObject::Create("spare");
    off.SetTag("MainCamera");
    off.AddComponent<Camera>().SetEnabled(false);
    SceneObject& main = SceneObject::Create("main");
    main.SetTag("MainCamera");
    Camera& camera = main.AddComponent<Camera>();
    // The untagged camera and the disabled tagged one were both made earlier, so creation order
    // alone does not decide.
    EXPECT_EQ(Camera::Main(), &camera);
    main.SetActive(false);
    // Switching off the object is enough to take its camera out, and neither of the other two
    // steps in.
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
}  // namespace engine::testing
