/*
 * Answers a versus opponent's questions about itself, its surroundings and its target, each with
 * Success or Failure in a single tick. The car and target tests reach their objects through the
 * driver held in the script field, while the pickup count asks the match instead. Three of the
 * target tests also clear the target on the driver before failing, so what one of them decides is
 * seen by the tasks that run after it. The hit test is the one driven by an event: it subscribes
 * when the tree wakes it and unsubscribes when it is destroyed.
 */
#include "enemies/versus/OpponentConditions.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "interfaces/modes/IPVPPickup.h"

using engine::bt::TaskStatus;

// The result runs opposite to the name: a dead car gives Failure, and so does a driver without a
// car.
TaskStatus CheckIfDead::OnUpdate() {
    const NewPlayerCar* car = Car();
    return SuccessWhen(car != nullptr && !car->_dead);
}

void CheckIfHit::OnAwake() {
    // The subscribed car is remembered so that the destructor unsubscribes from that same car,
    // whatever the driver points to by then. The script field must be bound before this runs, or
    // there is no car to listen to.
    listened_ = Car();
    if (NewCarClass* car = listened_.Get()) {
        car->callOnHit.Add(this, &CheckIfHit::OnHit);
    }
}

// Unloading the tree destroys its tasks while the car may live on; without this removal the car
// would keep a handler to a destroyed task.
CheckIfHit::~CheckIfHit() {
    if (NewCarClass* car = listened_.Get()) {
        car->callOnHit.Remove(this, &CheckIfHit::OnHit);
    }
}

// Only raises the flag, which the next OnUpdate turns into Failure. A hit taken before the task is
// entered is forgotten, because OnStart clears the flag.
void CheckIfHit::OnHit(float /*amount*/, DamageType /*type*/, NewCarClass* /*hitter*/) {
    HitOrNot = true;
}

TaskStatus CheckIfLowOnHealth::OnUpdate() {
    const NewPlayerCar* car = Car();
    // The threshold itself counts as low: 30 health of 120 is 0.25, which succeeds at a threshold
    // of 0.25.
    return SuccessWhen(car != nullptr && car->MainHealth / car->BaseMaxHealth <= LowHealthThreshold.Get());
}

TaskStatus CheckIfSpecialIsReady::OnUpdate() {
    const NewPlayerCar* car = Car();
    return SuccessWhen(car != nullptr && car->SpecialAttackReady);
}

TaskStatus CheckPowerupCount::OnUpdate() {
    const NewPlayerCar* car = Car();
    return SuccessWhen(car != nullptr && car->GetPowerUpCount() >= PowerupCountRequired);
}

TaskStatus CheckIfStillEscaping::OnUpdate() {
    const PlayerAIScript* driver = Script();
    return SuccessWhen(driver != nullptr && driver->Escaping);
}

TaskStatus CheckSurroundingAverageHealth::OnUpdate() {
    const NewPlayerCar* car = Car();
    // With nobody in range the average is -1, so a car with zero or more health succeeds. Script()
    // needs no test of its own, since Car() is null without a driver.
    return SuccessWhen(car != nullptr && Script()->CalculateAverageHealth() < car->MainHealth);
}

TaskStatus CheckSurroundingEnemyAmount::OnUpdate() {
    const NewPlayerCar* car = Car();
    // The threshold is a float, so 2.5 takes three cars to succeed.
    return SuccessWhen(car != nullptr &&
                       ComparedAmount <= static_cast<float>(CarsInWeaponRange(*car).size()));
}

TaskStatus CheckPickupSpawnerAmount::OnUpdate() {
    IPVPGameModeManager* versus = IPVPGameModeManager::OfMatch();
    // Outside a versus match the count is 0, which still succeeds when MinimumPickupCount is 0.
    const int count = versus != nullptr ? versus->GetPickupCount(PickupTypeNumber.Get()) : 0;
    return SuccessWhen(count >= MinimumPickupCount);
}

TaskStatus CheckIfOwnerHasTarget::OnUpdate() {
    return SuccessWhen(Target() != nullptr);
}

TaskStatus CheckIfTargetIsDead::OnUpdate() {
    const engine::SceneObject* target = Target();
    if (target == nullptr) {
        return DropTarget();
    }
    const auto* car = target->GetComponent<NewPlayerCar>();
    if (car == nullptr) {
        engine::Log::Error("Checking if target is dead but target isnt a vehicle");
        return DropTarget();
    }
    // Success means the target is alive, so the branch may go on with it.
    return car->_dead ? DropTarget() : TaskStatus::Success;
}

TaskStatus CheckIfTargetIsFarAway::OnUpdate() {
    const engine::SceneObject* target = Target();
    // The null test must come first: a target implies a driver, which SquaredDistanceTo uses
    // unchecked. Comparing squares spares the root: with Distance 10 the limit is 100, and an
    // offset of (6, 0, 8) gives 36 + 64 = 100, which is already too far.
    if (target == nullptr || SquaredDistanceTo(*target) >= SquaredDistance) {
        return DropTarget();
    }
    return TaskStatus::Success;
}

TaskStatus CheckTargetAvailability::OnUpdate() {
    const engine::SceneObject* target = Target();
    if (target == nullptr) {
        return DropTarget();
    }
    bool available = true;
    bool matches = true;
    // The type recorded with the target decides which component is looked for. A target lacking
    // that component clears both flags, so it is logged and dropped.
    switch (Script()->MovementTargetType) {
        case TargetTypes::Pickup: {
            const auto* pickup = target->GetComponent<IPVPPickup>();
            matches = pickup != nullptr;
            available = matches && !pickup->Collected;
            break;
        }
        case TargetTypes::Player: {
            const auto* car = target->GetComponent<NewPlayerCar>();
            matches = car != nullptr;
            available = matches && !car->_dead;
            break;
        }
        // Other target types have no condition here, so both flags stay true and the target is
        // kept.
        default:
            break;
    }
    if (!matches) {
        engine::Log::Error("Target type is player but target doesnt have player script");
    }
    return available ? TaskStatus::Success : DropTarget();
}

void CheckIfDead::Describe(engine::TypeBuilder<CheckIfDead>& type) {
    type.Field("AiScript", &CheckIfDead::script);
}

void CheckIfHit::Describe(engine::TypeBuilder<CheckIfHit>& type) {
    type.Field("AiScript", &CheckIfHit::script).Field("HitOrNot", &CheckIfHit::HitOrNot);
}

void CheckIfLowOnHealth::Describe(engine::TypeBuilder<CheckIfLowOnHealth>& type) {
    type.Field("AIScript", &CheckIfLowOnHealth::script)
        .Field("LowHealthThreshold", &CheckIfLowOnHealth::LowHealthThreshold);
}

void CheckIfSpecialIsReady::Describe(engine::TypeBuilder<CheckIfSpecialIsReady>& type) {
    type.Field("AIScript", &CheckIfSpecialIsReady::script);
}

void CheckPowerupCount::Describe(engine::TypeBuilder<CheckPowerupCount>& type) {
    type.Field("AiScript", &CheckPowerupCount::script)
        .Field("PowerupCountRequired", &CheckPowerupCount::PowerupCountRequired);
}

void CheckIfStillEscaping::Describe(engine::TypeBuilder<CheckIfStillEscaping>& type) {
    type.Field("AiScript", &CheckIfStillEscaping::script);
}

void CheckSurroundingAverageHealth::Describe(engine::TypeBuilder<CheckSurroundingAverageHealth>& type) {
    type.Field("AiScript", &CheckSurroundingAverageHealth::script);
}

void CheckSurroundingEnemyAmount::Describe(engine::TypeBuilder<CheckSurroundingEnemyAmount>& type) {
    type.Field("AIScript", &CheckSurroundingEnemyAmount::script)
        .Field("ComparedAmount", &CheckSurroundingEnemyAmount::ComparedAmount);
}

void CheckPickupSpawnerAmount::Describe(engine::TypeBuilder<CheckPickupSpawnerAmount>& type) {
    type.Field("AiScript", &CheckPickupSpawnerAmount::script)
        .Field("PickupTypeNumber", &CheckPickupSpawnerAmount::PickupTypeNumber)
        .Field("MinimumPickupCount", &CheckPickupSpawnerAmount::MinimumPickupCount);
}

void CheckIfOwnerHasTarget::Describe(engine::TypeBuilder<CheckIfOwnerHasTarget>& type) {
    type.Field("AiScript", &CheckIfOwnerHasTarget::script);
}

void CheckIfTargetIsDead::Describe(engine::TypeBuilder<CheckIfTargetIsDead>& type) {
    type.Field("AIScript", &CheckIfTargetIsDead::script);
}

// OnAwake overwrites SquaredDistance, so a value given to it here lasts only until the tree wakes;
// Distance is the one to set.
void CheckIfTargetIsFarAway::Describe(engine::TypeBuilder<CheckIfTargetIsFarAway>& type) {
    type.Field("AIScript", &CheckIfTargetIsFarAway::script)
        .Field("Distance", &CheckIfTargetIsFarAway::Distance)
        .Field("SquaredDistance", &CheckIfTargetIsFarAway::SquaredDistance);
}

void CheckTargetAvailability::Describe(engine::TypeBuilder<CheckTargetAvailability>& type) {
    type.Field("AiScript", &CheckTargetAvailability::script);
}
