/*
 * Steps rigid bodies frame by frame and checks how they move, sleep, collide and gain or lose
 * colliders. The tests on the shared fixture place objects, run frames of 0.02 s and read back the
 * pose, so 50 frames make one second. The last two groups build an engine of their own per run and
 * compare two runs for exactly equal positions: one to show that the simulation repeats itself,
 * the other to show that a body switched off and on again carries nothing over from before.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

class RigidBodyTest : public PhysicsTest {
protected:
    // The radius of 0.5 means a ball placed at height 0.5 just touches the ground slab. The body
    // is returned rather than the object, which tests reach through `Owner()`.
    RigidBody& Ball(const Vec3& position, bool gravity = true) {
        SceneObject& ball = Place("Ball", position);
        Sphere(ball, 0.5f);
        return Body(ball, gravity);
    }
};

TEST_F(RigidBodyTest, FallsWithTheWorldsGravityAndWritesItsPoseToTheObject) {
    RigidBody& ball = Ball({0, 10, 0});
    // One second of fall. The height gets a wide tolerance because stepping in whole frames can
    // differ from the exact 4.905 by about 9.81 * 0.02 / 2 = 0.098. The object's position, in
    // contrast, has to equal the body's exactly.
    engine_.RunFrames(50);
    EXPECT_NEAR(ball.Velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(ball.Owner().Position().y, 10.0f - 9.81f / 2.0f, 0.1f);
    EXPECT_EQ(ball.Owner().Position(), ball.Position());
}

TEST_F(RigidBodyTest, GravityCanBeChangedForTheWorldAndSwitchedOffForABody) {
    World().SetGravity({0, 0, -2});
    RigidBody& falling = Ball({0, 10, 0});
    RigidBody& floating = Ball({5, 10, 0}, false);
    // After one second the falling ball has gained exactly the new gravity, -2 along z, while the
    // one with gravity switched off must not have moved off zero at all.
    engine_.RunFrames(50);
    EXPECT_NEAR(falling.Velocity().z, -2.0f, 1e-3f);
    EXPECT_EQ(floating.Velocity(), Vec3{0.0f});
    EXPECT_EQ(World().Gravity(), (Vec3{0, 0, -2}));
}

TEST_F(RigidBodyTest, DragSettlesASteadilyPushedBodyAtAccelerationOverDrag) {
    RigidBody& ball = Ball({0, 10, 0}, false);
    ball.SetDrag(2.0f);
    // Speed settles where drag cancels the push, at 6 / 2 = 3. Ten seconds is about 20 time
    // constants of 1 / drag, so what is left of the approach is far below the tolerance. The push
    // is renewed before each tick to keep it steady.
    for (int i = 0; i < 500; ++i) {
        ball.AddForce({6, 0, 0}, ForceMode::Acceleration);
        engine_.Tick();
    }
    EXPECT_NEAR(ball.Velocity().x, 3.0f, 1e-3f);
}

struct ForceCase {
    std::string name;
    ForceMode mode;
    float speedAfterOneStep;  // of a body of mass 2 pushed with 2 along x
};

class ForceModes : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ScaleByMassAndStepAsTheirModeSays) {
    RigidBody& ball = Ball({0, 10, 0}, false);
    ball.SetMass(2.0f);
    ball.AddForce({2, 0, 0}, GetParam().mode);
    engine_.Tick();
    EXPECT_NEAR(ball.Velocity().x, GetParam().speedAfterOneStep, 1e-5f);
}

// With mass 2, a push of 2 and a step of 0.02: a force gives 2 / 2 * 0.02 = 0.02, an acceleration
// skips the mass and gives 0.04, an impulse skips the step and gives 2 / 2 = 1, and a velocity
// change skips both and gives 2.
INSTANTIATE_TEST_SUITE_P(AllModes, ForceModes,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, 0.02f},
                                           ForceCase{"acceleration", ForceMode::Acceleration, 0.04f},
                                           ForceCase{"impulse", ForceMode::Impulse, 1.0f},
                                           ForceCase{"velocity change", ForceMode::VelocityChange, 2.0f}),
                         CaseName{});

TEST_F(RigidBodyTest, AngularVelocityAndTorqueTurnTheBody) {
    RigidBody& ball = Ball({0, 10, 0}, false);
    // Without this the spin would decay and the turn after one second would fall short of 3
    // radians.
    ball.SetAngularDrag(0.0f);
    ball.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    engine_.Tick();
    EXPECT_NEAR(ball.AngularVelocity().y, 3.0f, 1e-4f);
    // Together with the tick above this makes 50 frames. The turn stays below 180 degrees, beyond
    // which the angle between two rotations would shrink again.
    engine_.RunFrames(49);
    // 3 rad/s for a second turns it about 172 degrees.
    EXPECT_NEAR(Angle(ball.Owner().Rotation(), IdentityRotation()), 3.0f * Rad2Deg, 1.0f);
}

TEST_F(RigidBodyTest, KinematicBodyIgnoresGravityFollowsItsObjectAndPushesOthers) {
    Ground();
    RigidBody& ball = Ball({0, 0.5f, 0});
    SceneObject& pusher = Place("Pusher", {-3, 0.5f, 0});
    Box(pusher, {1, 1, 1});
    // Gravity is left on for this body, so staying at exactly the same height shows that being
    // kinematic overrides it.
    RigidBody& kinematic = Body(pusher);
    kinematic.SetKinematic(true);
    engine_.RunFrames(5);
    EXPECT_EQ(pusher.Position(), (Vec3{-3, 0.5f, 0}));

    for (int i = 0; i < 40; ++i) {
        // Each target builds on the position the last tick reached, so 40 moves of 0.1 carry the
        // box from -3 to 1. Its front face ends at 1.5, which the ball's centre must have been
        // pushed past.
        kinematic.MovePosition(pusher.Position() + Vec3{0.1f, 0, 0});
        engine_.Tick();
    }
    EXPECT_NEAR(pusher.Position().x, 1.0f, 1e-4f);
    EXPECT_GT(ball.Position().x, 1.5f);  // pushed ahead of the box

    // Setting the object's position directly, instead of going through `MovePosition`, must bring
    // the body along at the next tick.
    pusher.SetPosition({-10, 0.5f, 0});
    engine_.Tick();
    EXPECT_EQ(kinematic.Position(), (Vec3{-10, 0.5f, 0}));
}

TEST_F(RigidBodyTest, ObjectMovedByCodeTeleportsItsBodyKeepingTheVelocity) {
    RigidBody& ball = Ball({0, 10, 0}, false);
    ball.SetVelocity({1, 0, 0});
    engine_.Tick();
    ball.Owner().SetPosition({50, 10, 0});
    engine_.Tick();
    // The body starts again from 50 and still covers one step at speed 1: 50 + 0.02. A velocity
    // derived from the jump itself would be enormous, so the unchanged value is checked too.
    EXPECT_NEAR(ball.Position().x, 50.02f, 1e-4f);
    EXPECT_EQ(ball.Velocity(), (Vec3{1, 0, 0}));
}

TEST_F(RigidBodyTest, SleepingBodyStaysUntilWoken) {
    RigidBody& ball = Ball({0, 10, 0});
    // Put to sleep in mid-air, the ball has to hang there in spite of gravity, which makes any
    // unwanted waking visible in its position.
    ball.Sleep();
    engine_.RunFrames(10);
    EXPECT_TRUE(ball.IsSleeping());
    EXPECT_EQ(ball.Owner().Position(), (Vec3{0, 10, 0}));
    ball.WakeUp();
    engine_.RunFrames(10);
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_LT(ball.Owner().Position().y, 10.0f);
}

TEST_F(RigidBodyTest, ForceWakesASleepingBody) {
    // Gravity is off, so the movement along z can only come from the push that woke the body.
    RigidBody& ball = Ball({0, 10, 0}, false);
    ball.Sleep();
    engine_.Tick();
    ball.AddForce({0, 0, 1}, ForceMode::VelocityChange);
    engine_.Tick();
    EXPECT_FALSE(ball.IsSleeping());
    EXPECT_GT(ball.Owner().Position().z, 0.0f);
}

TEST_F(RigidBodyTest, BodyAtRestFallsAsleep) {
    Ground();
    // Placed already touching the ground, so the four seconds go into settling rather than
    // falling.
    RigidBody& ball = Ball({0, 0.5f, 0});
    engine_.RunFrames(200);
    EXPECT_TRUE(ball.IsSleeping());
}

TEST_F(RigidBodyTest, SwitchingKinematicOffHandsTheBodyBackToGravity) {
    RigidBody& ball = Ball({0, 10, 0});
    ball.SetKinematic(true);
    engine_.RunFrames(10);
    EXPECT_EQ(ball.Owner().Position().y, 10.0f);
    ball.SetKinematic(false);
    engine_.RunFrames(10);
    EXPECT_LT(ball.Owner().Position().y, 10.0f);
}

TEST_F(RigidBodyTest, CollidersFollowTheObjectsScale) {
    Ground();
    SceneObject& ball = Place("Ball", {0, 3, 0});
    // The radius of 0.5 is scaled to 2, so the ball comes to rest with its centre at height 2.
    // Unscaled it would sink to 0.5.
    ball.SetLocalScale(Vec3{4.0f});
    Sphere(ball, 0.5f);
    Body(ball);
    engine_.RunFrames(100);
    EXPECT_NEAR(ball.Position().y, 2.0f, 0.02f);
}

TEST_F(RigidBodyTest, CapsuleStandsOnItsEnd) {
    Ground();
    SceneObject& pillar = Place("Pillar", {0, 1.5f, 0});
    // The height includes the rounded ends: a capsule of height 3 stands with its centre at 1.5,
    // where it was placed.
    pillar.AddComponent<CapsuleCollider>().SetHeight(3.0f);
    Body(pillar);
    engine_.RunFrames(40);
    EXPECT_NEAR(pillar.Position().y, 1.5f, 0.02f);
}

TEST_F(RigidBodyTest, BodyRollsDownAStaticMeshSlope) {
    // A ramp falling 5 along +z over 10.
    auto ramp = std::make_shared<TriangleMeshData>();
    ramp->vertices = {{-5, 5, 0}, {5, 5, 0}, {-5, 0, 10}, {5, 0, 10}};
    // The two triangles share the edge from vertex 1 to vertex 2 and are wound alike, so both
    // normals point up and towards +z. At the ball's z of 1 the surface is at height 4.5.
    ramp->indices = {0, 2, 1, 1, 2, 3};
    Place("Ramp", {0, 0, 0}, kGround).AddComponent<MeshCollider>().SetMesh(ramp);
    RigidBody& ball = Ball({0, 6, 1});
    engine_.RunFrames(60);
    EXPECT_GT(ball.Position().z, 2.0f);
    const std::optional<RaycastHit> ground =
        World().Raycast(ball.Position(), {0, -1, 0}, 10, MaskOf(kGround));
    ASSERT_TRUE(ground);
    // Straight down to a slope of one in two from a sphere resting on it: 0.5 / cos(atan(0.5)).
    EXPECT_NEAR(ground->distance, 0.559f, 0.01f);
}

TEST_F(RigidBodyTest, BrokenMeshIsLeftOutWithAnError) {
    // The capture has to exist before the faulty mesh is set, or an error logged early would be
    // missed.
    LogCapture log;
    auto broken = std::make_shared<TriangleMeshData>();
    broken->vertices = {{0, 0, 0}, {1, 0, 0}};
    // Index 2 points past the two vertices.
    broken->indices = {0, 1, 2};
    Place("Broken", {0, 0, 0}).AddComponent<MeshCollider>().SetMesh(broken);
    EXPECT_FALSE(World().Raycast({0.2f, 1, 0.1f}, {0, -1, 0}, 10));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken is left out of physics"));
}

TEST_F(RigidBodyTest, MeshUnderABodyIsRefusedWithAnError) {
    LogCapture log;
    auto ramp = std::make_shared<TriangleMeshData>();
    // A well-formed triangle, so the error can only come from the body on the same object.
    ramp->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    ramp->indices = {0, 1, 2};
    SceneObject& cart = Place("Cart", {0, 0, 0});
    Body(cart, false);
    cart.AddComponent<MeshCollider>().SetMesh(ramp);
    engine_.Tick();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot move with a rigid body"));
}

TEST_F(RigidBodyTest, RemovingTheBodyLeavesItsCollidersStatic) {
    SceneObject& crate = Place("Crate", {0, 10, 0});
    Box(crate, {1, 1, 1});
    RigidBody& body = Body(crate);
    engine_.RunFrames(10);
    // Recorded after 0.2 s of falling. Once the body is gone the crate has to stay at exactly this
    // height, and its collider must still be found there, with its top half a unit above the
    // centre.
    const float height = crate.Position().y;
    Destroy(body);
    engine_.RunFrames(10);
    EXPECT_EQ(crate.Position().y, height);
    EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedRigidBody(), nullptr);
    EXPECT_NEAR(World().Raycast({0, 20, 0}, {0, -1, 0}, 20)->point.y, height + 0.5f, 1e-3f);
}

TEST_F(RigidBodyTest, ColliderMovedUnderABodyJoinsItAndLeavesItWhenMovedOut) {
    Ground();
    SceneObject& cart = Place("Cart", {0, 3, 0});
    Body(cart);
    SceneObject& shell = Place("Shell", {5, 3, 0});
    SphereCollider& sphere = Sphere(shell, 0.5f);
    // Lets a step see the shell as a static collider of its own before it moves under the cart.
    engine_.Tick();

    shell.SetParent(&cart, false);
    shell.SetLocalPosition(Vec3{0.0f});
    engine_.RunFrames(100);
    EXPECT_EQ(sphere.AttachedRigidBody(), cart.GetComponent<RigidBody>());
    EXPECT_NEAR(cart.Position().y, 0.5f, 0.05f);  // the cart rests on its new collider

    // The sphere drops out of the cart's body again. In 0.4 s of free fall the cart covers about
    // 0.78, from 0.5 to below 0, which also requires that it does not stay asleep once its support
    // is gone.
    shell.SetParent(nullptr);
    engine_.RunFrames(20);
    EXPECT_EQ(sphere.AttachedRigidBody(), nullptr);
    EXPECT_LT(cart.Position().y, 0.0f);  // with no collider left it falls through the ground
}

// A handful of bodies tumbling onto each other and the ground: where everything ends up.
std::vector<Vec3> TumbleAndRecord() {
    // Created inside the call, so a second run starts from nothing rather than from what the first
    // left behind.
    Engine engine{std::make_unique<FixedClock>(kStep)};
    SceneObject& ground = SceneObject::Create("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject& object = SceneObject::Create("Body " + std::to_string(i));
        // Start poses depend on the index alone, which gives both runs the same input. Body 5, for
        // example, starts at (0.6, 6.5, 0.2), turned by 50 and 5 degrees.
        object.SetPosition({0.3f * static_cast<float>(i % 3), 1.0f + 1.1f * static_cast<float>(i),
                            0.2f * static_cast<float>(i % 2)});
        object.SetRotation(Euler(10.0f * static_cast<float>(i), 5.0f, 0));
        if (i % 2 == 0) {
            object.AddComponent<BoxCollider>();
        } else {
            object.AddComponent<SphereCollider>();
        }
        bodies.push_back(&object.AddComponent<RigidBody>());
    }
    engine.RunFrames(300);
    std::vector<Vec3> positions;
    for (RigidBody* body : bodies) {
        // Copied out by value, because the bodies go away with the engine when the function
        // returns.
        positions.push_back(body->Owner().Position());
    }
    return positions;
}

TEST(PhysicsDeterminismTest, TwoRunsWithTheSameInputsEndTheSame) {
    const std::vector<Vec3> first = TumbleAndRecord();
    const std::vector<Vec3> second = TumbleAndRecord();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact equality on purpose: a tolerance would hide small differences between runs that
        // grow with each collision.
        EXPECT_EQ(first[i], second[i]) << "body " << i;
    }
}

// A pooled body switched off and on again: whatever its last life left behind, it comes back as a
// new body would, with the shape its colliders have now.
struct ComebackCase {
    std::string name;
    // With 0 the ball is switched off before any step, so whatever `lastLife` asked for is still
    // pending.
    int lifeFrames;                                   // frames it lived before it was switched off
    std::function<void(RigidBody&)> lastLife;         // what it did then
    std::function<void(SceneObject&)> beforeLanding;  // done to the ball before the drop, in both runs
};

// GoogleTest finds this by argument lookup and prints the case by name, so it has to stay in the
// namespace of `ComebackCase`.
void PrintTo(const ComebackCase& drop, std::ostream* out) {
    *out << drop.name;
}

// A ball carrying a trigger on a child object, dropped from 3 m onto the ground: where it is after each of 80
// frames. A `comeback` ball has lived before and is switched off and back on for the drop.
std::vector<Vec3> DropBall(const ComebackCase& drop, bool comeback) {
    Engine engine{std::make_unique<FixedClock>(kStep)};
    SceneObject& ground = SceneObject::Create("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({20, 1, 20});
    SceneObject& ball = SceneObject::Create("Ball");
    ball.AddComponent<SphereCollider>().SetRadius(0.5f);
    SceneObject& sensor = SceneObject::Create("Sensor", &ball);
    SphereCollider& trigger = sensor.AddComponent<SphereCollider>();
    trigger.SetTrigger(true);
    // Reaches 0.25 beyond the ball. If it came back solid, the ball would come to rest at 0.75
    // instead of 0.5 and the paths would part.
    trigger.SetRadius(0.75f);
    RigidBody& body = ball.AddComponent<RigidBody>();
    if (comeback) {
        drop.lastLife(body);
        engine.RunFrames(drop.lifeFrames);
        ball.SetActive(false);
        // Steps the world while the ball is out of it, so that it really leaves before it returns.
        engine.RunFrames(3);
    }
    drop.beforeLanding(ball);
    // Only the pose is reset here. Velocity, pending forces, sleep and kinematic targets are
    // deliberately left alone: shedding them is the body's job when it is switched back on.
    ball.SetPosition({0, 3, 0});
    ball.SetRotation(IdentityRotation());
    ball.SetActive(true);
    std::vector<Vec3> path;
    // 1.6 seconds. The fall of 2.5 to the ground takes about 0.71 s, so the path covers the
    // landing as well.
    for (int i = 0; i < 80; ++i) {
        engine.Tick();
        path.push_back(ball.Position());
    }
    return path;
}

class ComebackOfABody : public ::testing::TestWithParam<ComebackCase> {};

TEST_P(ComebackOfABody, FallsAndLandsAsANewBodyWould) {
    const std::vector<Vec3> fresh = DropBall(GetParam(), false);
    const std::vector<Vec3> back = DropBall(GetParam(), true);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // Compared frame by frame and exactly, so the first differing frame tells whether the
        // start, the fall or the landing went wrong.
        EXPECT_EQ(back[i], fresh[i]) << "frame " << i;
    }
}

const auto kNothing = [](SceneObject&) {};

// The first four cases leave something unfinished behind: motion, a force, sleep or a kinematic
// target. The last two change the shape while the ball is off. Grown to twice its size, it must
// land with its centre at 1 rather than 0.5; with its collider turned into a trigger, nothing
// solid is left and it must fall through the ground, just as the fresh ball does.
INSTANTIATE_TEST_SUITE_P(
    LastLives, ComebackOfABody,
    ::testing::Values(
        ComebackCase{"switched off mid flight, spinning", 5,
                     [](RigidBody& body) {
                         body.SetVelocity({3, 8, -2});
                         body.SetAngularVelocity({1, 2, 3});
                     },
                     kNothing},
        ComebackCase{"switched off with a force not yet applied", 0,
                     [](RigidBody& body) {
                         body.AddForce({50, 0, 0});
                     },
                     kNothing},
        ComebackCase{"switched off asleep on the ground", 150, [](RigidBody&) {}, kNothing},
        ComebackCase{"switched off on its way to a kinematic target", 0,
                     [](RigidBody& body) {
                         // The target is set but no frame follows, so the move is still
                         // outstanding when the ball is switched off. Kinematic mode is cleared
                         // again before the drop; otherwise the ball would not fall.
                         body.SetKinematic(true);
                         body.MovePosition({4, 4, 4});
                     },
                     [](SceneObject& ball) { ball.GetComponent<RigidBody>()->SetKinematic(false); }},
        ComebackCase{"grown while switched off", 5, [](RigidBody&) {},
                     [](SceneObject& ball) { ball.SetLocalScale(Vec3{2.0f}); }},
        ComebackCase{"its collider made a trigger while switched off", 5, [](RigidBody&) {},
                     [](SceneObject& ball) { ball.GetComponent<SphereCollider>()->SetTrigger(true); }}),
    CaseName{});

}  // namespace
}  // namespace engine::testing
