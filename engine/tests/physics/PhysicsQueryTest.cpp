/*
 * Casts rays and spheres and runs overlap queries against one fixed layout, checking which
 * colliders come back, in what order and with what contact data. Two tables drive the ray and
 * overlap cases, while single tests cover sphere casts, the global trigger switch and changes to
 * the scene. No test here runs a frame, so the queries have to pick up newly added or switched
 * colliders by themselves; a moved object is synced explicitly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/tests/core/CaseName.h"
#include "engine/tests/physics/PhysicsLayout.h"

namespace engine::testing {
namespace {

// Ground (top at 0), a wall across +z whose near face is at z = 9.5, a pillar behind it at z = 19.5,
// a trigger sphere of radius 1 at x = 5, and a body at x = -5 whose one collider sits on a child
// object two units ahead of it.
class QueryLayout : public PhysicsTest {
protected:
    QueryLayout() {
        Ground();
        // One unit deep around z = 10, the wall fills 9.5 to 10.5 and reaches up to height 2. The
        // pillar stands in its shadow for rays along +z from the origin, which is what the
        // nearest-hit cases need.
        Box(Place("Wall", {0.0f, 1.0f, 10.0f}, kObstacle), {10.0f, 2.0f, 1.0f});
        Box(Place("Pillar", {0.0f, 1.0f, 20.0f}, kObstacle), {1.0f, 2.0f, 1.0f});
        Sphere(Place("Trigger", {5.0f, 1.0f, 0.0f}), 1.0f, true);
        // The car has no collider of its own. Its bumper is placed locally, so it sits at (-5, 1,
        // 2) in the world and fills z from 1.5 to 2.5.
        SceneObject& car = Place("Car", {-5.0f, 1.0f, 0.0f});
        carBody = &Body(car, false);
        carBody->SetKinematic(true);
        Box(Place("Bumper", {0.0f, 0.0f, 2.0f}, kEnemy, &car), {1.0f, 1.0f, 1.0f});
    }

    RigidBody* carBody = nullptr;
};

// Gives a miss a name too, so one string comparison covers both outcomes without dereferencing an
// empty optional.
std::string NameOf(const std::optional<RaycastHit>& hit) {
    return hit ? hit->Object().Name() : "nothing";
}

struct RayCase {
    std::string name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    LayerMask mask;
    TriggerQuery triggers;
    std::string hit;  // object name, or "nothing"
    // Distance and normal are compared only after a hit, so cases that expect a miss leave them at
    // their defaults.
    float distance = 0.0f;
    Vec3 normal{0.0f};
};

// Joins the layout with a table row: every row runs as its own test on a newly built scene.
class RaycastAgainstLayout : public QueryLayout, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastAgainstLayout, FindsTheFirstColliderOnTheMask) {
    const RayCase& c = GetParam();
    const std::optional<RaycastHit> hit =
        World().Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers);
    // The name is asserted first, so a wrong collider ends the case before its distance and normal
    // are compared.
    ASSERT_EQ(NameOf(hit), c.hit);
    if (hit) {
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The distance is in world units whatever the length of the direction. For {0, 0, 7} and a
        // distance of 9.5 the point is at z = 9.5, not 66.5. The zero direction expects a miss and
        // so never reaches this `Normalize`.
        EXPECT_NEAR(glm::distance(hit->point, c.origin + Normalize(c.direction) * c.distance), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::distance(hit->normal, c.normal), 0.0f, 1e-3f);
    }
}

const Vec3 kDown{0.0f, -1.0f, 0.0f};
const Vec3 kAhead{0.0f, 0.0f, 1.0f};
const Vec3 kRight{1.0f, 0.0f, 0.0f};

// The distances follow from the layout. The trigger's near side is at 5 - 1 = 4, and the bumper,
// approached from z = 10, is met at its far face at 2.5, after 7.5. A reach of 9.0 ends half a
// unit short of the wall. With the bumper's layer removed, the same ray finds nothing, since a
// body's child collider is filtered by its own object's layer.
INSTANTIATE_TEST_SUITE_P(
    HitsMissesMasksAndTriggers, RaycastAgainstLayout,
    ::testing::Values(
        RayCase{"ground below",
                {0, 5, 0},
                kDown,
                100,
                kAllLayers,
                TriggerQuery::UseGlobal,
                "Ground",
                5,
                {0, 1, 0}},
        RayCase{"ground masked out",
                {0, 5, 0},
                kDown,
                100,
                MaskOf(kObstacle),
                TriggerQuery::UseGlobal,
                "nothing"},
        RayCase{"wall ahead",
                {0, 1, 0},
                kAhead,
                100,
                kAllLayers,
                TriggerQuery::UseGlobal,
                "Wall",
                9.5f,
                {0, 0, -1}},
        RayCase{"wall beyond reach", {0, 1, 0}, kAhead, 9.0f, kAllLayers, TriggerQuery::UseGlobal, "nothing"},
        RayCase{"nearest of two on the mask",
                {0, 1.5f, 0},
                kAhead,
                100,
                MaskOf(kObstacle),
                TriggerQuery::UseGlobal,
                "Wall",
                9.5f,
                {0, 0, -1}},
        RayCase{"unnormalised direction",
                {0, 1, 0},
                {0, 0, 7},
                100,
                kAllLayers,
                TriggerQuery::Ignore,
                "Wall",
                9.5f,
                {0, 0, -1}},
        RayCase{"trigger counted",
                {0, 1, 0},
                kRight,
                100,
                kAllLayers,
                TriggerQuery::Collide,
                "Trigger",
                4,
                {-1, 0, 0}},
        RayCase{"trigger counted by default",
                {0, 1, 0},
                kRight,
                100,
                kAllLayers,
                TriggerQuery::UseGlobal,
                "Trigger",
                4,
                {-1, 0, 0}},
        RayCase{"trigger not counted", {0, 1, 0}, kRight, 100, kAllLayers, TriggerQuery::Ignore, "nothing"},
        RayCase{"child collider of a body",
                {-5, 1, 10},
                -kAhead,
                100,
                kAllLayers,
                TriggerQuery::Ignore,
                "Bumper",
                7.5f,
                {0, 0, 1}},
        RayCase{"child collider on its own layer",
                {-5, 1, 10},
                -kAhead,
                100,
                kAllLayers & ~MaskOf(kEnemy),
                TriggerQuery::Ignore,
                "nothing"},
        RayCase{"zero direction", {0, 5, 0}, {0, 0, 0}, 100, kAllLayers, TriggerQuery::UseGlobal, "nothing"}),
    CaseName{});

TEST_F(QueryLayout, RayHitReportsTheColliderAndItsBody) {
    const std::optional<RaycastHit> hit = World().Raycast({-5, 1, 10}, -kAhead, 100);
    ASSERT_TRUE(hit);
    // The hit names the child that carries the collider, while `Body()` gives the body on its
    // parent. A collider without a body, like the ground, yields null.
    EXPECT_EQ(hit->collider, hit->Object().GetComponent<BoxCollider>());
    EXPECT_EQ(hit->Body(), carBody);
    EXPECT_EQ(World().Raycast({0, 5, 0}, kDown, 100)->Body(), nullptr);
}

TEST_F(QueryLayout, GlobalSwitchDecidesWhatDefaultQueriesDoWithTriggers) {
    // The switch applies to queries that leave the choice open; a query that asks for `Collide`
    // still sees the trigger. The table above shows that the switch starts out on.
    World().SetQueriesHitTriggers(false);
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 0}, kRight, 100)), "nothing");
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 0}, kRight, 100, kAllLayers, TriggerQuery::Collide)), "Trigger");
}

TEST_F(QueryLayout, RayStartingInsideAColliderPassesThroughIt) {
    // The ray starts at the wall's centre. Both objects are on the mask, so the wall is skipped
    // because the ray begins inside it, not because of its layer.
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 10}, kAhead, 100, MaskOf(kObstacle))), "Pillar");
}

TEST_F(QueryLayout, SphereCastStopsWhereTheSphereFirstTouches) {
    // The distance is how far the centre travels, 9.5 - 0.5 = 9.0, while the point lies on the
    // wall itself at 9.5. At height 1.5 the sphere's underside stays at 1.0, clear of the ground.
    // With a reach of 8.0 its front gets only to 8.5.
    const std::optional<RaycastHit> hit = World().SphereCast({0, 1.5f, 0}, 0.5f, kAhead, 100);
    ASSERT_EQ(NameOf(hit), "Wall");
    EXPECT_NEAR(hit->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit->normal, Vec3{0, 0, -1}), 0.0f, 1e-3f);
    EXPECT_EQ(NameOf(World().SphereCast({0, 1.5f, 0}, 0.5f, kAhead, 8.0f)), "nothing");
    EXPECT_EQ(NameOf(World().SphereCast({0, 1.5f, 0}, 0.5f, kAhead, 100, MaskOf(kGround))), "nothing");
}

TEST_F(QueryLayout, SphereCastPassesOverWhatItStartsIn) {
    // The sphere rests on the ground where it starts: the ground is not hit, the wall is.
    EXPECT_EQ(NameOf(World().SphereCast({0, 1.0f, 0}, 1.0f, kAhead, 100, kAllLayers, TriggerQuery::Ignore)),
              "Wall");
}

TEST_F(QueryLayout, SphereCastAllListsEveryColliderOnceNearestFirst) {
    // Unlike the single cast, this one does list what the sphere touches at the start. The ground
    // comes first, at distance 0, with the start centre as its point and the reversed direction as
    // its normal, in place of a real contact. The others follow at 9.5 - 1 = 8.5 and 19.5 - 1 =
    // 18.5.
    const std::vector<RaycastHit> hits =
        World().SphereCastAll({0, 1.0f, 0}, 1.0f, kAhead, 30, kAllLayers, TriggerQuery::Ignore);
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& hit : hits) {
        names.push_back(hit.Object().Name());
        distances.push_back(hit.distance);
    }
    // The names are compared unsorted, because nearest first is part of the contract. As an
    // assertion it also guards the indexing below.
    ASSERT_EQ(names, (std::vector<std::string>{"Ground", "Wall", "Pillar"}));
    EXPECT_FLOAT_EQ(distances[0], 0.0f);
    EXPECT_NEAR(distances[1], 8.5f, 1e-3f);
    EXPECT_NEAR(distances[2], 18.5f, 1e-3f);
    EXPECT_EQ(hits[0].point, (Vec3{0, 1, 0}));
    EXPECT_EQ(hits[0].normal, -kAhead);
}

TEST_F(QueryLayout, SphereCastAllHonoursMaskAndTriggers) {
    auto names = [this](LayerMask mask, TriggerQuery triggers) {
        std::vector<std::string> found;
        // At this height the sphere clears the ground, so the trigger is the only collider along
        // the path. It sits on layer 0, the default of `Place`, which is why the obstacle mask
        // drops it.
        for (const RaycastHit& hit : World().SphereCastAll({0, 1.5f, 0}, 0.5f, kRight, 10, mask, triggers)) {
            found.push_back(hit.Object().Name());
        }
        return found;
    };
    EXPECT_EQ(names(kAllLayers, TriggerQuery::Collide), (std::vector<std::string>{"Trigger"}));
    EXPECT_EQ(names(kAllLayers, TriggerQuery::Ignore), (std::vector<std::string>{}));
    EXPECT_EQ(names(MaskOf(kObstacle), TriggerQuery::Collide), (std::vector<std::string>{}));
}

struct OverlapCase {
    std::string name;
    Vec3 center;
    float radius;
    LayerMask mask;
    TriggerQuery triggers;
    // In alphabetical order, because the test sorts what it finds before comparing.
    std::vector<std::string> found;
};

class OverlapAgainstLayout : public QueryLayout, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapAgainstLayout, FindsEveryColliderOnceOnTheMask) {
    const OverlapCase& c = GetParam();
    std::vector<std::string> names;
    for (Collider* collider : World().OverlapSphere(c.center, c.radius, c.mask, c.triggers)) {
        names.push_back(collider->Owner().Name());
    }
    // The query's order is not under test. Sorting keeps duplicates, so a collider reported twice
    // would still fail the case.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, c.found);
}

// Bare contact counts as an overlap: a sphere of radius 1 at height 1 just reaches the ground's
// top at 0. So does lying wholly inside: the small sphere is 0.5 from the trigger's centre and
// reaches 0.7 at most, within its radius of 1.
INSTANTIATE_TEST_SUITE_P(
    HitsMissesMasksAndTriggers, OverlapAgainstLayout,
    ::testing::Values(
        OverlapCase{"nothing in open air", {0, 5, 0}, 1, kAllLayers, TriggerQuery::Collide, {}},
        OverlapCase{"touching the ground", {0, 1, 0}, 1, kAllLayers, TriggerQuery::Collide, {"Ground"}},
        OverlapCase{
            "wall and ground", {0, 0.5f, 9.5f}, 1, kAllLayers, TriggerQuery::Collide, {"Ground", "Wall"}},
        OverlapCase{
            "wall alone by mask", {0, 0.5f, 9.5f}, 1, MaskOf(kObstacle), TriggerQuery::Collide, {"Wall"}},
        OverlapCase{"inside the trigger", {5, 1.5f, 0}, 0.2f, kAllLayers, TriggerQuery::Collide, {"Trigger"}},
        OverlapCase{"trigger not counted", {5, 1.5f, 0}, 0.2f, kAllLayers, TriggerQuery::Ignore, {}},
        OverlapCase{
            "child collider of a body", {-5, 1, 2}, 0.2f, kAllLayers, TriggerQuery::Ignore, {"Bumper"}}),
    CaseName{});

TEST_F(QueryLayout, QueriesSeeCollidersAddedSinceTheLastStep) {
    // Stands in front of the wall and is queried straight away, with neither a step nor a sync in
    // between.
    Box(Place("Crate", {0.0f, 1.0f, 5.0f}, kObstacle), {1.0f, 1.0f, 1.0f});
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 0}, kAhead, 100)), "Crate");
}

TEST_F(QueryLayout, QueriesForgetCollidersSwitchedOff) {
    // The reference stays usable while the wall is inactive, so the same object can be switched
    // back on and found again.
    SceneObject& wall = World().Raycast({0, 1, 0}, kAhead, 100)->Object();
    wall.SetActive(false);
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 0}, kAhead, 100)), "Pillar");
    wall.SetActive(true);
    EXPECT_EQ(NameOf(World().Raycast({0, 1, 0}, kAhead, 100)), "Wall");
}

TEST_F(QueryLayout, MovedObjectsAreSeenOnceSynced) {
    SceneObject& wall = World().Raycast({0, 1, 0}, kAhead, 100)->Object();
    wall.SetPosition({0.0f, 1.0f, 5.0f});
    // Carries the new pose into physics without running a step. The near face is then at 5 - 0.5 =
    // 4.5.
    World().SyncTransforms();
    EXPECT_NEAR(World().Raycast({0, 1, 0}, kAhead, 100)->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
