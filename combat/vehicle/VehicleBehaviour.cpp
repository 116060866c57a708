/*
 * Turns driving commands into forces on a physics sphere and makes the visible car follow it. The
 * Control methods only note a wanted speed, turn or strafe; FrameStep eases the speeds towards
 * those wishes, PhysicsStep does the same for the turn, and both clear what they used, so a
 * command must be repeated to last. PhysicsStep then looks for ground, drives the sphere and moves
 * this object to it. WakeStep has to run first, because it stores the wheel pivots, heights and
 * ray length that the steps read.
 */
#include "combat/vehicle/VehicleBehaviour.h"

#include <cmath>
#include <optional>

#include "engine/anim/Renderer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace Tarvo::VehicleController {

using engine::Vec3;

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Below this squared speed a car nobody drives is eased to rest.
constexpr float kCreepSqrSpeed = 4.0f;
// At or above this squared speed a car counts as moving for turnWhenStationary.
constexpr float kStationarySqrSpeed = 0.1f;

const VehicleBehaviourSettings kUneditedSettings;

}  // namespace

// Lets the rest of the code read settings without testing for null. The fallback is a constant at
// namespace scope, so the returned reference stays valid.
const VehicleBehaviourSettings& VehicleBehaviour::Settings() const {
    return vehicleSettings ? *vehicleSettings : kUneditedSettings;
}

Vec3 VehicleBehaviour::GetVehicleVelocity() const {
    return physicsSphere ? physicsSphere->Velocity() : Vec3{0.0f};
}

float VehicleBehaviour::GetVehicleVelocitySqrMagnitude() const {
    return engine::SqrMagnitude(GetVehicleVelocity());
}

void VehicleBehaviour::ControlAcceleration() {
    ControlAcceleration(MaxSpeed);
}

// Sets only the wish; the car gets there through Accelerate. While boosting, the boost speed
// replaces the given speed, even a higher one.
void VehicleBehaviour::ControlAcceleration(float mySpeed) {
    speed = isBoosting ? Settings().boostSpeed : mySpeed;
}

void VehicleBehaviour::ControlBrake() {
    // The setting is compared with the squared speed, so a value of 100 means 10 units per second.
    // Above it the car brakes; at or below it the car goes straight to full reverse.
    if (GetVehicleVelocitySqrMagnitude() > Settings().maxSpeedToStartReverse) {
        // Taken off whatever was asked for since the last frame step: with a wish of 50 and a
        // brake speed of 20 it leaves 30, and with no throttle it asks for -20.
        speed -= Settings().breakSpeed;
    } else {
        speed = -MaxSpeed;
    }
}

void VehicleBehaviour::ControlTurning(float direction) {
    const bool moving =
        Settings().turnWhenStationary || GetVehicleVelocitySqrMagnitude() >= kStationarySqrSpeed;
    // NearGround is the result of the last physics step. A refused turn leaves rotate alone, so an
    // earlier request still counts.
    if (moving && (NearGround || Settings().turnInAir)) {
        rotate = Steering * direction;
    }
}

void VehicleBehaviour::ControlStrafing(int direction) {
    strafeTilt = Steering * static_cast<float>(direction);
    strafeSpeed = Settings().maxStrafingSpeed * 2.0f * static_cast<float>(direction);
}

void VehicleBehaviour::OneShotBoost(float boostLength) {
    // A call during a boost is ignored. It does not lengthen the boost, and it starts no second
    // timer that would call StopBoost at a different moment.
    if (!isBoosting) {
        StartSequence(BoostTimer(boostLength));
    }
}

// A coroutine that resumes after the wait. The length is passed by value and so is kept in the
// coroutine while it is suspended.
engine::Sequence VehicleBehaviour::BoostTimer(float boostLength) {
    Boost();
    co_await engine::WaitSeconds(boostLength);
    StopBoost();
}

// Without a settings asset the fields keep the values they have, unlike code that goes through
// Settings() and reads the defaults.
void VehicleBehaviour::SetVehicleSettings() {
    if (!vehicleSettings) {
        return;
    }
    // Both are set because Accelerate copies defaultAcceleration back into Acceleration at each
    // frame step; setting only Acceleration would last for one frame.
    Acceleration = defaultAcceleration = vehicleSettings->acceleration;
    MaxSpeed = vehicleSettings->maxSpeed;
    Steering = vehicleSettings->steering;
    // The model's distance from this object's origin, above or below: a local height of -0.5 gives
    // 0.5. CastGroundRays builds its ray lengths on it.
    rayMaxDistance = vehicleModel ? std::abs(vehicleModel->LocalPosition().y) : 0.0f;
    SetAngularDrag();
}

void VehicleBehaviour::SetAngularDrag() {
    // Exactly -1 means that the sphere keeps the angular drag it already has.
    if (Settings().angularDrag != -1.0f && physicsSphere) {
        physicsSphere->SetAngularDrag(Settings().angularDrag);
    }
}

// Moves the car at once instead of driving it there. The sphere is stopped and put to sleep before
// this object is moved, and woken once both are in place.
void VehicleBehaviour::SetPosition(const Vec3& position, const engine::Quat& rotation) {
    if (physicsSphere) {
        physicsSphere->SetVelocity(Vec3{0.0f});
        physicsSphere->SetAngularVelocity(Vec3{0.0f});
        physicsSphere->SetPosition(position);
    }
    // The eased speed goes as well as the wish; otherwise Drive would push the car on at its old
    // speed from the new place.
    rotate = speed = speedTarget = 0.0f;
    if (physicsSphere) {
        physicsSphere->Sleep();
    }
    Owner().SetPositionAndRotation(position, rotation);
    if (physicsSphere) {
        physicsSphere->WakeUp();
    }
}

void VehicleBehaviour::WakeStep() {
    GetRequiredComponents();
    CreateWheelList();
    SetVehicleSettings();
    physicsCube = GetComponent<engine::RigidBody>();
}

void VehicleBehaviour::GetRequiredComponents() {
    // A missing body is reported but does not stop the setup; BodyTiltOnMovement returns early
    // without one.
    if (!vehicleBody) {
        engine::Log::Error(
            "Vehicle body for " + Owner().Name() + " has not been assigned on the VehicleBehaviour",
            &Owner());
    }
    if (frontLeftWheel) {
        // Steering turns the wheel's parent while SpinWheels rolls the wheel itself, so the two
        // rotations do not disturb each other.
        wheelFrontLeftParent = frontLeftWheel->Parent();
        GetWheelRadius();
    }
    if (frontRightWheel) {
        wheelFrontRightParent = frontRightWheel->Parent();
    }
    if (vehicleModel && vehicleModel->ChildCount() > 0) {
        container = &vehicleModel->Child(0);
        // The resting position is remembered so that the two-wheel tilt adds its lift to a fixed
        // base; adding to the current position would let the container climb.
        containerBase = container->LocalPosition();
    }
    // Taken from the height at which the object stands when it wakes, and kept from then on as its
    // offset above the sphere. The object must be at its intended height before WakeStep.
    modelHeightOffGround = Vec3{0.0f, Owner().LocalPosition().y, 0.0f};
    if (physicsSphere) {
        rBodyCollider = physicsSphere->GetComponent<engine::SphereCollider>();
    }
}

// Needs a front-left wheel, which it uses without a test. A wheel without a renderer gives 0, and
// SpinWheels then leaves the wheels still.
void VehicleBehaviour::GetWheelRadius() {
    const engine::Renderer* renderer = frontLeftWheel->GetComponentInChildren<engine::Renderer>();
    wheelRadius = renderer != nullptr ? renderer->WorldBounds().Size().y : 0.0f;
}

void VehicleBehaviour::CreateWheelList() {
    // Emptied first so that a second call does not list a wheel twice. Unassigned wheels are left
    // out.
    vehicleWheels.clear();
    for (const engine::Ref<engine::SceneObject>& wheel :
         {frontLeftWheel, frontRightWheel, backLeftWheel, backRightWheel}) {
        if (wheel) {
            vehicleWheels.push_back(wheel);
        }
    }
}

void VehicleBehaviour::FrameStep() {
    const float dt = engine::Time::DeltaTime();
    // The order matters: Accelerate puts Acceleration back to its default before Strafe reads it,
    // so a temporary change of Acceleration affects the forward speed and not the strafing.
    Accelerate(dt);
    Strafe(dt);
    if ((vehicleType == VehicleType::FourWheels || vehicleType == VehicleType::TwoWheels) && !FreeRotation) {
        SpinWheels(dt);
    }
}

void VehicleBehaviour::Accelerate(float dt) {
    speedTarget = engine::SmoothStep(speedTarget, speed, dt * Acceleration);
    // With no new command the next target is 0, so the car slows down when the throttle is
    // released.
    speed = 0.0f;
    Acceleration = defaultAcceleration;
}

void VehicleBehaviour::Strafe(float dt) {
    strafeTarget = engine::SmoothStep(strafeTarget, strafeSpeed, dt * Acceleration);
    strafeSpeed = 0.0f;
    CalculateTilt(strafeTilt, dt);
    strafeTilt = 0.0f;
}

void VehicleBehaviour::SpinWheels(float dt) {
    // Signed along the car's forward, so the wheels roll backwards in reverse. It is stored before
    // the radius test and is therefore current even when nothing spins.
    currentSpeed = glm::dot(Owner().Forward(), GetVehicleVelocity());
    // Without a front-left wheel there is no radius to turn speed into spin.
    if (wheelRadius <= 0.0f) {
        return;
    }
    // Distance over radius gives radians. At speed 10, a step of 0.02 s and a radius of 0.5, that
    // is 0.2 / 0.5 = 0.4 radians, about 23 degrees.
    const float degrees = currentSpeed * dt / wheelRadius * kDegreesPerRadian;
    for (const engine::Ref<engine::SceneObject>& wheel : vehicleWheels) {
        if (wheel) {
            wheel->Rotate(Vec3{degrees, 0.0f, 0.0f});
        }
    }
}

// Strafe and Turn both pull the same tiltTarget, one in the frame step and one in the physics
// step, so the lean is a blend of the two.
void VehicleBehaviour::CalculateTilt(float tilt, float dt) {
    tiltTarget = engine::Lerp(tiltTarget, tilt, 4.0f * dt);
}

void VehicleBehaviour::PhysicsStep() {
    const float dt = engine::Time::DeltaTime();
    if (!FreeRotation) {
        Turn(dt);
        TurnFrontWheels();
        BodyTiltOnMovement(dt);
        if (Settings().twoWheelTilt) {
            TwoWheelVehicleTilt(dt);
        }
    }
    // Turning and tilting above still work without a sphere or with FreeDriving; everything below
    // moves the sphere.
    if (FreeDriving || !physicsSphere) {
        return;
    }
    GroundVehicle(dt);
    // Sets NearGround, which decides between ground and air forces in Drive and whether Drift
    // runs, so the rays must come before both.
    const Vec3 groundNormal = CastGroundRays();
    AlignModel(groundNormal, dt);
    Drive();
    if (NearGround) {
        Drift();
    }
    Owner().SetPosition(physicsSphere->Position() + modelHeightOffGround);
    if (Settings().stopSlopeSlide) {
        CounterSlopes(groundNormal);
    }
}

void VehicleBehaviour::Turn(float dt) {
    RotateTarget = engine::Lerp(RotateTarget, rotate, 4.0f * dt);
    CalculateTilt(rotate, dt);
    rotate = 0.0f;
    // Steering reverses while reversing.
    const float turn = speedTarget < 0.0f ? -RotateTarget : RotateTarget;
    const float yaw = Owner().WorldEulerAngles().y + turn;
    // Covers a share of 2 * dt of the way to the new yaw. With RotateTarget at 60 and a step of
    // 0.02 s, the car turns 60 * 0.04 = 2.4 degrees. The goal has no pitch or roll, so these fade
    // out too.
    Owner().SetRotation(engine::Slerp(Owner().Rotation(), engine::Euler(0.0f, yaw, 0.0f), 2.0f * dt));
}

void VehicleBehaviour::TurnFrontWheels() {
    for (const engine::Ref<engine::SceneObject>& pivot : {wheelFrontLeftParent, wheelFrontRightParent}) {
        if (pivot) {
            // The wheels show half the eased turn, 15 degrees for a RotateTarget of 30. The pivot
            // keeps its own x angle.
            pivot->SetLocalEulerAngles(Vec3{pivot->LocalEulerAngles().x, RotateTarget * 0.5f, 0.0f});
        }
    }
}

void VehicleBehaviour::BodyTiltOnMovement(float dt) {
    if (!vehicleBody) {
        return;
    }
    // Zero means different things for the two settings: a zero forwardTilt gives no pitch, while a
    // zero vehicleBodyTilt counts as 1. A RotateTarget of 30 then rolls the body by 5 degrees.
    // Both tests also avoid a division by zero or a lost roll.
    const float forwardTilt = Settings().forwardTilt;
    const float pitch = forwardTilt != 0.0f ? speedTarget / forwardTilt : 0.0f;
    const float bodyTilt = Settings().vehicleBodyTilt;
    const float roll = RotateTarget / 6.0f * (bodyTilt != 0.0f ? bodyTilt : 1.0f);
    vehicleBody->SetLocalRotation(
        engine::Slerp(vehicleBody->LocalRotation(), engine::Euler(pitch, 0.0f, roll), 4.0f * dt));
}

void VehicleBehaviour::TwoWheelVehicleTilt(float dt) {
    if (!container) {
        return;
    }
    // Leans against the sign of the tilt: a tiltTarget of 30 gives -20 degrees and lifts the
    // container by 20 / 2000 = 0.01.
    twoWheelVehicleBodyTilt = tiltTarget / -1.5f;
    container->SetLocalPosition(containerBase +
                                Vec3{0.0f, std::abs(twoWheelVehicleBodyTilt) / 2000.0f, 0.0f});
    container->SetLocalRotation(
        engine::Slerp(container->LocalRotation(),
                      engine::Euler(0.0f, RotateTarget * 0.125f, twoWheelVehicleBodyTilt), 10.0f * dt));
}

void VehicleBehaviour::GroundVehicle(float dt) {
    // Holds a car that nobody drives from creeping.
    if (speed == 0.0f && GetVehicleVelocitySqrMagnitude() < kCreepSqrSpeed) {
        // Takes off a share of 2 * dt of the velocity, 4 percent in a step of 0.02 s, so the car
        // settles gradually instead of stopping dead.
        physicsSphere->SetVelocity(engine::Lerp(GetVehicleVelocity(), Vec3{0.0f}, 2.0f * dt));
    }
}

// Casts two rays straight down from this object. With a ray distance, a height and a sphere radius
// of 0.5, the short one is 1.0 long and sets OnGround, and the long one is 2.5 and sets
// NearGround. The result is the normal from the long ray, or zero when it finds nothing, which
// AlignModel and CounterSlopes must be able to take.
Vec3 VehicleBehaviour::CastGroundRays() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    const Vec3 origin = Owner().Position();
    const Vec3 down{0.0f, -1.0f, 0.0f};
    const float shortRay = rayMaxDistance + modelHeightOffGround.y;
    const float sphereRadius = rBodyCollider ? rBodyCollider->Radius() : 0.0f;
    OnGround = physics.Raycast(origin, down, shortRay, Settings().groundMask).has_value();
    const std::optional<engine::RaycastHit> ground =
        physics.Raycast(origin, down, shortRay + 1.0f + sphereRadius, Settings().groundMask);
    NearGround = ground.has_value();
    return ground ? ground->normal : Vec3{0.0f};
}

void VehicleBehaviour::AlignModel(const Vec3& groundNormal, float dt) {
    if (!vehicleModel) {
        return;
    }
    // In the air the normal is zero, so the blend shortens the up vector without changing its
    // direction, and the model keeps its last tilt.
    const Vec3 up = engine::Lerp(vehicleModel->Up(), groundNormal, 8.0f * dt);
    vehicleModel->SetRotation(engine::FromToRotation(engine::axis::Up, up) *
                              engine::Euler(0.0f, Owner().WorldEulerAngles().y, 0.0f));
}

void VehicleBehaviour::Drive() {
    const engine::SceneObject& self = Owner();
    // In the air the drive force falls to a tenth and strafing has no effect, while the gravity
    // from the settings pulls the car down.
    if (NearGround) {
        physicsSphere->AddForce(self.Forward() * speedTarget, engine::ForceMode::Acceleration);
        physicsSphere->AddForce(self.Right() * strafeTarget, engine::ForceMode::Acceleration);
    } else {
        physicsSphere->AddForce(self.Forward() * (speedTarget / 10.0f), engine::ForceMode::Acceleration);
        physicsSphere->AddForce(Vec3{0.0f, -1.0f, 0.0f} * Settings().gravity,
                                engine::ForceMode::Acceleration);
    }
}

void VehicleBehaviour::Drift() {
    Vec3 local = Owner().InverseTransformDirection(GetVehicleVelocity());
    // Scales the sideways speed in each physics step near the ground. A drift of 0 keeps nine
    // tenths, so 5 becomes 4.5; a drift of 1 keeps all of it and lets the car slide. Forward and
    // vertical speed are untouched.
    local.x *= 0.9f + Settings().drift / 10.0f;
    physicsSphere->SetVelocity(Owner().TransformDirection(local));
}

void VehicleBehaviour::CounterSlopes(const Vec3& groundNormal) {
    // A zero normal means that no ground was found, so there is no slope to work out a direction
    // from.
    if (groundNormal == Vec3{0.0f}) {
        return;
    }
    const Vec3 gravity = engine::PhysicsWorld::Get().Gravity();
    const Vec3 across = engine::Normalize(glm::cross(-gravity, groundNormal));
    // Points down the slope. With gravity (0, -10, 0) and a 30 degree slope falling towards +x, it
    // is about (0.87, -0.5, 0) and gravity's pull along it is 5. A car standing across the slope
    // gets 5 * 0.87, about 4.3, back uphill; one facing straight down it gets nothing.
    const Vec3 fallLine = glm::cross(across, groundNormal);
    // Gravity's pull along the slope, cancelled as far as the slope runs across the car.
    physicsSphere->AddForce(
        -fallLine * std::abs(glm::dot(fallLine, Owner().Right())) * glm::dot(gravity, fallLine),
        engine::ForceMode::Acceleration);
}

// Lists the fields that are registered by name. Values worked out while running, such as speed and
// RotateTarget, are left out.
void VehicleBehaviour::Describe(engine::TypeBuilder<VehicleBehaviour>& type) {
    type.Field("vehicleModel", &VehicleBehaviour::vehicleModel)
        .Field("physicsSphere", &VehicleBehaviour::physicsSphere)
        .Field("vehicleBody", &VehicleBehaviour::vehicleBody)
        .Field("vehicleType", &VehicleBehaviour::vehicleType)
        .Field("frontLeftWheel", &VehicleBehaviour::frontLeftWheel)
        .Field("frontRightWheel", &VehicleBehaviour::frontRightWheel)
        .Field("backLeftWheel", &VehicleBehaviour::backLeftWheel)
        .Field("backRightWheel", &VehicleBehaviour::backRightWheel)
        .Field("vehicleSettings", &VehicleBehaviour::vehicleSettings)
        .Field("FreeRotation", &VehicleBehaviour::FreeRotation)
        .Field("FreeDriving", &VehicleBehaviour::FreeDriving);
}

}  // namespace Tarvo::VehicleController
