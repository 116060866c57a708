/*
 * Checks how a distance along a BezierPath becomes a point and a direction, and how a position
 * becomes a distance again. The fixture's Path() places an object, gives it the component and then
 * sets the anchors, so a test states its shape in one call. Anchors are in the object's own space,
 * while the points and positions asked about are in world space. The straight shape has its length
 * checked before its cases rely on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ai/BezierPath.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

// Compares by distance, so the tolerance is the radius of a sphere around the expected point and
// not a limit for each axis. Failures are reported from in here, which is why the caller passes a
// label.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(glm::distance(actual, expected), 0.0f, tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class BezierPathTest : public ::testing::Test {
protected:
    // A path on an object at `origin` turned `yaw` degrees.
    BezierPath& Path(std::vector<Vec3> anchors, bool closed, const Vec3& origin = Vec3{0.0f},
                     float yaw = 0.0f) {
        SceneObject& object = SceneObject::Create("Path");
        object.SetPosition(origin);
        object.SetRotation(Euler(0.0f, yaw, 0.0f));
        BezierPath& path = object.AddComponent<BezierPath>();
        path.SetAnchors(std::move(anchors), closed);
        return path;
    }

    // Built before a test body runs, so an engine exists by the time Path() creates its object.
    Engine engine_;
};

// A straight run of 10 units along the object's forward axis.
const std::vector<Vec3> kStraight = {{0, 0, 0}, {0, 0, 5}, {0, 0, 10}};

struct EndCase {
    std::string name;
    EndOfPathInstruction end;
    float distance;
    float expectedZ;    // where a straight path of length 10 puts it
    bool facesForward;  // along the path, or back along it
};

class EndRules : public BezierPathTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndRules, BringADistanceBackOntoThePath) {
    const EndCase& c = GetParam();
    const BezierPath& path = Path(kStraight, false);
    // The expected values below are worked out for a length of 10, so a wrong length stops the
    // case here.
    ASSERT_NEAR(path.Length(), 10.0f, 1e-3f);
    ExpectNear(path.PointAtDistance(c.distance, c.end), {0.0f, 0.0f, c.expectedZ}, 1e-3f, "point");
    // Turning the forward axis by the rotation gives the direction of travel, which has to flip on
    // the way back under Reverse.
    const Vec3 facing = path.RotationAtDistance(c.distance, c.end) * axis::Forward;
    ExpectNear(facing, c.facesForward ? axis::Forward : -axis::Forward, 1e-3f, "facing");
}

// Loop wraps by whole lengths: 47 - 4 * 10 = 7, and -2 + 10 = 8. Reverse repeats every 20 units,
// out and back: 13 gives 20 - 13 = 7 facing back, 23 gives 3 facing forward again, and -2 mirrors
// to 2 facing back.
INSTANTIATE_TEST_SUITE_P(
    LoopReverseAndStop, EndRules,
    ::testing::Values(EndCase{"inside the path", EndOfPathInstruction::Stop, 4, 4, true},
                      EndCase{"stop holds the end", EndOfPathInstruction::Stop, 13, 10, true},
                      EndCase{"stop holds the start", EndOfPathInstruction::Stop, -2, 0, true},
                      EndCase{"loop starts again", EndOfPathInstruction::Loop, 13, 3, true},
                      EndCase{"loop far beyond", EndOfPathInstruction::Loop, 47, 7, true},
                      EndCase{"loop before the start", EndOfPathInstruction::Loop, -2, 8, true},
                      EndCase{"reverse runs back", EndOfPathInstruction::Reverse, 13, 7, false},
                      EndCase{"reverse comes round again", EndOfPathInstruction::Reverse, 23, 3, true},
                      EndCase{"reverse before the start", EndOfPathInstruction::Reverse, -2, 2, false}),
    CaseName{});

TEST_F(BezierPathTest, APathPassesThroughEveryAnchorWhereItsObjectStands) {
    const std::vector<Vec3> anchors = {{0, 0, 0}, {10, 0, 10}, {20, 0, 0}, {30, 2, 10}};
    const BezierPath& path = Path(anchors, false, {100.0f, 0.0f, 50.0f}, 90.0f);
    const SceneObject& object = path.Owner();
    for (const Vec3& anchor : anchors) {
        const Vec3 world = object.TransformPoint(anchor);
        // A round trip: the anchor's world position becomes a distance, and that distance must
        // lead back to the same position.
        const float along = path.ClosestDistanceAlongPath(world);
        ExpectNear(path.PointAtDistance(along, EndOfPathInstruction::Stop), world, 0.02f, "anchor");
    }
    EXPECT_NEAR(path.ClosestDistanceAlongPath(object.TransformPoint(anchors.back())), path.Length(), 1e-3f);
    // The curve bends, so it is longer than the straight lines between its anchors, but not by much.
    EXPECT_GT(path.Length(), 3.0f * std::sqrt(200.0f));
    // The first two chords are sqrt(200) long; the last also rises by 2, which makes it sqrt(204).
    // The length must therefore lie between about 42.4 and 51.4.
    EXPECT_LT(path.Length(), 1.2f * 3.0f * std::sqrt(204.0f));
    // It leaves the first anchor toward the second, turned with its object.
    const Vec3 leaving = path.RotationAtDistance(0.0f, EndOfPathInstruction::Stop) * axis::Forward;
    // The yaw of 90 degrees takes local z to world x and local x to world -z, so the local
    // direction (10, 0, 10) becomes (10, 0, -10).
    ExpectNear(leaving, Normalize(Vec3{10.0f, 0.0f, -10.0f}), 1e-3f, "leaving");
}

TEST_F(BezierPathTest, AClosedPathComesBackToItsFirstAnchorSmoothly) {
    BezierPath& path = Path({{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, true);
    ExpectNear(path.PointAtDistance(path.Length(), EndOfPathInstruction::Stop), {0, 0, 0}, 1e-3f, "end");
    // Measured just short of the end, so the direction comes from the segment that closes the
    // loop.
    const Vec3 arriving =
        path.RotationAtDistance(path.Length() - 0.01f, EndOfPathInstruction::Stop) * axis::Forward;
    const Vec3 leaving = path.RotationAtDistance(0.0f, EndOfPathInstruction::Stop) * axis::Forward;
    // A dot product above 0.99 allows a turn of about 8 degrees at most.
    EXPECT_GT(glm::dot(arriving, leaving), 0.99f) << "no kink where the loop closes";
}

TEST_F(BezierPathTest, ThePointNearestAPositionIsFoundBesideThePath) {
    const BezierPath& path = Path(kStraight, false, {0.0f, 0.0f, 0.0f}, 90.0f);  // runs along x
    // The position is 5 units off the path, sqrt(3 * 3 + 4 * 4), level with x = 6. The two after
    // it lie before the start and past the end, and give the distances of those ends.
    EXPECT_NEAR(path.ClosestDistanceAlongPath({6.0f, 3.0f, 4.0f}), 6.0f, 1e-3f);
    EXPECT_NEAR(path.ClosestDistanceAlongPath({-5.0f, 0.0f, 0.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(path.ClosestDistanceAlongPath({25.0f, 0.0f, -1.0f}), 10.0f, 1e-3f);
}

TEST_F(BezierPathTest, ANewShapeIsAnnounced) {
    struct Listener {
        int heard = 0;
        void Heard() { ++heard; }
    } listener;
    BezierPath& path = Path(kStraight, false);
    // Added after Path() has set the first shape, so the count covers just the SetAnchors call
    // below.
    path.pathChanged.Add(&listener, &Listener::Heard);
    path.SetAnchors({{0, 0, 0}, {0, 0, 4}}, false);
    EXPECT_EQ(listener.heard, 1);
    EXPECT_NEAR(path.Length(), 4.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
