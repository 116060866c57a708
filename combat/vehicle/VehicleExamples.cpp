#include "combat/vehicle/VehicleExamples.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Tarvo::VehicleController::Examples {

void ExamplePropeller::FrameStep() {
    if (propeller) {
        propeller->Rotate(rotationSpeed * engine::Time::DeltaTime());
    }
}

}  // namespace Tarvo::VehicleController::Examples
