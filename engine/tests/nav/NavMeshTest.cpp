/*
 * Bakes a navigation mesh from a small map of boxes and checks the ways found on it and the
 * velocities an agent asks for. The fixture builds the ground and a wall; a test adds or changes
 * boxes first and then calls Surface(), because only what stands at the time of the bake is in the
 * mesh. Surfaces answer point and path queries directly, while an agent keeps a way to its
 * destination and turns it into a desired velocity. No test ticks the engine: each result comes
 * straight from the calls, and tests move the agent's object themselves.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::testing {
namespace {

// Layer numbers, not masks; Surface() shifts a 1 by them to get the masks.
constexpr int kGround = 9;
constexpr int kObstacle = 8;

// Adds the legs from `from` through each corner in turn. When `from` is itself the first corner
// that leg adds nothing, and without corners the length is 0.
float PathLength(const Vec3& from, const std::vector<Vec3>& corners) {
    float length = 0.0f;
    Vec3 previous = from;
    for (const Vec3& corner : corners) {
        length += Distance(previous, corner);
        previous = corner;
    }
    return length;
}

// A 40 x 40 ground whose top is at 0, and a wall across it from x = -20 to x = 10 at z = 0, so that
// the way from one side to the other goes round the wall's end.
class NavMeshTest : public ::testing::Test {
protected:
    NavMeshTest() {
        // Both values show in the expected results: the mesh keeps the agent's radius away from
        // obstacles, and its edges are only as exact as the cells.
        settings.cellSize = 0.25f;
        settings.agentRadius = 0.5f;
        map = &SceneObject::Create("Map");
        Box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, kGround);
        Box("Wall", {-5.0f, 1.0f, 0.0f}, {30.0f, 2.0f, 1.0f}, kObstacle);
    }

    // The box is a child of the map, with its position given at its centre: the ground at y = -0.5
    // with height 1 has its top at 0. The collider is returned so that a test can make it a
    // trigger or reach its object.
    BoxCollider& Box(const std::string& name, const Vec3& position, const Vec3& size, int layer) {
        SceneObject& object = SceneObject::Create(name, map);
        object.SetLayer(layer);
        object.SetLocalPosition(position);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }

    // The map's surface, baked as it wakes.
    NavMeshSurface& Surface() {
        // Opened before the component is added and closed on return, so the surface wakes, and
        // bakes, with the settings and masks assigned in between.
        const ConstructionScope scope;
        NavMeshSurface& surface = map->AddComponent<NavMeshSurface>();
        // The surface gets the address of the fixture's settings, not values of its own.
        surface.settings = &settings;
        surface.walkableMask = LayerMask{1} << kGround;
        surface.blockingMask = LayerMask{1} << kObstacle;
        return surface;
    }

    // Stands outside the map's objects and has no collider. The speed of 4 is the length expected
    // of its desired velocity.
    NavMeshAgent& Agent(const Vec3& position) {
        SceneObject& object = SceneObject::Create("Agent");
        object.SetPosition(position);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.speed = 4.0f;
        return agent;
    }

    Engine engine_;
    NavMeshSettings settings;
    SceneObject* map = nullptr;
};

TEST_F(NavMeshTest, AWayAcrossTheWallGoesRoundItsEnd) {
    const NavMeshSurface& surface = Surface();
    ASSERT_TRUE(surface.IsBaked());
    EXPECT_EQ(NavMeshSurface::Current(), &surface);

    const Vec3 from{0.0f, 0.0f, -10.0f};
    const NavPath path = surface.FindPath(from, {0.0f, 0.0f, 10.0f});
    // A start, at least one turn at the wall's end, and the goal; a way straight through the wall
    // would have just two corners.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_FALSE(path.partial);
    EXPECT_NEAR(glm::distance(path.corners.back(), Vec3{0.0f, 0.0f, 10.0f}), 0.0f, 0.2f);
    // Folds the corners into their largest x. The starting value of -100 lies far west of the
    // ground's edge at -20, so any corner replaces it.
    const float furthestEast =
        std::accumulate(path.corners.begin(), path.corners.end(), -100.0f,
                        [](float east, const Vec3& corner) { return std::max(east, corner.x); });
    EXPECT_GT(furthestEast, 10.0f) << "round the wall's end";
    EXPECT_LT(furthestEast, 12.0f) << "close round it";
    // The shortest way round a wall without thickness would touch (10, 0, 0): two legs of sqrt(100
    // + 100), about 28.3 in all against 20 straight across. Keeping clear of the real wall makes
    // it longer still.
    EXPECT_GT(PathLength(from, path.corners), 2.0f * std::sqrt(100.0f + 100.0f));
}

TEST_F(NavMeshTest, PointsAreBroughtOntoTheMeshOrFoundOffIt) {
    const NavMeshSurface& surface = Surface();
    const std::optional<Vec3> above = surface.NearestPoint({3.0f, 1.0f, -6.0f});
    ASSERT_TRUE(above.has_value());
    EXPECT_NEAR(glm::distance(*above, Vec3{3.0f, 0.0f, -6.0f}), 0.0f, 0.15f);
    // The wall is not walkable, nor the rim around it an agent would scrape.
    const std::optional<Vec3> onTheWall = surface.NearestPoint({0.0f, 2.0f, 0.0f});
    ASSERT_TRUE(onTheWall.has_value());
    // The wall's faces are at z = 0.5 and -0.5, and the agent's radius of 0.5 pushes the mesh back
    // to about 1. The missing 0.1 allows for the size of the cells.
    EXPECT_GE(std::abs(onTheWall->z), 0.9f);
    // This is 80 beyond the ground's edge, so the search for a near point gives up instead of
    // returning the edge.
    EXPECT_FALSE(surface.NearestPoint({100.0f, 0.0f, 0.0f}).has_value());
}

TEST_F(NavMeshTest, AWayToAnEnclosedPointEndsAsNearAsItCanGet) {
    // Four walls that overlap at the corners and close a ring round (10, 0, 11). The ground inside
    // is still there, but no way leads to it.
    Box("North", {10.0f, 1.0f, 14.0f}, {6.0f, 2.0f, 1.0f}, kObstacle);
    Box("South", {10.0f, 1.0f, 8.0f}, {6.0f, 2.0f, 1.0f}, kObstacle);
    Box("East", {13.0f, 1.0f, 11.0f}, {1.0f, 2.0f, 7.0f}, kObstacle);
    Box("West", {7.0f, 1.0f, 11.0f}, {1.0f, 2.0f, 7.0f}, kObstacle);
    const NavMeshSurface& surface = Surface();
    const NavPath path = surface.FindPath({0.0f, 0.0f, -10.0f}, {10.0f, 0.0f, 11.0f});
    ASSERT_FALSE(path.corners.empty());
    EXPECT_TRUE(path.partial);
    // The ring's outer faces are 3.5 from the goal to the south and west, and the agent's radius
    // makes that about 4, so ending within 5 means the way goes right up to the ring.
    EXPECT_LT(glm::distance(path.corners.back(), Vec3{10.0f, 0.0f, 11.0f}), 5.0f);
}

TEST_F(NavMeshTest, OnlyStillCollidersOnTheChosenLayersAreBaked) {
    // A crate with a body, a trigger and a collider on another layer all leave the way open.
    Box("Crate", {0.0f, 1.0f, -5.0f}, {6.0f, 2.0f, 1.0f}, kObstacle).Owner().AddComponent<RigidBody>();
    Box("Zone", {0.0f, 1.0f, -7.0f}, {6.0f, 2.0f, 1.0f}, kObstacle).SetTrigger(true);
    Box("Sign", {0.0f, 1.0f, -9.0f}, {6.0f, 2.0f, 1.0f}, 0);
    // A ramp steeper than an agent can climb is not walked on.
    Box("Ramp", {-12.0f, 2.0f, -12.0f}, {6.0f, 1.0f, 6.0f}, kGround)
        .Owner()
        .SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
    const NavMeshSurface& surface = Surface();
    const NavPath path = surface.FindPath({0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -12.0f});
    // Just the start and the goal, with no turn between them.
    ASSERT_EQ(path.corners.size(), 2u) << "straight ahead";
    // The ramp is on the walkable layer, so its slope alone keeps it out. Asking at its centre, 2
    // above the ground, must therefore give a point down on the ground.
    const std::optional<Vec3> onTheRamp = surface.NearestPoint({-12.0f, 2.0f, -12.0f});
    ASSERT_TRUE(onTheRamp.has_value());
    EXPECT_LT(onTheRamp->y, 0.3f) << "only the ground around it";
}

TEST_F(NavMeshTest, ASurfaceWithNothingWalkableBelowItIsNotBaked) {
    // Starts before the bake, since the error is logged while Surface() runs.
    LogCapture log;
    // The ground is still there and still baked over, but as an obstacle, which leaves nothing to
    // walk on.
    map->FindChild("Ground")->SetLayer(kObstacle);
    const NavMeshSurface& surface = Surface();
    EXPECT_FALSE(surface.IsBaked());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The navigation surface of Map could not be baked"));
    // Queries on a surface that failed to bake answer with nothing found, so callers need not
    // check IsBaked() first.
    EXPECT_FALSE(surface.NearestPoint({0.0f, 0.0f, -10.0f}).has_value());
    EXPECT_TRUE(surface.FindPath({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 10.0f}).corners.empty());
}

TEST_F(NavMeshTest, AnAgentWantsToGoAlongItsWayAndStopsAtItsEnd) {
    const NavMeshSurface& surface = Surface();
    NavMeshAgent& agent = Agent({0.0f, 0.5f, -10.0f});
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0.0f}) << "no way yet";
    const Vec3 goal{0.0f, 0.5f, 10.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_TRUE(agent.HasPath());

    // The same question put to the surface directly, to have the corners the agent should be
    // following.
    const std::vector<Vec3> corners = surface.FindPath(agent.Owner().Position(), goal).corners;
    const Vec3 wanted = agent.DesiredVelocity();
    EXPECT_NEAR(Magnitude(wanted), 4.0f, 1e-3f);
    // The first corner is the start itself brought onto the mesh, so the first leg runs from
    // corners[0] to corners[1].
    EXPECT_GT(glm::dot(Normalize(wanted), Normalize(corners[1] - corners[0])), 0.999f)
        << "toward the first corner";
    const float before = agent.RemainingDistance();
    EXPECT_NEAR(before, PathLength(corners.front(), corners), 0.05f);

    // The object moves; the agent follows it and never moves it itself.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        // Puts the object 0.1 short of each inner corner, back along the leg that leads there, and
        // lifts it by the 0.5 it stands above the ground. From each of these places less of the
        // way must be left than at the start.
        agent.Owner().SetPosition(corners[i] + Vec3{0.0f, 0.5f, 0.0f} -
                                  Normalize(corners[i] - corners[i - 1]) * 0.1f);
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_LT(agent.RemainingDistance(), before);
    }
    // With 1.5 left and a stopping distance of 2 the agent wants to stand still, yet the remaining
    // distance is still reported in full.
    agent.stoppingDistance = 2.0f;
    agent.Owner().SetPosition(goal - Vec3{0.0f, 0.0f, 1.5f});
    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_NEAR(agent.RemainingDistance(), 1.5f, 0.1f);
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0.0f}) << "within the stopping distance";
    EXPECT_EQ(agent.Owner().Position(), (goal - Vec3{0.0f, 0.0f, 1.5f}));
}

TEST_F(NavMeshTest, AnAgentPlansAgainWhenItsObjectOrItsDestinationJumps) {
    Surface();
    NavMeshAgent& agent = Agent({0.0f, 0.5f, -10.0f});
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    EXPECT_GT(agent.DesiredVelocity().x, 0.0f) << "east, round the wall's end";

    agent.Owner().SetPosition({15.0f, 0.5f, 5.0f});  // past the wall
    // The destination was not set again: asking for the velocity is enough for the agent to notice
    // the jump and plan from the new place. From (15, 5) the goal at (0, 10) is in the open, 15
    // west and 5 north.
    EXPECT_LT(agent.DesiredVelocity().x, 0.0f) << "straight on west";
    EXPECT_NEAR(agent.RemainingDistance(), std::sqrt(225.0f + 25.0f), 0.1f);

    // x = 15 is east of the wall's end at 10, so the way from z = 5 to z = -10 is a straight 15.
    ASSERT_TRUE(agent.SetDestination({15.0f, 0.5f, -10.0f}));  // back behind the wall
    EXPECT_LT(agent.DesiredVelocity().z, 0.0f);
    EXPECT_NEAR(agent.RemainingDistance(), 15.0f, 0.1f);
}

TEST_F(NavMeshTest, AnAgentOffTheMeshOrSwitchedOffWantsNothing) {
    Surface();
    NavMeshAgent& agent = Agent({0.0f, 0.5f, -10.0f});
    // A refused destination leaves the agent without a way, and the agent can still be given a
    // good one afterwards.
    EXPECT_FALSE(agent.SetDestination({100.0f, 0.0f, 0.0f})) << "off the mesh";
    EXPECT_FALSE(agent.HasPath());
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    // Switching off drops the way, and destinations are refused until the agent is on again.
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0.0f});
    EXPECT_FALSE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    EXPECT_NE(agent.DesiredVelocity(), Vec3{0.0f});
}

TEST_F(NavMeshTest, AWayPlannedOnAnEarlierBakeIsPlannedAgain) {
    NavMeshSurface& surface = Surface();
    NavMeshAgent& agent = Agent({0.0f, 0.5f, -10.0f});
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    // Taking the wall away changes nothing in the mesh until the bake below.
    map->FindChild("Wall")->SetActive(false);
    ASSERT_TRUE(surface.Bake());
    // Unlike a jump of the object, a new bake does not make the agent plan by itself: it wants
    // nothing until SetDestination is called again.
    EXPECT_EQ(agent.DesiredVelocity(), Vec3{0.0f}) << "the old way is gone";
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.5f, 10.0f}));
    EXPECT_GT(Normalize(agent.DesiredVelocity()).z, 0.999f) << "straight across now";
}

}  // namespace
}  // namespace engine::testing
