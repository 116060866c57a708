#include "modes/PVEGameManager.h"

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/physics/RigidBody.h"
#include "modes/drops/DropStats.h"

PVEGameManager* PVEGameManager::Instance() {
    return dynamic_cast<PVEGameManager*>(GameManager::Instance());
}

void PVEGameManager::SetInstance() {
    GameManager::SetInstance();
    GameType = GameModeType::PVE;
}

void PVEGameManager::StartGame() {
    if (auto* drops = dynamic_cast<DropStats*>(DropsManager.Get())) {
        drops->Init();
    }
    GameManager::StartGame();
}

void PVEGameManager::IncrementMaps() {
    if (IMapScript* current = CurrentMap()) {
        current->Owner().SetActive(false);
    }
    ++currentMapIndex;
    IMapScript* next = CurrentMap();
    if (next == nullptr) {
        return;
    }
    next->Owner().SetActive(true);
    NewPlayerCar* car = UserCar.Get();
    const engine::SceneObject* start = next->playerSpawnPoint.Get();
    if (car == nullptr || start == nullptr) {
        return;
    }
    if (car->vehicleBehaviour && car->vehicleBehaviour->physicsSphere) {
        car->vehicleBehaviour->physicsSphere->Owner().SetPosition(start->Position());
    }
    car->Owner().SetRotation(start->Rotation());
}

void PVEGameManager::Describe(engine::TypeBuilder<PVEGameManager>& type) {
    type.Base<GameManager>()
        .Field("enemyData", &PVEGameManager::enemyData)
        .Field("DropsManager", &PVEGameManager::DropsManager)
        .Operation("SwitchMaps", &PVEGameManager::IncrementMaps);
}
