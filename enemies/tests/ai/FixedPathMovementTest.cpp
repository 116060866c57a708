#include <gtest/gtest.h>

#include <vector>

#include "enemies/ai/FixedPathMovement.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/modes/IMapScript.h"

namespace enemies::testing {
namespace {

using Tarvo::VehicleController::VehicleBehaviour;
using Tarvo::VehicleController::VehicleBehaviourSettings;

class TestMap : public IMapScript {};

// Three test cars in a chain on a straight path 100 units long along x, its start at x = -50; the
// head carries the path follower and drives at a rate of its own.
class FixedPathTest : public EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        SceneObject& line = SceneObject::Create("Line");
        line.SetPosition({0.0f, 0.5f, 20.0f});
        path = &line.AddComponent<engine::BezierPath>();
        path->SetAnchors({{-50, 0, 0}, {0, 0, 0}, {50, 0, 0}}, false);
        for (int i = 0; i < 3; ++i) {
            SceneObject& car = Instantiate("Cars/TestCar", {10.0f * static_cast<float>(i), 0.5f, 0.0f},
                                           engine::IdentityRotation());
            VehicleBehaviour& vehicle = *car.FindChild("Vehicle")->GetComponent<VehicleBehaviour>();
            vehicle.FreeDriving = true;  // the path places it
            vehicles.push_back(&vehicle);
        }
        fast.maxSpeed = 50.0f;
        vehicles[0]->vehicleSettings = &fast;
        vehicles[0]->SetVehicleSettings();
        follower = &vehicles[0]->Owner().AddComponent<FixedPathMovement>();
        follower->CustomAIAwake(13.0f);
        follower->PathOffset = 4.0f;
        for (VehicleBehaviour* vehicle : vehicles) {
            follower->PositionRigidBody.emplace_back(vehicle);
        }
    }

    engine::BezierPath* path = nullptr;
    std::vector<VehicleBehaviour*> vehicles;
    VehicleBehaviourSettings fast;
    FixedPathMovement* follower = nullptr;
};

TEST_F(FixedPathTest, TheChainStartsOffsetAlongThePathAndMovesAtTheOwnersRate) {
    follower->followedPath = path;
    follower->SetOnPath();
    EXPECT_EQ(follower->AIType, AIType::FixedPath);
    // 4 x 100 / 100 x 3 vehicles, then 4 less for each next one.
    const std::vector<float> start{12.0f, 8.0f, 4.0f};
    ASSERT_EQ(follower->DistanceTravelledList.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(follower->DistanceTravelledList[i], start[i], 1e-3f) << i;
    }

    RunFor(10 * kPhysicsFrame);
    // The head's top speed of 50, read as a share of the path per second: 50 a second on this path.
    const std::vector<float> expected{22.0f, 18.0f, 14.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(follower->DistanceTravelledList[i], expected[i], 1e-3f) << i;
        const Vec3 point = path->PointAtDistance(expected[i], follower->endOfPathInstruction);
        EXPECT_NEAR(engine::Distance(vehicles[i]->Owner().Position(), point), 0.0f, 1e-3f) << i;
        EXPECT_NEAR(engine::Angle(vehicles[i]->Owner().Forward(), engine::axis::Right), 0.0f, 0.1f) << i;
        EXPECT_NEAR(engine::Angle(vehicles[i]->physicsSphere->Velocity(), engine::axis::Right), 0.0f, 0.5f)
            << i;
    }
    // Each sphere rolls along at its own top speed (less the drag of the last step).
    EXPECT_NEAR(vehicles[0]->physicsSphere->Velocity().x / vehicles[1]->physicsSphere->Velocity().x,
                50.0f / 30.0f, 1e-3f);
}

TEST_F(FixedPathTest, WithoutAPathOfItsOwnTheFollowerTakesTheCurrentMapsFirst) {
    testkit::StandInMatch& standIn = SceneObject::Create("GameManager").AddComponent<testkit::StandInMatch>();
    TestMap& otherMap = SceneObject::Create("FirstMap").AddComponent<TestMap>();
    TestMap& map = SceneObject::Create("SecondMap").AddComponent<TestMap>();
    map.MapPaths = {path};
    standIn.mapList = {otherMap, map};
    standIn.currentMapIndex = 1;
    follower->SetOnPath();
    EXPECT_EQ(follower->followedPath.Get(), path);
    EXPECT_EQ(follower->DistanceTravelledList.size(), 3u);
}

TEST_F(FixedPathTest, AChangedPathTakesEveryVehicleOnFromItsNearestPoint) {
    follower->followedPath = path;
    follower->SetOnPath();
    RunFor(kPhysicsFrame);
    follower->AIIsEnabled = false;  // the chain holds still while the path changes
    RunFor(kPhysicsFrame);
    // The vehicles stand at x = -37.0, -41.0 and -45.0; the new path starts 10 units further west.
    path->SetAnchors({{-60, 0, 0}, {40, 0, 0}}, false);
    const std::vector<float> expected{23.0f + 4.0f, 19.0f + 4.0f, 15.0f + 4.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(follower->DistanceTravelledList[i], expected[i], 1e-2f) << i;
    }
}

}  // namespace
}  // namespace enemies::testing
