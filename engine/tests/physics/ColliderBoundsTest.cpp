/*
 * Checks the world-space box around a collider for boxes, spheres and capsules under turns, scales
 * and offset centres. Each case puts an object at (10, 2, 0), turns and scales it, lets the case
 * add its collider, and compares the centre and half sizes at once, without stepping the engine. A
 * last test uses the same wide box to check the closest point on those bounds.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tests/core/CaseName.h"
#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

// Compares the distance between the two points, so the tolerance covers all three axes together.
// `what` tells apart the several checks a test makes.
void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, 1e-4f)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

// `expected` holds a centre and extents, and extents are half sizes. The collider comes from a
// function because each case needs a different shape, set up on an object that exists only once
// the test runs.
struct BoundsCase {
    std::string name;
    std::function<Collider&(SceneObject&)> add;  // the collider, on an object at (10, 2, 0)
    Vec3 euler;
    Vec3 scale;
    Bounds expected;
};

// PhysicsTest is already a fixture, so only the parameter interface is added; TestWithParam would
// bring in a second test base class.
class BoundsOfShapes : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsOfShapes, EncloseTheShapeAsPhysicsBuildsIt) {
    const BoundsCase& c = GetParam();
    SceneObject& object = Place("Shape", {10.0f, 2.0f, 0.0f});
    // The object is turned and scaled before its collider exists, so the shape has to take both
    // from the object when it is added.
    object.SetLocalEulerAngles(c.euler);
    object.SetLocalScale(c.scale);
    const Bounds bounds = c.add(object).WorldBounds();
    ExpectNear(bounds.center, c.expected.center, "centre");
    ExpectNear(bounds.extents, c.expected.extents, "extents");
}

// Longer in x than in y and z, so that a turn about y shows. Its half sizes are (2, 1, 1).
BoxCollider& WideBox(SceneObject& object) {
    BoxCollider& box = object.AddComponent<BoxCollider>();
    box.SetSize({4.0f, 2.0f, 2.0f});
    return box;
}

// The 3 is the half length 2 plus the half depth 1; at 45 degrees each contributes its size times
// sqrt(0.5) along x and along z, about 2.12 together.
const float kHalfDiagonal = 3.0f * std::sqrt(0.5f);  // a 4 x 2 box turned 45 degrees reaches this far

// Rows give the turn, the scale, then the expected centre and half sizes. In the scaled box, half
// sizes (2, 1, 1) times (0.5, 2, 1) give (1, 2, 1).
INSTANTIATE_TEST_SUITE_P(
    BoxesSpheresAndCapsules, BoundsOfShapes,
    ::testing::Values(BoundsCase{"box", WideBox, {0, 0, 0}, {1, 1, 1}, {{10, 2, 0}, {2, 1, 1}}},
                      BoundsCase{
                          "box turned a quarter", WideBox, {0, 90, 0}, {1, 1, 1}, {{10, 2, 0}, {1, 1, 2}}},
                      BoundsCase{"box turned 45 degrees",
                                 WideBox,
                                 {0, 45, 0},
                                 {1, 1, 1},
                                 {{10, 2, 0}, {kHalfDiagonal, 1, kHalfDiagonal}}},
                      BoundsCase{"box scaled", WideBox, {0, 0, 0}, {0.5f, 2, 1}, {{10, 2, 0}, {1, 2, 1}}},
                      BoundsCase{"box off its centre turned a quarter",
                                 [](SceneObject& object) -> Collider& {
                                     BoxCollider& box = WideBox(object);
                                     // The offset turns with the object: 3 along z becomes 3 along
                                     // x, so the centre moves from x = 10 to 13.
                                     box.SetCenter({0.0f, 0.0f, 3.0f});
                                     return box;
                                 },
                                 {0, 90, 0},
                                 {1, 1, 1},
                                 {{13, 2, 0}, {1, 1, 2}}},
                      BoundsCase{"sphere takes the largest scale",
                                 [](SceneObject& object) -> Collider& {
                                     SphereCollider& sphere = object.AddComponent<SphereCollider>();
                                     // A sphere stays round under uneven scale, so the largest
                                     // factor counts: 1 times 3 on every axis. The 30 degree turn
                                     // must not change anything.
                                     sphere.SetRadius(1.0f);
                                     return sphere;
                                 },
                                 {0, 30, 0},
                                 {1, 3, 2},
                                 {{10, 2, 0}, {3, 3, 3}}},
                      BoundsCase{"capsule lying along x",
                                 [](SceneObject& object) -> Collider& {
                                     CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
                                     // The height of 4 includes the round ends, so the half length
                                     // is 2 and not 2.5.
                                     capsule.SetRadius(0.5f);
                                     capsule.SetHeight(4.0f);
                                     // Direction 0 lays the capsule along its own x axis; the
                                     // quarter turn then brings it along the world's z, where the
                                     // expected 2 stands.
                                     capsule.SetDirection(0);
                                     return capsule;
                                 },
                                 {0, 90, 0},
                                 {1, 1, 1},
                                 {{10, 2, 0}, {0.5f, 0.5f, 2}}}),
    CaseName{});

TEST_F(PhysicsTest, TheClosestPointOfTheBoundsIsThePointItselfInsideAndOnTheSurfaceOutside) {
    // The box reaches from (8, 1, -1) to (12, 3, 1).
    BoxCollider& box = WideBox(Place("Crate", {10.0f, 2.0f, 0.0f}));
    // A point inside is returned unchanged, not pushed to the nearest face.
    ExpectNear(box.ClosestPointOnBounds({10.5f, 2.5f, -0.5f}), {10.5f, 2.5f, -0.5f}, "inside");
    ExpectNear(box.ClosestPointOnBounds({0.0f, 2.0f, 0.0f}), {8.0f, 2.0f, 0.0f}, "in front of a face");
    // Each axis is limited by itself: 20 to 12, 10 to 3 and 5 to 1, which together give the
    // corner.
    ExpectNear(box.ClosestPointOnBounds({20.0f, 10.0f, 5.0f}), {12.0f, 3.0f, 1.0f}, "beyond a corner");
}

}  // namespace
}  // namespace engine::testing
