#pragma once
// The match's power-ups: one behaviour for every entry of the match's table, built at the match's
// start, that keeps how often the entry may still be picked in the run. The level-up choices and the
// store draw from it and give their picks through ChoosePowerUp, which counts them; the versus pickups
// draw with their own table; equipment power-ups are applied through ActivatePowerup, which counts
// nothing.

#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/modes/IPowerUpManager.h"
#include "interfaces/modes/PowerUpBehaviour.h"
#include "modes/powerups/PowerupLootTableScriptable.h"

class PowerUpManager : public IPowerUpManager {
public:
    static void Describe(engine::TypeBuilder<PowerUpManager>& type);

    engine::AssetRef<PowerupLootTableScriptable> ScriptablePowerUpList;  // the match's table
    std::vector<std::unique_ptr<PowerUpBehaviour>> powerupList;          // index i: entry i of the table

    // The running match's power-up manager; null outside a match or when it has none.
    static PowerUpManager* OfMatch();
    // A counted pick for the running match's user car; nothing without the manager or the car.
    static void ChooseForUserCar(PowerUpBehaviour& powerup);

    void InitializePowerManager() override;
    // A drawn behaviour of the list that is not retired: by the match's table, or by `powerupTable`
    // mapped onto the list by id. None when nothing can be drawn, or when the drawn entry's id is
    // missing from the list (with an error).
    PowerUpBehaviour* ChooseFromList(const PowerupLootTableScriptable* powerupTable = nullptr);
    // A counted pick: applied to the car, shown in the pause menu, one pick fewer left, retired at 0.
    void ChoosePowerUp(PowerUpBehaviour& powerup, NewPlayerCar& powerupOwner);
    void ActivatePowerup(PowerUp& powerup, NewPlayerCar& powerupOwner) override;
    // One icon of the pick under the pause menu's holder.
    void AddPowerUpToPauseUI(const PowerUpBehaviour& powerup);
    // True when the list's behaviour of that id is not retired.
    bool CheckChosenWithID(int tempID) const;
    // Retires every behaviour whose id stands in the power-up's conflict list.
    void UpdateListIfConflictFound(const PowerUpBehaviour& powerup);

    // The first behaviour of the list whose asset has that id; null when none has.
    PowerUpBehaviour* BehaviourWithID(int powerUpID) const;
};
