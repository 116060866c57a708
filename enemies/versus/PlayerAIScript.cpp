/*
 * Connects an opponent's driving to its behaviour tree and keeps the target in step with the cars'
 * deaths. Waking publishes the driver as a tree variable and finds its car; initializing then
 * starts the tree, whose tasks call back to set or remove targets. The order matters, because
 * tasks look up the driver and its car as soon as the tree loads.
 */
#include "enemies/versus/PlayerAIScript.h"

#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/TypeRegistry.h"

namespace {

constexpr float kCooldown = 0.25f;       // seconds between drive decisions, and between sweeps
constexpr float kMinRayDistance = 8.0f;  // opponents look further ahead than enemies

}  // namespace

void PlayerAIScript::CustomAIAwake(float range) {
    MovementAI::CustomAIAwake(range);
    if (engine::bt::BehaviourTree* tree = BehaviourTree.Get()) {
        // Set before the tree loads, so that loading finds this value and keeps it over the
        // asset's own prototype.
        tree->SetVariable(kTreeOwner, SharedPlayerAIScript(this));
    }
    AIOwnerScript = GetComponent<NewPlayerCar>();
    if (NewPlayerCar* car = AIOwnerScript.Get()) {
        car->callOnRespawn.Add(this, &PlayerAIScript::ResetBehaviourTree);
    }
    driveCooldown = kCooldown;
    rotateCooldown = kCooldown;
    MinRayDistance = kMinRayDistance;
}

void PlayerAIScript::Initialize() {
    MovementAI::Initialize();
    ResetBehaviourTree();
}

void PlayerAIScript::ResetBehaviourTree() {
    if (engine::bt::BehaviourTree* tree = BehaviourTree.Get()) {
        tree->EnableBehaviour();
    }
}

void PlayerAIScript::Killed() {
    MovementAI::Killed();
    RemoveMovementTarget();
}

void PlayerAIScript::SteerToLocation() {
    engine::Vec3 direction = DesiredDirection();
    if (Escaping) {
        // Only the horizontal part is turned round: (3, 1, -2) becomes (-3, 1, 2).
        direction.x = -direction.x;
        direction.z = -direction.z;
    }
    SteerToLocationWithDirection(direction);
}

void PlayerAIScript::SetObstacleCollisionStatus(bool val) {
    MovementAI::SetObstacleCollisionStatus(val);
    // Clearing the obstacle status does not bring an escape back.
    if (val) {
        Escaping = false;
    }
}

void PlayerAIScript::SetMovementTarget(engine::SceneObject* target, TargetTypes targetType) {
    MovementAI::SetMovementTarget(target, targetType);
    // A pickup, or a target without a car component, gives null here, which ends the watch on the
    // previous car.
    NewCarClass* car = targetType == TargetTypes::Player && target != nullptr
                           ? target->GetComponent<NewCarClass>()
                           : nullptr;
    WatchDeathOf(car);
}

// Also the handler of the watched car's death, so a death and an explicit removal take the same
// path.
void PlayerAIScript::RemoveMovementTarget() {
    WatchDeathOf(nullptr);
    MovementAI::RemoveMovementTarget();
}

void PlayerAIScript::WatchDeathOf(NewCarClass* car) {
    // Choosing the same car again keeps the one subscription instead of adding a second.
    if (watchedTarget_.Get() == car) {
        return;
    }
    if (NewCarClass* watched = watchedTarget_.Get()) {
        watched->CallOnDeath.Remove(this, &PlayerAIScript::RemoveMovementTarget);
    }
    watchedTarget_ = car;
    if (car != nullptr) {
        car->CallOnDeath.Add(this, &PlayerAIScript::RemoveMovementTarget);
    }
}

float PlayerAIScript::CalculateAverageHealth() const {
    const NewPlayerCar* car = AIOwnerScript.Get();
    float sum = 0.0f;
    int count = 0;
    for (const engine::Ref<NewCarClass>& inRange :
         car != nullptr ? CarsInWeaponRange(*car) : std::span<const engine::Ref<NewCarClass>>()) {
        // Empty references count neither in the sum nor in the divisor: 100, 50 and an empty one
        // average 75.
        if (const NewCarClass* other = inRange.Get()) {
            sum += other->MainHealth;
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : -1.0f;
}

std::span<const engine::Ref<NewCarClass>> CarsInWeaponRange(const NewCarClass& car) {
    const auto* player = dynamic_cast<const NewPlayerCar*>(&car);
    const WeaponPrefabScripts* weapon = player != nullptr ? player->playerStats.weaponScript.Get() : nullptr;
    if (weapon == nullptr) {
        return {};
    }
    // The span views the weapon's own list without copying it, so don't hold it across changes to
    // that list.
    return weapon->EnemiesInsideRange;
}

void PlayerAIScript::Describe(engine::TypeBuilder<PlayerAIScript>& type) {
    type.Base<MovementAI>().Field("BehaviourTree", &PlayerAIScript::BehaviourTree);
}
