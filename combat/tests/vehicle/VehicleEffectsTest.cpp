/*
 * Sets a car's velocity and ground state by hand, runs frames and checks that exhaust smoke and
 * skid trails both follow the single decision held in shouldEmmit. A separate test checks that a
 * propeller turns its blade at a rate in degrees per second.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/tests/VehicleArena.h"
#include "combat/vehicle/VehicleEffects.h"
#include "combat/vehicle/VehicleExamples.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/tests/core/CaseName.h"

namespace Tarvo::VehicleController::testing {
namespace {

struct EmissionCase {
    std::string name;
    Vec3 velocity;  // the car faces +z
    bool onGround;
    bool alwaysSmoke;
    bool emits;
};

class EmissionTable : public VehicleArenaTest, public ::testing::WithParamInterface<EmissionCase> {};

// A car must be on the ground and fast enough in each case; alwaysSmoke waives the slide angle
// alone. The angle is between velocity and heading: (5, 8.66) is 30 degrees off and emits, 15
// degrees does not.
TEST_P(EmissionTable, FollowsGroundSpeedAndSlide) {
    const EmissionCase& c = GetParam();
    const TestCar car = Car({0, 50, 0});
    // Held where it is, so that only the state below decides.
    car.vehicle->FreeDriving = true;
    car.vehicle->FreeRotation = true;
    car.sphere->SetUseGravity(false);
    car.sphere->SetDrag(0.0f);
    car.sphere->SetVelocity(c.velocity);
    VehicleEffects& effects = *car.vehicle->GetComponent<VehicleEffects>();
    effects.alwaysSmoke = c.alwaysSmoke;
    // Asserted rather than expected, because front() on an empty list is undefined.
    ASSERT_EQ(effects.exhaustEffect.size(), 1u);
    ASSERT_EQ(effects.trails.size(), 1u);
    const engine::ParticleSystem& smoke = *effects.exhaustEffect.front();
    const engine::TrailRenderer& skid = *effects.trails.front();

    for (int frame = 0; frame < 2; ++frame) {  // one frame decides, the next shows it
        // Written again before each frame, because the vehicle works out OnGround itself as it
        // runs and there is no floor under this car.
        car.vehicle->OnGround = c.onGround;
        engine_->Tick();
    }
    EXPECT_EQ(effects.shouldEmmit, c.emits);
    EXPECT_EQ(smoke.emissionEnabled, c.emits);
    EXPECT_EQ(skid.emitting, c.emits);
}

// With MaxSpeed 30 and the default threshold the squared speed must exceed 24.
INSTANTIATE_TEST_SUITE_P(
    AirSpeedAndAngle, EmissionTable,
    ::testing::Values(EmissionCase{"in the air nothing", {10, 0, 0}, false, true, false},
                      EmissionCase{"fast and straight without smoke", {0, 0, 10}, true, false, false},
                      EmissionCase{"fast and straight with smoke", {0, 0, 10}, true, true, true},
                      EmissionCase{"sliding past the angle", {5, 0, 8.66f}, true, false, true},  // 30 degrees
                      EmissionCase{
                          "turning below the angle", {2.59f, 0, 9.66f}, true, false, false},  // 15 degrees
                      EmissionCase{"sideways below the speed", {4.8f, 0, 0}, true, true, false},  // 23.04
                      EmissionCase{"sideways above the speed", {5, 0, 0}, true, false, true}),    // 25
    engine::testing::CaseName{});

TEST_F(VehicleArenaTest, PropellerSpinsAtItsRate) {
    SceneObject& plane = SceneObject::Create("Plane");
    SceneObject& blade = SceneObject::Create("Blade", &plane);
    auto& propeller = plane.AddComponent<Examples::ExamplePropeller>();
    propeller.propeller = &blade;
    // Degrees per second about each axis: 30 frames make one second, so the blade turns by 90.
    propeller.rotationSpeed = {0, 90, 0};
    engine_->RunFrames(30);
    EXPECT_NEAR(blade.LocalEulerAngles().y, 90.0f, 1e-2f);
}

}  // namespace
}  // namespace Tarvo::VehicleController::testing
