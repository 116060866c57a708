#include "combat/cars/NewPlayerCar.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/PowerUp.h"

namespace {

constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 100;

}  // namespace

void NewPlayerCar::CustomAwake() {
    NewCarClass::CustomAwake();
    CarType = ::CarType::Player;
}

void NewPlayerCar::InitializeEquipment(CarStatsScriptable* carData, int carLevel,
                                       WeaponScriptable* weaponData, int weaponLevel,
                                       ArmorScriptable* armorData, int armorLevel) {
    EquippedCar = carData;
    EquippedCarLevel = carLevel;
    EquippedWeapon = weaponData;
    EquippedWeaponLevel = std::clamp(weaponLevel, kLowestLevel, kHighestLevel);
    if (armorData != nullptr) {
        EquippedArmor = armorData;
        EquippedArmorLevel = std::clamp(armorLevel, kLowestLevel, kHighestLevel);
    }
}

void NewPlayerCar::ActivatePowerups(const std::vector<engine::AssetRef<PowerUp>>& powerups) {
    const IGameManager* match = IGameManager::Instance();
    IPowerUpManager* manager = match != nullptr ? match->PowerUpManager.Get() : nullptr;
    if (manager == nullptr) {
        return;
    }
    for (const engine::AssetRef<PowerUp>& powerup : powerups) {
        if (powerup) {
            manager->ActivatePowerup(*powerup, *this);
        }
    }
}

void NewPlayerCar::Describe(engine::TypeBuilder<NewPlayerCar>& type) {
    type.Base<NewCarClass>()
        .Field("gunTransform", &NewPlayerCar::gunTransform, engine::Required)
        .Field("shootTransform", &NewPlayerCar::shootTransform, engine::Required)
        .Field("playerStats", &NewPlayerCar::playerStats)
        .Field("arrowDirection", &NewPlayerCar::arrowDirection);
}
