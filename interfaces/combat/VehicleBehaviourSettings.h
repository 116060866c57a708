#pragma once
// The vehicle controller's per-car tuning (combat/vehicle/VehicleBehaviour.h). It lives here because
// the car asset (interfaces/profile/CarStatsScriptable.h), which combat reads, names it.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/LayerTable.h"

namespace Tarvo::VehicleController {

// Per-car tuning, shared by every car that names it.
class VehicleBehaviourSettings : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<VehicleBehaviourSettings>& type);

    float acceleration = 5.0f;              // rate at which the applied drive follows the request
    float maxSpeed = 30.0f;                 // drive acceleration of a forward drive; negated for reverse
    float breakSpeed = 5.0f;                // taken off the requested drive by a brake while still fast
    float boostSpeed = 60.0f;               // drive acceleration of a forward drive while boosting
    float maxSpeedToStartReverse = 150.0f;  // squared speed at or below which a brake reverses
    float steering = 80.0f;                 // turn request per unit of direction
    float maxStrafingSpeed = 15.0f;         // sideways drive per unit of strafe direction (doubled)
    float gravity = 10.0f;                  // extra downward acceleration away from the ground
    float drift = 1.0f;                // sideways velocity kept per step near the ground: 0.9 + drift / 10
    float vehicleBodyTilt = 0.0f;      // multiplier of the body's sideways lean; 0 means 1
    float forwardTilt = 8.0f;          // divisor of the body's forward lean; 0 means none
    float angularDrag = -1.0f;         // angular drag given to the sphere; -1 leaves its own
    bool turnInAir = true;             // turn requests are taken away from the ground
    bool turnWhenStationary = true;    // turn requests are taken while nearly still
    bool twoWheelTilt = false;         // lean the model's container like a two-wheeler
    bool stopSlopeSlide = true;        // counter sideways sliding on slopes
    engine::LayerMask groundMask = 1;  // layers the ground rays hit
};

}  // namespace Tarvo::VehicleController
