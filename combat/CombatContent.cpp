#include "combat/CombatContent.h"

#include "combat/VehicleBehaviour.h"
#include "combat/VehicleEffects.h"
#include "combat/VehicleExamples.h"
#include "engine/content/TypeRegistry.h"

void RegisterCombatContent(engine::TypeRegistry& registry) {
    using namespace Tarvo::VehicleController;
    registry.RegisterEnum<VehicleType>({{"FourWheels", VehicleType::FourWheels},
                                        {"TwoWheels", VehicleType::TwoWheels},
                                        {"None", VehicleType::None}});
    registry.RegisterAsset<VehicleBehaviourSettings>()
        .Field("acceleration", &VehicleBehaviourSettings::acceleration)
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
    registry.RegisterComponent<VehicleBehaviour>()
        .Field("vehicleModel", &VehicleBehaviour::vehicleModel)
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
    registry.RegisterComponent<VehicleEffects>()
        .Field("alwaysSmoke", &VehicleEffects::alwaysSmoke)
        .Field("skidSpeedThreshold", &VehicleEffects::skidSpeedThreshold, engine::NonZero)
        .Field("skidAngleThreshold", &VehicleEffects::skidAngleThreshold);
    registry.RegisterComponent<Examples::ExamplePropeller>()
        .Field("propeller", &Examples::ExamplePropeller::propeller)
        .Field("rotationSpeed", &Examples::ExamplePropeller::rotationSpeed);
    registry.RegisterComponent<Examples::ExampleWaypoint>();
}
