/*
 * Gives the base driving AI another way to drive: forward, it first passes the vehicle a speed
 * figure taken from the chase, then accelerates; otherwise it brakes.
 */
#include "enemies/ai/NormalMovement.h"

#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"

void NormalMovement::CustomAIAwake(float range) {
    MovementAI::CustomAIAwake(range);
    // Set after the base call, so this value stands whatever the base sets.
    AIType = AIType::ControlledMovement;
}

void NormalMovement::Drive(bool forward) {
    Tarvo::VehicleController::VehicleBehaviour* vehicle = AIOwnerScript->vehicleBehaviour.Get();
    if (IgnoreControlledMovement || vehicle == nullptr) {
        MovementAI::Drive(forward);
        return;
    }
    if (!forward) {
        vehicle->ControlBrake();
        return;
    }
    if (const NewCarClass* target = targetScript.Get()) {
        const Tarvo::VehicleController::VehicleBehaviour* chased = target->vehicleBehaviour.Get();
        // In vicinity of a target at speed 20 it passes 20; out of vicinity, or without a vehicle
        // to match, the car's own default maximum.
        vehicle->MovementPenalty(inVicinity && chased != nullptr ? chased->currentSpeed
                                                                 : vehicle->DefaultMaxSpeed());
    }
    vehicle->ControlAcceleration();
}

void NormalMovement::Describe(engine::TypeBuilder<NormalMovement>& type) {
    type.Base<MovementAI>().Field("IgnoreControlledMovement", &NormalMovement::IgnoreControlledMovement);
}
