/*
 * Advances a flight by one physics step; the caller owns the progress and must set it to 0 before
 * a new flight.
 */
#include "modes/drops/PickupFlight.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"

namespace drops {

float FlightStep(engine::SceneObject& flyer, const engine::SceneObject& target, float& t, float speed) {
    t += engine::Time::FixedDeltaTime() * speed;
    flyer.SetPosition(engine::Lerp(flyer.Position(), target.Position(), t));
    return engine::Distance(flyer.Position(), target.Position());
}

}  // namespace drops
