#pragma once
// Small scene components that come with the vehicle controller: a part that spins at a constant rate,
// and a marker for a point of a way-path.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Tarvo::VehicleController::Examples {

class ExamplePropeller : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ExamplePropeller>& type);

    engine::Ref<engine::SceneObject> propeller;
    engine::Vec3 rotationSpeed{0.0f};  // degrees a second about the part's own x, y and z axes

    void FrameStep() override;
};

// Marks a point; it has no fields and does nothing while the game runs.
class ExampleWaypoint : public engine::Component {};

}  // namespace Tarvo::VehicleController::Examples
