#pragma once
// What the on-hit power-ups of bullets and beams ask of the world around a struck car: the cars in a
// sphere, and the pooled effects shown on them.

#include <string_view>
#include <vector>

#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"

class NewCarClass;

namespace CarsInReach {

// Every car with a collider in the sphere on `mask`, once each however many colliders it has, in the
// order of its first collider in the query.
std::vector<NewCarClass*> InSphere(const engine::Vec3& center, float radius, engine::LayerMask mask);

// The pooled effect of that id 1.5 units above the car, following it; nothing without a pool.
void ShowEffectOver(std::string_view effectID, NewCarClass& car);
// The pooled effect of that id at the position; nothing without a pool.
void ShowEffectAt(std::string_view effectID, const engine::Vec3& position);

}  // namespace CarsInReach
