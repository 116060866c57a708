/*
 * Decides once a frame whether the car is skidding and switches its emitters and trails to match.
 * WakeStep gathers them, LateFrameStep settles shouldEmmit and FrameStep applies it, so the
 * effects show the decision of the frame before.
 */
#include "combat/vehicle/VehicleEffects.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace Tarvo::VehicleController {

void VehicleEffects::WakeStep() {
    GetRequiredComponents();
}

void VehicleEffects::FrameStep() {
    Effects();
}

void VehicleEffects::LateFrameStep() {
    UpdateEmitting();
}

void VehicleEffects::GetRequiredComponents() {
    vehicleBehaviour = GetComponent<VehicleBehaviour>();
    exhaustEffect.clear();
    for (engine::ParticleSystem* emitter : Owner().GetComponentsInChildren<engine::ParticleSystem>()) {
        exhaustEffect.emplace_back(emitter);
    }
    trails.clear();
    for (engine::TrailRenderer* trail : Owner().GetComponentsInChildren<engine::TrailRenderer>()) {
        trails.emplace_back(trail);
    }
}

void VehicleEffects::UpdateEmitting() {
    shouldEmmit = false;
    const VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    // The speed test works on the square: with MaxSpeed 50 and a threshold of 1.25, the squared
    // speed must pass 40, about 6.3 m/s. MaxSpeed is the current value, so MovementPenalty moves
    // this bar too.
    if (vehicle == nullptr || !vehicle->vehicleModel || !vehicle->OnGround ||
        !(vehicle->GetVehicleVelocitySqrMagnitude() > vehicle->MaxSpeed / skidSpeedThreshold)) {
        return;
    }
    const float slide = engine::Angle(vehicle->GetVehicleVelocity(), vehicle->vehicleModel->Forward());
    // alwaysSmoke waives only the angle; the ground and speed tests above still apply.
    shouldEmmit = slide > skidAngleThreshold || alwaysSmoke;
}

void VehicleEffects::Effects() {
    Exhaust();
    Trail();
}

void VehicleEffects::Exhaust() {
    for (const engine::Ref<engine::ParticleSystem>& emitter : exhaustEffect) {
        if (emitter) {
            emitter->emissionEnabled = shouldEmmit;
        }
    }
}

void VehicleEffects::Trail() {
    for (const engine::Ref<engine::TrailRenderer>& trail : trails) {
        if (trail) {
            trail->emitting = shouldEmmit;
        }
    }
}

void VehicleEffects::Describe(engine::TypeBuilder<VehicleEffects>& type) {
    // skidSpeedThreshold is NonZero because UpdateEmitting divides by it.
    type.Field("alwaysSmoke", &VehicleEffects::alwaysSmoke)
        .Field("skidSpeedThreshold", &VehicleEffects::skidSpeedThreshold, engine::NonZero)
        .Field("skidAngleThreshold", &VehicleEffects::skidAngleThreshold);
}

}  // namespace Tarvo::VehicleController
