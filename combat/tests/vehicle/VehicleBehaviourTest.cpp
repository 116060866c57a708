/*
 * Puts cars in a test arena and checks how driving requests turn into motion. A request such as
 * ControlAcceleration or ControlTurning leaves a number in the vehicle, which a frame then uses up
 * to move the car's physics sphere, and the vehicle follows that sphere. Some tests read the
 * number straight after the request, with no frame run; others repeat the request through Drive
 * and measure speed, position or yaw. Changes to settings_ come before Car, because the vehicle
 * takes its tuning as it is created. Tests that want no ground leave out Arena and start the car
 * high up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/tests/VehicleArena.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"

namespace Tarvo::VehicleController::testing {
namespace {

class VehicleBehaviourTest : public VehicleArenaTest {};

// Signed heading in degrees, so that a left turn reads as negative: a world angle of 350 comes
// back as -10.
float Yaw(const VehicleBehaviour& vehicle) {
    return engine::DeltaAngle(0.0f, vehicle.Owner().WorldEulerAngles().y);
}

TEST_F(VehicleBehaviourTest, TakesItsTuningAtCreation) {
    // Has to be set before Car, which hands the value on to the sphere.
    settings_->angularDrag = 0.7f;
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    EXPECT_EQ(car.vehicle->MaxSpeed, 30.0f);
    EXPECT_EQ(car.vehicle->Steering, 80.0f);
    EXPECT_EQ(car.vehicle->Acceleration, 5.0f);
    EXPECT_EQ(car.vehicle->defaultAcceleration, 5.0f);
    EXPECT_FLOAT_EQ(car.vehicle->rayMaxDistance, 0.6f);
    EXPECT_EQ(car.vehicle->physicsCube.Get(), car.vehicle->GetComponent<engine::RigidBody>());
    EXPECT_EQ(car.vehicle->rBodyCollider.Get(), car.sphere->GetComponent<engine::SphereCollider>());
    EXPECT_EQ(car.vehicle->container->Name(), "Container");
    EXPECT_EQ(car.vehicle->wheelFrontLeftParent->Name(), "FrontLeftPivot");
    EXPECT_EQ(car.vehicle->vehicleWheels.size(), 4u);
    EXPECT_FLOAT_EQ(car.sphere->AngularDrag(), 0.7f);
    EXPECT_FLOAT_EQ(car.sphere->Drag(), 1.5f);
    // The vehicle's own body is kinematic: forces act on the sphere, and the vehicle is placed
    // after it.
    EXPECT_TRUE(car.vehicle->physicsCube->IsKinematic());
}

TEST_F(VehicleBehaviourTest, WithoutSettingsItKeepsZeroLimits) {
    Arena();
    settings_->acceleration = 9.0f;
    TestCar car = Car({0, 0.5f, 0});
    car.vehicle->vehicleSettings = nullptr;
    car.vehicle->MaxSpeed = 0.0f;
    // With no settings to read, the call leaves the zero written above instead of bringing back
    // 30.
    car.vehicle->SetVehicleSettings();
    EXPECT_EQ(car.vehicle->MaxSpeed, 0.0f);
    car.vehicle->ControlBrake();  // reads an unedited asset's threshold instead of failing
    // At rest a brake request is a reverse at -MaxSpeed, here -0. The comparison takes 0 and -0 as
    // equal, so the sign is not tested.
    EXPECT_EQ(car.vehicle->speed, -0.0f);
}

TEST_F(VehicleBehaviourTest, MissingBodyIsReportedAtCreation) {
    // Must exist before the component is added, since the error is logged during creation.
    engine::LogCapture log;
    SceneObject& self = SceneObject::Create("Lonely");
    self.AddComponent<VehicleBehaviour>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Vehicle body for Lonely has not been assigned on the VehicleBehaviour"));
}

TEST_F(VehicleBehaviourTest, AcceleratesToTheSteadySpeedItsDragAllows) {
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    // The request is repeated for every frame because a frame resets it to zero. 150 frames at 30
    // a second give five seconds, enough for the speed to settle.
    Drive(150, [&car] { car.vehicle->ControlAcceleration(); });
    // Each step the sphere keeps 1 - drag x step of its speed and gains maxSpeed x step.
    EXPECT_NEAR(car.vehicle->currentSpeed, 30.0f / car.sphere->Drag(), 0.05f);
    EXPECT_NEAR(car.vehicle->speedTarget, 30.0f, 1e-3f);
    EXPECT_TRUE(car.vehicle->OnGround);
    EXPECT_NEAR(car.sphere->Position().y, 0.5f, 0.02f);
    // The vehicle follows the sphere to where the last step began.
    EXPECT_LT(glm::distance(car.vehicle->Owner().Position(), car.sphere->Position()), 20.0f * 0.02f + 1e-3f);
}

TEST_F(VehicleBehaviourTest, CarNobodyDrivesComesToRest) {
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    Drive(60, [&car] { car.vehicle->ControlAcceleration(); });
    // Twenty seconds without a request. The bound below is on the squared speed, so 1e-4 means
    // slower than 0.01 m/s.
    engine_->RunFrames(600);
    EXPECT_LT(car.vehicle->GetVehicleVelocitySqrMagnitude(), 1e-4f);
}

struct BrakeCase {
    std::string name;
    Vec3 velocity;
    // What ControlBrake leaves in speed: a lowered request when it brakes, the full negative one
    // when it reverses.
    float expectedSpeed;
};

class BrakeAgainstReverse : public VehicleBehaviourTest, public ::testing::WithParamInterface<BrakeCase> {};

// The threshold is compared with the squared length of the velocity: 100 + 25 + 25 = 150 still
// reverses, while 5.01 in z makes it about 150.1 and brakes. No frame runs, so the velocity is
// read as it was set.
TEST_P(BrakeAgainstReverse, SwitchesAtTheSquaredSpeedThreshold) {
    const TestCar car = Car({0, 50, 0});
    car.sphere->SetUseGravity(false);
    car.sphere->SetVelocity(GetParam().velocity);
    // A request already waiting tells the two outcomes apart: braking takes 5 off it and leaves
    // 15, reversing replaces it with -30.
    car.vehicle->speed = 20.0f;
    car.vehicle->ControlBrake();
    EXPECT_FLOAT_EQ(car.vehicle->speed, GetParam().expectedSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    AroundTheThreshold, BrakeAgainstReverse,
    ::testing::Values(BrakeCase{"exactly at the threshold reverses", {10, 5, 5}, -30.0f},  // 150
                      BrakeCase{"just above brakes", {10, 5, 5.01f}, 15.0f},               // 20 - breakSpeed
                      BrakeCase{"at rest reverses", {0, 0, 0}, -30.0f}),
    engine::testing::CaseName{});

// No frame runs in this test, so each request stays in its field to be read and the car remains at
// rest.
TEST_F(VehicleBehaviourTest, RequestsFollowBoostAndPenalties) {
    const TestCar car = Car({0, 50, 0});
    VehicleBehaviour& vehicle = *car.vehicle;
    // The argument becomes the new maximum and is not subtracted from the old one: 10 here, not 30
    // - 10. Passing the default back, as done further down, lifts the penalty.
    vehicle.MovementPenalty(10.0f);
    vehicle.ControlAcceleration();
    EXPECT_EQ(vehicle.speed, 10.0f);
    vehicle.Boost();
    vehicle.ControlAcceleration();
    EXPECT_EQ(vehicle.speed, 60.0f);  // boosting ignores the penalty
    vehicle.ControlAcceleration(3.0f);
    // While boosting, an explicit amount is ignored as well; it counts again once the boost has
    // stopped.
    EXPECT_EQ(vehicle.speed, 60.0f);
    vehicle.StopBoost();
    vehicle.ControlAcceleration(3.0f);
    EXPECT_EQ(vehicle.speed, 3.0f);
    vehicle.MovementPenalty(0.0f);
    vehicle.ControlBrake();
    EXPECT_EQ(vehicle.speed, 0.0f);  // no forward drive, so no reverse either
    vehicle.MovementPenalty(vehicle.DefaultMaxSpeed());
    EXPECT_EQ(vehicle.MaxSpeed, 30.0f);

    // Set by hand, as the car hangs in the air, where a turn may be dropped.
    vehicle.NearGround = true;
    vehicle.SteeringPenalty(20.0f);
    vehicle.ControlTurning(1);
    // Full input times the reduced steering of 20. With the default restored, half input to the
    // left gives -0.5 x 80 = -40.
    EXPECT_EQ(vehicle.rotate, 20.0f);
    vehicle.SteeringPenalty(vehicle.DefaultSteering());
    vehicle.ControlTurning(-0.5f);
    EXPECT_EQ(vehicle.rotate, -40.0f);
    vehicle.ControlStrafing(-1);
    // Strafing scales two limits by the same input: the maximum speed of 30 for the movement and
    // the steering of 80 for the tilt.
    EXPECT_EQ(vehicle.strafeSpeed, -30.0f);
    EXPECT_EQ(vehicle.strafeTilt, -80.0f);
}

struct TurnGateCase {
    std::string name;
    bool turnWhenStationary;
    bool turnInAir;
    Vec3 velocity;
    bool nearGround;
    bool turns;
};

class TurnGate : public VehicleBehaviourTest, public ::testing::WithParamInterface<TurnGateCase> {};

TEST_P(TurnGate, DropsTurnsWhenStillOrInTheAirAsTheSettingsSay) {
    const TurnGateCase& c = GetParam();
    settings_->turnWhenStationary = c.turnWhenStationary;
    settings_->turnInAir = c.turnInAir;
    const TestCar car = Car({0, 50, 0});
    car.sphere->SetUseGravity(false);
    car.sphere->SetVelocity(c.velocity);
    // Stands in for the ground check. It holds its value because no frame runs before the turn
    // request.
    car.vehicle->NearGround = c.nearGround;
    car.vehicle->ControlTurning(1);
    EXPECT_EQ(car.vehicle->rotate, c.turns ? 80.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Gates, TurnGate,
    ::testing::Values(TurnGateCase{"still and allowed", true, true, {0, 0, 0}, true, true},
                      TurnGateCase{"still and not allowed", false, true, {0, 0, 0}, true, false},
                      TurnGateCase{"just below moving", false, true, {0, 0, 0.3f}, true, false},  // 0.09
                      TurnGateCase{"moving", false, true, {0, 0.1f, 0.3f}, true, true},           // 0.1
                      TurnGateCase{"in the air and allowed", true, true, {0, 0, 0}, false, true},
                      TurnGateCase{"in the air and not allowed", true, false, {0, 0, 0}, false, false},
                      TurnGateCase{"on the ground, air turns off", true, false, {0, 0, 0}, true, true}),
    engine::testing::CaseName{});

// Nothing drives the car here, so its speed stays below the moving limit and the turn is dropped
// in each of the 60 frames.
TEST_F(VehicleBehaviourTest, StationaryCarDoesNotTurnWhenTheSettingsForbidIt) {
    settings_->turnWhenStationary = false;
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    Drive(60, [&car] { car.vehicle->ControlTurning(1); });
    EXPECT_NEAR(Yaw(*car.vehicle), 0.0f, 1e-3f);
}

TEST_F(VehicleBehaviourTest, CarInTheAirDoesNotTurnWhenTheSettingsForbidIt) {
    settings_->turnInAir = false;
    // No arena is built, so the car falls for the whole second without meeting a floor.
    const TestCar car = Car({0, 50, 0});
    Drive(30, [&car] { car.vehicle->ControlTurning(1); });
    EXPECT_FALSE(car.vehicle->NearGround);
    EXPECT_NEAR(Yaw(*car.vehicle), 0.0f, 1e-3f);
}

TEST_F(VehicleBehaviourTest, SteeringReversesWhileReversing) {
    Arena();
    const TestCar forward = Car({-20, 0.5f, 0});
    // Forty metres from the other car, so that the two do not touch while they turn.
    const TestCar backward = Car({20, 0.5f, 0});
    Drive(60, [&] {
        forward.vehicle->ControlAcceleration();
        forward.vehicle->ControlTurning(-1);
        // From rest this asks for reverse, since the squared speed is below the braking threshold.
        backward.vehicle->ControlBrake();
        backward.vehicle->ControlTurning(-1);
    });
    // Makes sure the car really was reversing; otherwise the yaw checks would prove nothing about
    // it.
    EXPECT_LT(backward.vehicle->speedTarget, 0.0f);
    EXPECT_LT(Yaw(*forward.vehicle), -10.0f);  // a left turn
    EXPECT_GT(Yaw(*backward.vehicle), 10.0f);  // the same request turns a reversing car the other way
    EXPECT_LT(backward.vehicle->currentSpeed, 0.0f);
}

// The share kept per step rises from 0.9 at drift 0 to 1 at drift 1, so 0.5 lies halfway at 0.95.
struct DriftCase {
    float drift;
    float keptPerStep;
};

class Drift : public VehicleBehaviourTest, public ::testing::WithParamInterface<DriftCase> {};

TEST_P(Drift, KeepsPartOfTheSidewaysVelocityEachStepNearTheGround) {
    settings_->drift = GetParam().drift;
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    // Without this, drag would also slow the slide and the power law below would not hold.
    car.sphere->SetDrag(0.0f);
    car.sphere->SetVelocity({10, 0, 0});  // sideways: the car faces +z
    // Steps are counted because frames and steps do not line up: ten frames last a third of a
    // second, which is not a whole number of 0.02 s steps.
    const std::int64_t before = engine::Time::PhysicsStepCount();
    engine_->RunFrames(10);
    const auto steps = static_cast<float>(engine::Time::PhysicsStepCount() - before);
    // The loss compounds: with 0.95 kept, 16 steps leave 10 x 0.95^16, about 4.4.
    EXPECT_NEAR(car.sphere->Velocity().x, 10.0f * std::pow(GetParam().keptPerStep, steps), 1e-3f);
    EXPECT_NEAR(car.sphere->Velocity().z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Grip, Drift,
                         ::testing::Values(DriftCase{1.0f, 1.0f}, DriftCase{0.0f, 0.9f},
                                           DriftCase{0.5f, 0.95f}));

TEST_F(VehicleBehaviourTest, InTheAirGravityAddsAndTheDriveIsATenth) {
    const TestCar car = Car({0, 500, 0});
    car.sphere->SetDrag(0.0f);
    // Starts at the full target, so that the drive is constant from the first step and the speed
    // grows in a straight line.
    car.vehicle->speedTarget = 30.0f;
    const std::int64_t before = engine::Time::PhysicsStepCount();
    Drive(30, [&car] { car.vehicle->ControlAcceleration(); });
    const float seconds = static_cast<float>(engine::Time::PhysicsStepCount() - before) * 0.02f;
    EXPECT_FALSE(car.vehicle->NearGround);
    // The vehicle adds a pull of 10 to the usual 9.81, so after one second the car falls at 19.81.
    // Forward it gains 3 a second, a tenth of the target of 30.
    EXPECT_NEAR(car.sphere->Velocity().y, -(9.81f + 10.0f) * seconds, 1e-2f);
    EXPECT_NEAR(car.sphere->Velocity().z, 3.0f * seconds, 1e-3f);
}

TEST_F(VehicleBehaviourTest, CarParkedAcrossASlopeIsHeldWhileOnePointingDownRolls) {
    Arena();
    const TestCar across = Car({120, kOnSlopeHeight, -10});
    // Turned by -90 degrees to face -x, which is downhill here. The 20 m between the cars in z
    // keeps them apart.
    const TestCar down = Car({120, kOnSlopeHeight, 10}, -90.0f);
    engine_->RunFrames(120);
    EXPECT_TRUE(across.vehicle->NearGround);
    EXPECT_TRUE(down.vehicle->NearGround);
    // Both creep at the speed where the resting hold balances what is left of the pull. The one
    // pointing down the slope keeps all of it; across the slope, the level right axis meets the fall
    // line at 20 degrees, so all but 1 - cos 20 of the pull is cancelled.
    const float downSpeed = glm::length(down.sphere->Velocity());
    const float acrossSpeed = glm::length(across.sphere->Velocity());
    // Shows that the car really rolls, and keeps the ratio below from dividing by almost nothing.
    EXPECT_GT(downSpeed, 0.9f);
    EXPECT_LT(down.sphere->Velocity().x, 0.0f);
    // 1 - cos 20 is about 0.06, so the car across the slope creeps at roughly a seventeenth of the
    // other's speed.
    EXPECT_NEAR(acrossSpeed / downSpeed, 1.0f - std::cos(20.0f * engine::Deg2Rad), 0.005f);
}

TEST_F(VehicleBehaviourTest, BoostTimerBoostsForItsLength) {
    const TestCar car = Car({0, 50, 0});
    VehicleBehaviour& vehicle = *car.vehicle;
    vehicle.OneShotBoost(1.0f);
    EXPECT_TRUE(vehicle.IsBoosting());
    engine_->RunFrames(15);
    vehicle.OneShotBoost(5.0f);  // already boosting: ignored
    // Had the five-second call replaced the first timer, the boost would still be running at this
    // point.
    engine_->RunFrames(16);      // 31 frames: past one second
    EXPECT_FALSE(vehicle.IsBoosting());
    // Three more seconds show that the ignored call was not kept for later.
    engine_->RunFrames(90);
    EXPECT_FALSE(vehicle.IsBoosting());
}

TEST_F(VehicleBehaviourTest, TimerEndsABoostStartedInBetween) {
    const TestCar car = Car({0, 50, 0});
    VehicleBehaviour& vehicle = *car.vehicle;
    vehicle.OneShotBoost(1.0f);
    engine_->RunFrames(10);
    // Ends the boost but not its timer, which is still due one second after it was started.
    vehicle.StopBoost();
    EXPECT_FALSE(vehicle.IsBoosting());
    vehicle.Boost();
    // 10 + 21 frames pass the first timer's second, so it ends the boost that was begun by hand in
    // the meantime.
    engine_->RunFrames(21);
    EXPECT_FALSE(vehicle.IsBoosting());
}

TEST_F(VehicleBehaviourTest, ChangedAccelerationShapesOneFrameStep) {
    const TestCar car = Car({0, 50, 0});
    VehicleBehaviour& vehicle = *car.vehicle;
    // A changed value lasts for one frame. The tick uses it as the blend factor, 10 / 30 = one
    // third of the way, and then puts back the default of 5.
    vehicle.Acceleration = 10.0f;
    vehicle.ControlAcceleration();
    engine_->Tick();
    const float dt = 1.0f / 30.0f;
    EXPECT_FLOAT_EQ(vehicle.speedTarget, engine::SmoothStep(0.0f, 30.0f, dt * 10.0f));
    EXPECT_EQ(vehicle.Acceleration, 5.0f);
    // The tick has used up the request, which is why a driver must ask again each frame.
    EXPECT_EQ(vehicle.speed, 0.0f);
}

TEST_F(VehicleBehaviourTest, FreeDrivingLeavesTheSphereAloneButStillTurns) {
    Arena();
    TestCar car = Car({0, 0.5f, 0});
    // Cuts the drive to the sphere while turn requests still reach the vehicle, so the two checks
    // at the end differ.
    car.vehicle->FreeDriving = true;
    Drive(30, [&car] {
        car.vehicle->ControlAcceleration();
        car.vehicle->ControlTurning(1);
    });
    EXPECT_LT(car.sphere->Velocity().z, 0.01f);
    EXPECT_GT(Yaw(*car.vehicle), 5.0f);
}

TEST_F(VehicleBehaviourTest, WheelsSpinByTheForwardSpeedOverTheFrontLeftWheelsHeight) {
    const TestCar car = Car({0, 50, 0});
    car.vehicle->FreeDriving = true;
    car.sphere->SetUseGravity(false);
    car.sphere->SetDrag(0.0f);
    // With drive, gravity and drag all out of play the sphere keeps exactly 7 m/s, so the wheel
    // angle depends on time alone.
    car.sphere->SetVelocity({0, 0, 7});
    EXPECT_FLOAT_EQ(car.vehicle->wheelRadius, 0.7f);  // the wheel renderer's full height
    engine_->RunFrames(3);
    // 7 m/s over 0.7 for a tenth of a second: one radian about each wheel's own x axis.
    for (const engine::Ref<SceneObject>& wheel : car.vehicle->vehicleWheels) {
        // The angle to the identity rotation gives the amount of turn without its direction; one
        // radian is about 57.3 degrees.
        EXPECT_NEAR(engine::Angle(wheel->LocalRotation(), engine::IdentityRotation()), engine::Rad2Deg,
                    0.01f);
    }
}

TEST_F(VehicleBehaviourTest, WheelsSpinOnlyWithAFrontLeftWheelToMeasure) {
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    car.vehicle->wheelRadius = 0.0f;  // as without a front-left wheel to measure
    SceneObject& wheel = *car.vehicle->backLeftWheel;
    const Quat before = wheel.LocalRotation();
    Drive(60, [&car] { car.vehicle->ControlAcceleration(); });
    // Proves that the car moved, so the unchanged wheel below cannot be put down to standing
    // still.
    EXPECT_GT(car.vehicle->currentSpeed, 5.0f);  // still measured
    EXPECT_EQ(wheel.LocalRotation(), before);
}

TEST_F(VehicleBehaviourTest, SetPositionPutsTheCarAtRest) {
    Arena();
    const TestCar car = Car({0, 0.5f, 0});
    // Builds up speed and turn first, so that SetPosition has something to clear.
    Drive(30, [&car] {
        car.vehicle->ControlAcceleration();
        car.vehicle->ControlTurning(1);
    });
    car.vehicle->SetPosition({30, 0.5f, 30}, engine::Euler(0, 90, 0));
    EXPECT_EQ(car.sphere->Velocity(), Vec3{0.0f});
    // A target left over would make the car drive off from its new place.
    EXPECT_EQ(car.vehicle->speedTarget, 0.0f);
    EXPECT_EQ(car.vehicle->Owner().Position(), (Vec3{30, 0.5f, 30}));
    // The vehicle's position is checked at once, the sphere's after a frame. The sphere must also
    // be awake, or it would not react to the physics there.
    engine_->Tick();
    EXPECT_NEAR(glm::distance(car.sphere->Position(), Vec3{30, 0.5f, 30}), 0.0f, 0.01f);
    EXPECT_FALSE(car.sphere->IsSleeping());
}

}  // namespace
}  // namespace Tarvo::VehicleController::testing
