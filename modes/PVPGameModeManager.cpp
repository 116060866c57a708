#include "modes/PVPGameModeManager.h"

#include <algorithm>

#include "combat/cars/NewCarClass.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "modes/MapScript.h"
#include "modes/pickups/PickupSpawner.h"

PVPGameModeManager* PVPGameModeManager::OfMatch() {
    return dynamic_cast<PVPGameModeManager*>(IPVPGameModeManager::OfMatch());
}

const std::vector<engine::Ref<NewCarClass>>& PVPGameModeManager::Cars() const {
    static const std::vector<engine::Ref<NewCarClass>> none;
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    return spawner != nullptr ? spawner->enemyList : none;
}

int PVPGameModeManager::IndexOf(const NewCarClass* car) const {
    if (car == nullptr) {
        return -1;
    }
    const std::vector<engine::Ref<NewCarClass>>& cars = Cars();
    const auto found = std::find_if(cars.begin(), cars.end(), [car](const engine::Ref<NewCarClass>& listed) {
        return listed.Get() == car;
    });
    return found != cars.end() ? static_cast<int>(found - cars.begin()) : -1;
}

void PVPGameModeManager::AddPlayerRow(const std::string& name, int level) {
    const int index = static_cast<int>(Players.size());
    Players.push_back(UIPlayers{.PlayerName = name, .PlayerIndex = index, .PlayerLvl = level});
    if (IPvPUIManager* ui = IPvPUIManager::OfMatch()) {
        ui->InitUIPlayer(index, name, level);
    }
}

void PVPGameModeManager::CountPickup(const NewCarClass& car) {
    const int index = IndexOf(&car);
    if (index >= 0 && static_cast<std::size_t>(index) < Players.size()) {
        ++Players[static_cast<std::size_t>(index)].PlayerPickupTotal;
    }
}

int PVPGameModeManager::GetPickupCount(int pickupType) {
    const IGameManager* match = IGameManager::Instance();
    const auto* firstMap = match != nullptr && !match->mapList.empty()
                               ? dynamic_cast<const MapScript*>(match->mapList.front().Get())
                               : nullptr;
    return firstMap != nullptr ? PickupSpawner::CountOnMap(*firstMap, static_cast<Pickups>(pickupType)) : 0;
}

void PVPGameModeManager::Describe(engine::TypeBuilder<PVPGameModeManager>& type) {
    type.Base<IPVPGameModeManager>();
}
