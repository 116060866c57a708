/*
 * Sets up a power-up's run-time state from its asset and decides whether the match's mode allows
 * it.
 */
#include "interfaces/modes/PowerUpBehaviour.h"

#include "engine/core/Log.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/PowerUp.h"

bool PowerUpBehaviour::CheckIfPowerupIsAllowed() const {
    // Before Initialize there is no asset, and the power-up counts as allowed.
    return !IGameManager::InVersusMatch() || PowerupData == nullptr || PowerupData->AllowedInPVP;
}

void PowerUpBehaviour::Initialize(const PowerUp& powerupData) {
    // Only the address is kept, so the asset must outlive this behaviour.
    PowerupData = &powerupData;
    allowedStack = powerupData.allowedStack;
    if (allowedStack <= 0) {
        chosen = true;
    }
}

void PowerUpBehaviour::ReportUnsupportedWeapon(const std::string& weaponType,
                                               const std::string& kindName) const {
    engine::Log::Error("Weapon type " + weaponType + " has not implemented functionality to the power up " +
                       kindName + " ");
}
