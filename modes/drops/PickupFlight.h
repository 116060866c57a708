#pragma once
// The flight every wave-mode pickup makes to the car it was collected by: each physics step the flight
// progress grows by the step times the pickup's speed, and the flying object moves from where it is
// toward the car by that progress (clamped to 0..1), so it closes in faster and faster and stands on
// the car once the progress reaches 1.

#include "engine/core/SceneObject.h"

namespace drops {

// A pickup arrives once it is this close to its car.
inline constexpr float kArrivalDistance = 1.0f;

// One step of the flight of `flyer` toward `target`; the distance left after it.
float FlightStep(engine::SceneObject& flyer, const engine::SceneObject& target, float& t, float speed);

}  // namespace drops
