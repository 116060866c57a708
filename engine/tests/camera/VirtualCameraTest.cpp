/*
 * Runs whole engine frames to check how virtual camera rigs drive the one real camera. After a
 * frame's late steps the live rig stands at its followed object plus offset and faces its target,
 * and the main camera takes over its pose and field of view, with noise on top. The fixture holds
 * the engine and a tagged main camera; the tests add rigs, change them and tick, since the results
 * only show after a tick.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine::testing {
namespace {

// Notes where the main camera stands when the late frame steps run.
class LateWatcher : public Component {
public:
    // Must be set before the first tick, as LateFrameStep reads through it.
    Camera* camera = nullptr;
    std::vector<Vec3> seen;
    void LateFrameStep() override { seen.push_back(camera->Owner().Position()); }
};

class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        mainObject.SetTag("MainCamera");
        main = &mainObject.AddComponent<Camera>();
    }

    // The rig counts as switched on once its component is added, so the order of Rig calls matters
    // when priorities tie.
    VirtualCamera& Rig(const char* name, Vec3 position, int priority) {
        SceneObject& object = SceneObject::Create(name);
        object.SetPosition(position);
        VirtualCamera& rig = object.AddComponent<VirtualCamera>();
        rig.priority = priority;
        return rig;
    }

    Vec3 MainPosition() const { return main->Owner().Position(); }

    // Has to stay above mainObject: members are initialised in declaration order, and creating an
    // object needs the engine. The clock makes each frame 0.1 s long.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& mainObject = SceneObject::Create("Main Camera");
    Camera* main = nullptr;
};

TEST_F(VirtualCameraTest, TheHighestLiveRigDrivesTheMainCameraAfterTheLateFrameSteps) {
    LateWatcher& watcher = SceneObject::Create("watcher").AddComponent<LateWatcher>();
    watcher.camera = main;
    VirtualCamera& player = Rig("player rig", {1, 0, 0}, 10);
    VirtualCamera& boss = Rig("boss rig", {2, 0, 0}, 20);
    engine.Tick();
    EXPECT_TRUE(boss.IsLive());
    EXPECT_FALSE(player.IsLive());
    EXPECT_EQ(MainPosition(), Vec3(2, 0, 0));
    EXPECT_EQ(watcher.seen, std::vector<Vec3>{Vec3(0.0f)});  // the late steps ran before the move

    boss.Owner().SetActive(false);
    engine.Tick();
    // With the boss rig's object inactive, the rig of priority 10 takes over from the one of 20.
    EXPECT_EQ(CameraBrain::Get().LiveCamera(), &player);
    EXPECT_EQ(MainPosition(), Vec3(1, 0, 0));
}

TEST_F(VirtualCameraTest, OfEqualPrioritiesTheOneSwitchedOnLastIsLive) {
    VirtualCamera& player = Rig("player rig", {1, 0, 0}, 10);
    VirtualCamera& boss = Rig("boss rig", {2, 0, 0}, 10);
    engine.Tick();
    EXPECT_TRUE(boss.IsLive());
    // The boss introduction: player rig off, boss rig on, and back.
    player.Owner().SetActive(false);
    // Off and on again makes the boss rig the latest one switched on. The player rig was created
    // first and still wins once it is switched on after that, so creation order is not what breaks
    // the tie.
    boss.Owner().SetActive(false);
    boss.Owner().SetActive(true);
    engine.Tick();
    EXPECT_TRUE(boss.IsLive());
    player.Owner().SetActive(true);
    engine.Tick();
    EXPECT_TRUE(player.IsLive());
    EXPECT_EQ(MainPosition(), Vec3(1, 0, 0));

    player.SetEnabled(false);
    boss.SetEnabled(false);
    engine.Tick();
    // Disabling the components counts like switching off their objects. With no live rig, nothing
    // writes to the main camera.
    EXPECT_EQ(CameraBrain::Get().LiveCamera(), nullptr);
    EXPECT_EQ(MainPosition(), Vec3(1, 0, 0));  // left where it was
}

TEST_F(VirtualCameraTest, TheRigKeepsItsOffsetToTheFollowedObjectAndFacesItsLookAtTarget) {
    SceneObject& car = SceneObject::Create("car");
    VirtualCamera& rig = Rig("player rig", {0, 0, 0}, 10);
    rig.follow = car;
    rig.lookAt = car;
    // The offset is in world axes: (4, 0, 4) + (0, 10, -10) = (4, 10, -6). Turned along with the
    // car's yaw of 90 it would be (-10, 10, 0), and the rig would stand at (-6, 10, 4).
    rig.followOffset = {0, 10, -10};
    rig.fieldOfView = 35.0f;
    car.SetPosition({4, 0, 4});
    car.SetWorldEulerAngles({0, 90, 0});  // turning the car does not swing the camera
    engine.Tick();

    EXPECT_EQ(rig.Owner().Position(), Vec3(4, 10, -6));
    EXPECT_EQ(MainPosition(), Vec3(4, 10, -6));
    // From the camera at (4, 10, -6) to the car at (4, 0, 4) is (0, -10, 10), of length sqrt(200).
    // A dot product of 1 between unit vectors means the same direction.
    const Vec3 forward = main->Owner().Forward();
    EXPECT_NEAR(glm::dot(forward, Normalize(Vec3(0, -10, 10))), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(main->fieldOfView, 35.0f);
    const Vec3 carInView = main->WorldToViewportPoint(car.Position());
    EXPECT_NEAR(carInView.x, 0.5f, 1e-5f);
    EXPECT_NEAR(carInView.y, 0.5f, 1e-5f);
    EXPECT_NEAR(carInView.z, std::sqrt(200.0f), 1e-4f);
}

TEST_F(VirtualCameraTest, DampingClosesAllButOnePercentOfAGapInItsTimeAndACutJumps) {
    SceneObject& car = SceneObject::Create("car");
    VirtualCamera& rig = Rig("player rig", {0, 0, 0}, 10);
    rig.follow = car;
    rig.damping = 1.0f;
    car.SetPosition({50, 0, 0});
    engine.Tick();  // becoming live is a cut
    EXPECT_EQ(rig.Owner().Position(), Vec3(50, 0, 0));

    car.SetPosition({150, 0, 0});
    engine.RunFrames(10);
    // Ten frames of 0.1 s fill the damping time of 1 s, so the gap of 100 is down to 1 and 150 - 1
    // = 149. Each frame leaves a share of 0.01 to the power 0.1, about 0.63.
    EXPECT_NEAR(rig.Owner().Position().x, 149.0f, 1e-3f);

    // The game stops time: damping holds still.
    car.SetPosition({250, 0, 0});
    Time::SetTimeScale(0.0f);
    engine.RunFrames(5);
    // The gap has grown to 101, but at time scale 0 a frame closes no part of it.
    EXPECT_NEAR(rig.Owner().Position().x, 149.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, NoiseShakesTheMainCameraButNotTheRig) {
    NoiseProfile profile;
    profile.position = {NoiseWave{{1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f}}};
    profile.rotation = {NoiseWave{{2.0f, 2.0f, 2.0f}, {3.0f, 3.0f, 3.0f}}};
    VirtualCamera& rig = Rig("player rig", {0, 5, 0}, 10);
    rig.noise.profile = &profile;
    rig.noise.seed = 3;
    rig.noise.amplitudeGain = 0.0f;
    engine.Tick();
    EXPECT_EQ(MainPosition(), Vec3(0, 5, 0));

    // A hit shakes; ending the shake puts the camera back on the rig.
    rig.noise.amplitudeGain = 1.0f;
    engine.Tick();
    // The shake goes into the main camera's pose only. Written into the rig, it could carry over
    // into later frames and move the rig off its place.
    EXPECT_EQ(rig.Owner().Position(), Vec3(0, 5, 0));
    EXPECT_GT(Distance(MainPosition(), Vec3(0, 5, 0)), 1e-3f);
    EXPECT_GT(Angle(main->Owner().Rotation(), rig.Owner().Rotation()), 1e-2f);
    rig.noise.amplitudeGain = 0.0f;
    engine.Tick();
    // Exact, because the pose is taken afresh from the rig rather than the shake being undone step
    // by step.
    EXPECT_EQ(MainPosition(), Vec3(0, 5, 0));
}

}  // namespace
}  // namespace engine::testing
