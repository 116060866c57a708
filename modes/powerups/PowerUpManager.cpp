/*
 * Holds the match's power-up behaviours and hands them out by draw, by id or by direct activation.
 * InitializePowerManager fills powerupList from the match's table and must run before any draw can
 * succeed. ChooseFromList only selects; ChoosePowerUp applies the selection and uses up one of its
 * picks. A behaviour's chosen flag means it is retired, and both an exhausted stack and a conflict
 * set it.
 */
#include "modes/powerups/PowerUpManager.h"

#include <algorithm>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/IPauseMenuUIScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"

void PowerUpManager::InitializePowerManager() {
    if (const PowerupLootTableScriptable* table = ScriptablePowerUpList.Get()) {
        // GetList appends in table order, which is what lets a table index serve as a list index
        // in ChooseFromList.
        table->GetList(powerupList);
    }
}

// Null also when the match's manager is of another type.
PowerUpManager* PowerUpManager::OfMatch() {
    IGameManager* match = IGameManager::Instance();
    return match != nullptr ? dynamic_cast<PowerUpManager*>(match->PowerUpManager.Get()) : nullptr;
}

void PowerUpManager::ChooseForUserCar(PowerUpBehaviour& powerup) {
    const IGameManager* match = IGameManager::Instance();
    PowerUpManager* manager = OfMatch();
    NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr;
    if (manager != nullptr && car != nullptr) {
        manager->ChoosePowerUp(powerup, *car);
    }
}

PowerUpBehaviour* PowerUpManager::ChooseFromList(const PowerupLootTableScriptable* powerupTable) {
    if (powerupTable == nullptr) {
        const PowerupLootTableScriptable* own = ScriptablePowerUpList.Get();
        const std::optional<int> index = own != nullptr ? own->RequestPowerupIndex(*this) : std::nullopt;
        // The bounds check covers a list that is shorter than the table, such as one not yet
        // filled.
        if (!index || static_cast<std::size_t>(*index) >= powerupList.size()) {
            return nullptr;
        }
        return powerupList[static_cast<std::size_t>(*index)].get();
    }
    const std::optional<int> index = powerupTable->RequestPowerupIndex(*this);
    if (!index) {
        return nullptr;
    }
    const PowerUp& drawn = *powerupTable->PowerupList[static_cast<std::size_t>(*index)];
    // An index into another table says nothing about this list's order, so the entry is matched by
    // powerUpID.
    PowerUpBehaviour* behaviour = BehaviourWithID(drawn.powerUpID);
    if (behaviour == nullptr) {
        engine::Log::Error(drawn.EnglishName() + " is not available in the powerup manager", this);
    }
    return behaviour;
}

void PowerUpManager::ChoosePowerUp(PowerUpBehaviour& powerup, NewPlayerCar& powerupOwner) {
    powerup.ActivatePowerUp(powerupOwner);
    AddPowerUpToPauseUI(powerup);
    // With allowedStack at 3, the first two picks leave 2 and 1, and the third reaches 0 and
    // retires the behaviour.
    --powerup.allowedStack;
    if (powerup.allowedStack <= 0) {
        powerup.chosen = true;
    }
}

// The behaviour is built for this one call and destroyed on return. It never enters powerupList,
// so draws and pick counts are untouched.
void PowerUpManager::ActivatePowerup(PowerUp& powerup, NewPlayerCar& powerupOwner) {
    const std::unique_ptr<PowerUpBehaviour> behaviour = powerup.CreatePowerupBehaviour();
    behaviour->Initialize(powerup);
    behaviour->ActivatePowerUp(powerupOwner);
}

void PowerUpManager::AddPowerUpToPauseUI(const PowerUpBehaviour& powerup) {
    const IUIManager* inRunInterface = IUIManager::OfMatch();
    const IPauseMenuUIScript* pause = inRunInterface != nullptr ? inRunInterface->PauseMenu() : nullptr;
    if (pause == nullptr || !pause->powerupIconPrefab || !pause->currentPowerupHolder ||
        powerup.PowerupData == nullptr) {
        return;
    }
    engine::SceneObject* icon =
        engine::Instantiate(pause->powerupIconPrefab, pause->currentPowerupHolder.Get());
    if (icon == nullptr) {
        return;
    }
    // The first image is the icon's frame; the second shows the power-up.
    const std::vector<engine::Image*> images = icon->GetComponentsInChildren<engine::Image>(true);
    if (images.size() > 1) {
        images[1]->sprite = powerup.PowerupData->powerUpSprite;
    }
}

// True means still available, the reverse of what the name suggests; an id not in the list gives
// false.
bool PowerUpManager::CheckChosenWithID(int tempID) const {
    const PowerUpBehaviour* behaviour = BehaviourWithID(tempID);
    return behaviour != nullptr && !behaviour->chosen;
}

// Conflicting behaviours are retired at once, whatever is left of their allowedStack. Ids missing
// from the list are skipped.
void PowerUpManager::UpdateListIfConflictFound(const PowerUpBehaviour& powerup) {
    if (powerup.PowerupData == nullptr) {
        return;
    }
    for (const int id : powerup.PowerupData->conflictList) {
        if (PowerUpBehaviour* conflicting = BehaviourWithID(id)) {
            conflicting->chosen = true;
        }
    }
}

// Behaviours without PowerupData are passed over, and for a duplicate id the earliest in the list
// wins.
PowerUpBehaviour* PowerUpManager::BehaviourWithID(int powerUpID) const {
    const auto found =
        std::find_if(powerupList.begin(), powerupList.end(), [powerUpID](const auto& behaviour) {
            return behaviour->PowerupData != nullptr && behaviour->PowerupData->powerUpID == powerUpID;
        });
    return found != powerupList.end() ? found->get() : nullptr;
}

void PowerUpManager::Describe(engine::TypeBuilder<PowerUpManager>& type) {
    type.Base<IPowerUpManager>().Field("ScriptablePowerUpList", &PowerUpManager::ScriptablePowerUpList,
                                       engine::Required);
}
