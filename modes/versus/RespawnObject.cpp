/*
 * Counts down one car's respawn on the match's update event and then puts the car back into play.
 * The timer and the death flags live on the car, while this object holds the subscription.
 * Respawning and cancelling both leave the update event first and raise OnFinishedRespawn last.
 */
#include "modes/versus/RespawnObject.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/modes/IGameManager.h"
#include "modes/PVPGameModeManager.h"
#include "modes/SpawnManager.h"

RespawnObject::RespawnObject(float respawnTime, NewPlayerCar& car)
    : RespawningObject(&car), match_(IGameManager::Instance()) {
    car.RespawnTimer = respawnTime;
    // Without a match the timer is set, but nothing here counts it down.
    if (IGameManager* match = match_.Get()) {
        match->OnGameManagerUpdate.Add(this, &RespawnObject::RespawnUpdate);
    }
}

RespawnObject::~RespawnObject() {
    LeaveMatchLoop();
}

void RespawnObject::LeaveMatchLoop() {
    if (IGameManager* match = match_.Get()) {
        match->OnGameManagerUpdate.Remove(this, &RespawnObject::RespawnUpdate);
    }
    // Clearing the reference makes a second call do nothing, as when the destructor follows a
    // finished respawn.
    match_ = nullptr;
}

void RespawnObject::RespawnUpdate() {
    NewPlayerCar* car = RespawningObject.Get();
    if (car == nullptr) {
        return;
    }
    car->RespawnTimer -= engine::Time::DeltaTime();
    // With 0.02 seconds left, a frame of 0.03 takes the timer to -0.01 and the car respawns,
    // provided it is still marked as respawning.
    if (car->RespawnTimer <= 0.0f && car->Respawning) {
        Respawn();
    }
}

void RespawnObject::Respawn() {
    LeaveMatchLoop();
    NewPlayerCar* car = RespawningObject.Get();
    if (car == nullptr) {
        Finish();
        return;
    }
    // Invincibility covers the whole return and is lifted only after Revive.
    car->MakeInvincible(0.0f);
    engine::SceneObject& root = PVPGameModeManager::RootOf(*car);
    root.SetActive(true);
    if (car->PlayerEffects) {
        car->PlayerEffects->Initialize(*car);
    }
    auto* spawner = dynamic_cast<SpawnManager*>(ISpawnManager::OfMatch());
    const engine::SceneObject* point = spawner != nullptr ? spawner->VersusSpawnPoint() : nullptr;
    Tarvo::VehicleController::VehicleBehaviour* vehicle = car->vehicleBehaviour.Get();
    if (vehicle != nullptr && vehicle->physicsSphere) {
        // The sphere's local offset is zeroed before the root moves, so distance rolled before the
        // death is not carried to the new point.
        vehicle->physicsSphere->Owner().SetLocalPosition(engine::Vec3{0.0f});
    }
    // The root takes the position and the car's own object the rotation; without a point the car
    // returns where its root stands.
    if (point != nullptr) {
        root.SetPosition(point->Position());
        car->Owner().SetRotation(point->Rotation());
    }
    car->SetDead(false);
    car->Respawning = false;
    car->CheckingDeath = false;
    car->Revive();
    car->RemoveInvincibility();
    Finish();
}

// Clears the same flags as a respawn but neither activates, moves nor revives the car.
void RespawnObject::CancelRespawn() {
    LeaveMatchLoop();
    if (NewPlayerCar* car = RespawningObject.Get()) {
        car->SetDead(false);
        car->Respawning = false;
        car->CheckingDeath = false;
    }
    Finish();
}

void RespawnObject::Finish() {
    OnFinishedRespawn.Raise(this);
}
