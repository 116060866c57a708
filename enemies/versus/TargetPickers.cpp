/*
 * Chooses what a versus opponent drives at next and hands the choice to its driver. The four scans
 * share one search for the lowest key and differ only in the key they compute: a squared distance
 * for the nearest, a negated score for the most. A car without a key is left out. The two
 * assigning tasks skip the scan and ask the spawner or the pickup pool for the closest candidate.
 * Success means that a target was set during this tick.
 */
#include "enemies/versus/TargetPickers.h"

#include <functional>
#include <optional>

#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IPVPPickup.h"
#include "interfaces/modes/ISpawnManager.h"

using engine::bt::TaskStatus;

namespace {

// What a scan ranks a car by; no key leaves the car out.
using KeyOf = std::function<std::optional<float>(NewCarClass&)>;

// The listed car of the lowest key, the first of equal ones. Leaves out the opponent itself and the
// dead.
NewCarClass* Lowest(const NewCarClass& self, const KeyOf& keyOf) {
    // Without a spawn manager there is no list to walk, so the scan ends like one without
    // candidates.
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    if (spawner == nullptr) {
        return nullptr;
    }
    NewCarClass* chosen = nullptr;
    float chosenKey = 0.0f;
    for (const engine::Ref<NewCarClass>& listed : spawner->enemyList) {
        NewCarClass* car = listed.Get();
        // The opponent is recognised by its object's name, so any other car with an equal name is
        // left out too.
        if (car == nullptr || car->Owner().Name() == self.Owner().Name() || car->_dead) {
            continue;
        }
        const std::optional<float> key = keyOf(*car);
        // chosenKey means nothing until a car is chosen, hence the null test before the
        // comparison. Keys 9, 4, 4 choose the second car, as the third is not strictly lower.
        if (key && (chosen == nullptr || *key < chosenKey)) {
            chosen = car;
            chosenKey = *key;
        }
    }
    return chosen;
}

// Sets the chosen car as the target and succeeds; fails without one.
TaskStatus Choose(PlayerAIScript& driver, NewCarClass* chosen) {
    if (chosen == nullptr) {
        return TaskStatus::Failure;
    }
    // The Player type makes the driver watch this car's death and drop the target when it comes.
    driver.SetMovementTarget(&chosen->Owner(), TargetTypes::Player);
    return TaskStatus::Success;
}

// Targets the listed car of the lowest key; fails without a driver's car or a candidate.
TaskStatus Scan(PlayerAIScript* driver, const KeyOf& keyOf) {
    const NewPlayerCar* self = driver != nullptr ? driver->AIOwnerScript.Get() : nullptr;
    // The key function is not called unless the driver has a car.
    return self != nullptr ? Choose(*driver, Lowest(*self, keyOf)) : TaskStatus::Failure;
}

// The squared distance from the driver to each car that fits; no key for the others.
KeyOf NearestThat(const PlayerAIScript* driver, std::function<bool(const NewCarClass&)> fits) {
    // The returned function keeps the driver as a plain pointer, so use it within the tick and
    // don't store it.
    return [driver, fits = std::move(fits)](NewCarClass& car) -> std::optional<float> {
        if (driver == nullptr || !fits(car)) {
            return std::nullopt;
        }
        return engine::SqrMagnitude(driver->Owner().Position() - car.Owner().Position());
    };
}

}  // namespace

TaskStatus GetLonePlayer::OnUpdate() {
    // A car without a weapon, or one that is not a player car, has an empty range and so counts as
    // alone.
    return Scan(Script(),
                NearestThat(Script(), [](const NewCarClass& car) { return CarsInWeaponRange(car).empty(); }));
}

TaskStatus GetLowHealthPlayer::OnUpdate() {
    const float threshold = LowHealthThreshold.Get();
    return Scan(Script(), NearestThat(Script(), [threshold](const NewCarClass& car) {
                    // Strictly below, unlike CheckIfLowOnHealth: a car at exactly the threshold is
                    // not picked.
                    return car.MainHealth / car.BaseMaxHealth < threshold;
                }));
}

TaskStatus GetPlayerWithMostPowerups::OnUpdate() {
    // A car that is not a player car holds no power-ups.
    return Scan(Script(), [](NewCarClass& car) -> std::optional<float> {
        const auto* player = dynamic_cast<const NewPlayerCar*>(&car);
        // Negated so that the lowest key is the largest count: 0, 3 and 2 power-ups give 0, -3 and
        // -2, and the second car wins. A car with none can still be chosen when nobody holds more.
        return -static_cast<float>(player != nullptr ? player->GetPowerUpCount() : 0);
    });
}

TaskStatus GetStrongestEnemy::OnUpdate() {
    // The strongest has the lowest negated score.
    const TaskStatus status = Scan(Script(), [](NewCarClass& car) -> std::optional<float> {
        // The divisors weigh health against damage: 500 health with a damage of 50 scores 0.5 +
        // 0.5 = 1.0 and beats 800 health with a damage of 10, at 0.9.
        return -(car.MainHealth / 1000.0f + car.GetDamage(1.0f) / 100.0f);
    });
    // Logs only when the opponent has a car, which tells an empty scan from a task that is not set
    // up.
    if (status == TaskStatus::Failure && Car() != nullptr) {
        engine::Log::Error("something is wrong no enemies were found");
    }
    return status;
}

TaskStatus AssignEnemy::OnUpdate() {
    NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    NewCarClass* candidate = self->LastHitter.Get();
    // Equal health still accepts the last hitter. With no hitter, itself as the hitter, or a
    // healthier one, the spawner's closest enemy is taken instead.
    if (candidate == nullptr || candidate == self || candidate->MainHealth > self->MainHealth) {
        ISpawnManager* spawner = ISpawnManager::OfMatch();
        candidate = spawner != nullptr ? spawner->GetClosestEnemy(*self) : nullptr;
    }
    // Script() is not null here, because self was reached through it.
    return candidate != nullptr ? Choose(*Script(), candidate) : DropTarget();
}

TaskStatus AssignPickup::OnUpdate() {
    PlayerAIScript* driver = Script();
    const IGameManager* match = IGameManager::Instance();
    // The cast gives null when the match pools objects with another kind of manager; the task then
    // drops the target as if no pickup were found.
    auto* pools = match != nullptr ? dynamic_cast<PVPPoolingManager*>(match->PoolingManager.Get()) : nullptr;
    IPVPPickup* pickup = driver != nullptr && pools != nullptr
                             ? pools->GetClosestPickup(static_cast<Pickups>(PickupTypeNumber.Get()),
                                                       driver->Owner().Position())
                             : nullptr;
    if (pickup == nullptr) {
        return DropTarget();
    }
    // The Pickup type ends any watch on an earlier car target and tells CheckTargetAvailability to
    // test for collection.
    driver->SetMovementTarget(&pickup->Owner(), TargetTypes::Pickup);
    return TaskStatus::Success;
}

void GetLonePlayer::Describe(engine::TypeBuilder<GetLonePlayer>& type) {
    type.Field("AiScript", &GetLonePlayer::script);
}

void GetLowHealthPlayer::Describe(engine::TypeBuilder<GetLowHealthPlayer>& type) {
    type.Field("AiScript", &GetLowHealthPlayer::script)
        .Field("LowHealthThreshold", &GetLowHealthPlayer::LowHealthThreshold);
}

void GetPlayerWithMostPowerups::Describe(engine::TypeBuilder<GetPlayerWithMostPowerups>& type) {
    type.Field("AiScript", &GetPlayerWithMostPowerups::script);
}

void GetStrongestEnemy::Describe(engine::TypeBuilder<GetStrongestEnemy>& type) {
    type.Field("AiScript", &GetStrongestEnemy::script);
}

void AssignEnemy::Describe(engine::TypeBuilder<AssignEnemy>& type) {
    type.Field("AiScript", &AssignEnemy::script);
}

void AssignPickup::Describe(engine::TypeBuilder<AssignPickup>& type) {
    type.Field("AiScript", &AssignPickup::script).Field("PickupTypeNumber", &AssignPickup::PickupTypeNumber);
}
