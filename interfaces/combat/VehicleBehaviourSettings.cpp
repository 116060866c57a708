/*
 * Ties each tuning value of a vehicle to the name under which content stores it, so one settings
 * asset can be loaded and shared by the cars that refer to it.
 */
#include "interfaces/combat/VehicleBehaviourSettings.h"

#include "engine/content/TypeRegistry.h"

namespace Tarvo::VehicleController {

void VehicleBehaviourSettings::Describe(engine::TypeBuilder<VehicleBehaviourSettings>& type) {
    // The strings are the names content uses, so changing one means changing the assets too. No
    // field carries a constraint such as Positive, which leaves room for the special values: an
    // angularDrag of -1, or a forwardTilt of 0.
    type.Field("acceleration", &VehicleBehaviourSettings::acceleration)
        .Field("maxSpeed", &VehicleBehaviourSettings::maxSpeed)
        .Field("breakSpeed", &VehicleBehaviourSettings::breakSpeed)
        .Field("boostSpeed", &VehicleBehaviourSettings::boostSpeed)
        .Field("maxSpeedToStartReverse", &VehicleBehaviourSettings::maxSpeedToStartReverse)
        .Field("steering", &VehicleBehaviourSettings::steering)
        .Field("maxStrafingSpeed", &VehicleBehaviourSettings::maxStrafingSpeed)
        .Field("gravity", &VehicleBehaviourSettings::gravity)
        .Field("drift", &VehicleBehaviourSettings::drift)
        .Field("vehicleBodyTilt", &VehicleBehaviourSettings::vehicleBodyTilt)
        .Field("forwardTilt", &VehicleBehaviourSettings::forwardTilt)
        .Field("angularDrag", &VehicleBehaviourSettings::angularDrag)
        .Field("turnInAir", &VehicleBehaviourSettings::turnInAir)
        .Field("turnWhenStationary", &VehicleBehaviourSettings::turnWhenStationary)
        .Field("twoWheelTilt", &VehicleBehaviourSettings::twoWheelTilt)
        .Field("stopSlopeSlide", &VehicleBehaviourSettings::stopSlopeSlide)
        .Field("groundMask", &VehicleBehaviourSettings::groundMask);
}

}  // namespace Tarvo::VehicleController
