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

// The listed car of the lowest key, the first of equal ones; a car whose key is empty is no
// candidate. Leaves out the opponent itself and the dead.
NewCarClass* Lowest(const NewCarClass& self, const std::function<std::optional<float>(NewCarClass&)>& keyOf) {
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    if (spawner == nullptr) {
        return nullptr;
    }
    NewCarClass* chosen = nullptr;
    float chosenKey = 0.0f;
    for (const engine::Ref<NewCarClass>& listed : spawner->enemyList) {
        NewCarClass* car = listed.Get();
        if (car == nullptr || car->Owner().Name() == self.Owner().Name() || car->_dead) {
            continue;
        }
        const std::optional<float> key = keyOf(*car);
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
    driver.SetMovementTarget(&chosen->Owner(), TargetTypes::Player);
    return TaskStatus::Success;
}

}  // namespace

TaskStatus GetLonePlayer::OnUpdate() {
    const NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    return Choose(*Script(), Lowest(*self, [this](NewCarClass& car) -> std::optional<float> {
        if (!CarsInWeaponRange(car).empty()) {
            return std::nullopt;
        }
        return SquaredDistanceTo(car.Owner());
    }));
}

TaskStatus GetLowHealthPlayer::OnUpdate() {
    const NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    const float threshold = LowHealthThreshold.Get();
    return Choose(*Script(), Lowest(*self, [this, threshold](NewCarClass& car) -> std::optional<float> {
        if (!(car.MainHealth / car.BaseMaxHealth < threshold)) {
            return std::nullopt;
        }
        return SquaredDistanceTo(car.Owner());
    }));
}

TaskStatus GetPlayerWithMostPowerups::OnUpdate() {
    const NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    // A car that is not a player car holds no power-ups.
    return Choose(*Script(), Lowest(*self, [](NewCarClass& car) -> std::optional<float> {
        const auto* player = dynamic_cast<const NewPlayerCar*>(&car);
        return -static_cast<float>(player != nullptr ? player->GetPowerUpCount() : 0);
    }));
}

TaskStatus GetStrongestEnemy::OnUpdate() {
    const NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    // The strongest has the lowest negated score.
    NewCarClass* strongest = Lowest(*self, [](NewCarClass& car) -> std::optional<float> {
        return -(car.MainHealth / 1000.0f + car.GetDamage(1.0f) / 100.0f);
    });
    if (strongest == nullptr) {
        engine::Log::Error("something is wrong no enemies were found");
        return TaskStatus::Failure;
    }
    return Choose(*Script(), strongest);
}

TaskStatus AssignEnemy::OnUpdate() {
    NewPlayerCar* self = Car();
    if (self == nullptr) {
        return TaskStatus::Failure;
    }
    NewCarClass* candidate = self->LastHitter.Get();
    if (candidate == nullptr || candidate == self || candidate->MainHealth > self->MainHealth) {
        ISpawnManager* spawner = ISpawnManager::OfMatch();
        candidate = spawner != nullptr ? spawner->GetClosestEnemy(*self) : nullptr;
    }
    return candidate != nullptr ? Choose(*Script(), candidate) : DropTarget();
}

TaskStatus AssignPickup::OnUpdate() {
    PlayerAIScript* driver = Script();
    const IGameManager* match = IGameManager::Instance();
    auto* pools = match != nullptr ? dynamic_cast<PVPPoolingManager*>(match->PoolingManager.Get()) : nullptr;
    IPVPPickup* pickup = driver != nullptr && pools != nullptr
                             ? pools->GetClosestPickup(static_cast<Pickups>(PickupTypeNumber.Get()),
                                                       driver->Owner().Position())
                             : nullptr;
    if (pickup == nullptr) {
        return DropTarget();
    }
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
