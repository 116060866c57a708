/*
 * Turns a referenced part every frame, scaled by the frame's length so the rate holds at any frame
 * rate: 90 degrees a second over 0.02 s gives 1.8 degrees.
 */
#include "combat/vehicle/VehicleExamples.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Tarvo::VehicleController::Examples {

void ExamplePropeller::FrameStep() {
    if (propeller) {
        propeller->Rotate(rotationSpeed * engine::Time::DeltaTime());
    }
}

void Examples::ExamplePropeller::Describe(engine::TypeBuilder<Examples::ExamplePropeller>& type) {
    type.Field("propeller", &Examples::ExamplePropeller::propeller)
        .Field("rotationSpeed", &Examples::ExamplePropeller::rotationSpeed);
}

}  // namespace Tarvo::VehicleController::Examples
