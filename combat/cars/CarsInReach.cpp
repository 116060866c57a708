/*
 * Turns what a physics query and the effect pools return into what hit effects need: a list of
 * distinct cars, and effects placed on a car or at a point. Both effect functions share one
 * lookup, which gives null without a match's pools or for an empty id, and then they do nothing.
 */
#include "combat/cars/CarsInReach.h"

#include <algorithm>

#include "combat/cars/NewCarClass.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "engine/physics/PhysicsWorld.h"

namespace CarsInReach {
namespace {

constexpr float kEffectHeight = 1.5f;

VFXScript* PooledEffect(std::string_view effectID) {
    PoolingManager* pools = PoolingManager::OfMatch();
    return pools != nullptr && !effectID.empty() ? pools->RequestVFX(effectID) : nullptr;
}

}  // namespace

std::vector<NewCarClass*> InSphere(const engine::Vec3& center, float radius, engine::LayerMask mask) {
    std::vector<NewCarClass*> cars;
    for (engine::Collider* collider : engine::PhysicsWorld::Get().OverlapSphere(center, radius, mask)) {
        NewCarClass* car = collider->Owner().GetComponent<NewCarClass>();
        // A car with three colliders in the sphere turns up three times here; only its first find
        // is kept.
        if (car != nullptr && std::find(cars.begin(), cars.end(), car) == cars.end()) {
            cars.push_back(car);
        }
    }
    return cars;
}

void ShowEffectOver(std::string_view effectID, NewCarClass& car) {
    if (VFXScript* effect = PooledEffect(effectID)) {
        const engine::Vec3 offset = engine::axis::Up * kEffectHeight;
        effect->Owner().SetPosition(car.Owner().Position() + offset);
        effect->target = car.Owner();
        effect->offSet = offset;
    }
}

void ShowEffectAt(std::string_view effectID, const engine::Vec3& position) {
    if (VFXScript* effect = PooledEffect(effectID)) {
        effect->Owner().SetPosition(position);
    }
}

}  // namespace CarsInReach
