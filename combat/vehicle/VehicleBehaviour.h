#pragma once
// The arcade controller every car drives through: a rolling physics sphere that takes every force,
// and the visible vehicle (this component's object, with its model) that follows the sphere, turns,
// leans and spins its wheels.
//
// Callers make one-shot requests: a drive, brake or strafe request lasts until the next frame step,
// a turn request until the next physics step, so continuous motion is requested every frame. The
// speeds are accelerations on the sphere; the speed a car settles at follows from them and the
// sphere's drag.

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/combat/VehicleBehaviourSettings.h"

namespace Tarvo::VehicleController {

// Wheel layout; wheels spin only for the first two.
enum class VehicleType { FourWheels = 0, TwoWheels = 1, None = 2 };
constexpr auto NamesOf(VehicleType) {
    return engine::EnumNames<VehicleType>({{VehicleType::FourWheels, "FourWheels"},
                                           {VehicleType::TwoWheels, "TwoWheels"},
                                           {VehicleType::None, "None"}});
}

class VehicleBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleBehaviour>& type);

    // Set up in content.
    engine::Ref<engine::SceneObject> vehicleModel;  // the visible model, a child of this object
    engine::Ref<engine::RigidBody> physicsSphere;   // the rolling sphere that carries the car
    engine::Ref<engine::RigidBody> physicsCube;     // the body on this object; never moved here
    engine::Ref<engine::SceneObject> vehicleBody;   // the part that leans; required
    VehicleType vehicleType = VehicleType::FourWheels;
    engine::Ref<engine::SceneObject> frontLeftWheel;  // each wheel optional
    engine::Ref<engine::SceneObject> frontRightWheel;
    engine::Ref<engine::SceneObject> backLeftWheel;
    engine::Ref<engine::SceneObject> backRightWheel;
    engine::AssetRef<VehicleBehaviourSettings> vehicleSettings;  // applied by SetVehicleSettings

    // Found at creation.
    engine::Ref<engine::SceneObject> container;  // first child of the model; the two-wheel lean moves it
    engine::Ref<engine::SceneObject> wheelFrontLeftParent;  // the front wheels' steering pivots
    engine::Ref<engine::SceneObject> wheelFrontRightParent;

    float speed = 0.0f;         // drive acceleration requested since the last frame step (0: none)
    float speedTarget = 0.0f;   // drive acceleration applied in each physics step; eases toward speed
    float currentSpeed = 0.0f;  // signed forward speed, m/s along this object's forward axis
    float rotate = 0.0f;        // turn requested since the last physics step
    float tiltTarget = 0.0f;    // eased lean of the two-wheel tilt
    float twoWheelVehicleBodyTilt = 0.0f;  // the container's roll, degrees
    float strafeSpeed = 0.0f;              // strafe request
    float strafeTarget = 0.0f;             // its eased value
    float strafeTilt = 0.0f;               // the lean request that goes with it
    float wheelRadius = 0.0f;              // full height of the front-left wheel; 0 without one
    float rayMaxDistance = 0.0f;           // the model's height under this object

    bool FreeRotation = false;  // no turning, steering, leaning or wheel spin
    bool FreeDriving = false;   // no grounding, rays, alignment, forces, drift, following or slope countering
    bool isBoosting = false;    // forward drives request boostSpeed

    engine::Vec3 containerBase{0.0f};         // the container's local position at creation
    engine::Vec3 modelHeightOffGround{0.0f};  // where this object sits above the sphere's centre
    engine::Ref<engine::SphereCollider> rBodyCollider;
    std::vector<engine::Ref<engine::SceneObject>>
        vehicleWheels;  // front left, front right, back left, back right

    float Acceleration = 0.0f;  // ease rate of the next frame step; reset to defaultAcceleration after it
    float defaultAcceleration = 0.0f;
    float MaxSpeed = 0.0f;      // current forward drive; reverse is its negative
    float Steering = 0.0f;      // current turn request per unit of direction
    float RotateTarget = 0.0f;  // eased turn: yaw, front-wheel angle and lean
    bool NearGround = false;    // the long ground ray hit
    bool OnGround = false;      // the short ground ray hit

    // The asset's values, or an unedited asset's while none is set.
    const VehicleBehaviourSettings& Settings() const;
    float DefaultMaxSpeed() const { return Settings().maxSpeed; }
    float DefaultSteering() const { return Settings().steering; }
    bool IsBoosting() const { return isBoosting; }
    engine::Vec3 GetVehicleVelocity() const;
    float GetVehicleVelocitySqrMagnitude() const;

    void ControlAcceleration();
    void ControlAcceleration(float mySpeed);
    // Brakes while faster than the asset's threshold, reverses at or below it.
    void ControlBrake();
    // Negative turns left; dropped while still (unless turnWhenStationary) or in the air (unless
    // turnInAir).
    void ControlTurning(float direction);
    void ControlTurning(int direction) { ControlTurning(static_cast<float>(direction)); }
    void ControlStrafing(int direction);
    void Boost() { isBoosting = true; }
    void StopBoost() { isBoosting = false; }
    // Boosts for `boostLength` seconds of game time, unless already boosting.
    void OneShotBoost(float boostLength);
    // A replacement, not a reduction; undo with DefaultMaxSpeed.
    void MovementPenalty(float speedPenalty) { MaxSpeed = speedPenalty; }
    void SteeringPenalty(float steerPenalty) { Steering = steerPenalty; }
    void SetVehicleSettings();
    void SetAngularDrag();
    float GetCurrentSpeed() const { return currentSpeed; }
    // Puts the car at rest at `position`, facing `rotation`.
    void SetPosition(const engine::Vec3& position, const engine::Quat& rotation);

    void WakeStep() override;
    void FrameStep() override;
    void PhysicsStep() override;

private:
    void GetRequiredComponents();
    void GetWheelRadius();
    void CreateWheelList();
    engine::Sequence BoostTimer(float boostLength);

    void Accelerate(float dt);
    void Strafe(float dt);
    void SpinWheels(float dt);
    void CalculateTilt(float tilt, float dt);

    void Turn(float dt);
    void TurnFrontWheels();
    void BodyTiltOnMovement(float dt);
    void TwoWheelVehicleTilt(float dt);
    void GroundVehicle(float dt);
    // Casts the ground rays; the long ray's surface normal, zero when it hit nothing.
    engine::Vec3 CastGroundRays();
    void AlignModel(const engine::Vec3& groundNormal, float dt);
    void Drive();
    void Drift();
    void CounterSlopes(const engine::Vec3& groundNormal);
};

}  // namespace Tarvo::VehicleController
