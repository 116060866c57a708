#pragma once
// The level-up's power-up choice: its cards are filled one by one from the match's power-ups and spin;
// once all have settled, one click picks a card's power-up for the user's car and closes the screen,
// which lets the wave go on.
//
// A power-up goes on a card when its id is not shown yet and none of the ids its own conflict list
// names is shown. The roll fills only as many cards as the match's power-ups allow, so that a small
// table cannot hold the game; when no card can be filled, the screen closes without a pick. A click
// counts only once every filled card has settled (`ready`), so that a pick never leaves the roll
// running. The tutorial follows the roll and the pick through the two events of its seam.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "hud/PowerUpUIObject.h"
#include "interfaces/hud/ITutorialInterface.h"

class PowerUpBehaviour;

class PowerUpScreenUI : public IPowerupChoiceScreen {
public:
    static void Describe(engine::TypeBuilder<PowerUpScreenUI>& type);

    std::vector<engine::Ref<PowerUpUIObject>> powerUpSlots;  // the cards
    std::vector<int> currentPowerIDs;                        // the id on each card; -1 while empty
    bool ready = false;                                      // every filled card has settled
    int readyCount = 0;

    // Starts a roll; the panel's opening ends in it.
    void CalcualtePowerups();
    engine::Sequence PopulatePowerupObjects();
    // A power-up that may go on the next card; none when the match has none left to show.
    PowerUpBehaviour* FindAvailablePowerUp() const;
    bool CheckCurrentIndicesWithID(const PowerUpBehaviour& powerUp) const;
    bool CheckConflictsWithID(const PowerUpBehaviour& powerUp) const;
    bool CheckReady() const { return ready; }
    // A card has settled.
    void PowerupReady();
    // Clears the cards after a pick.
    void FinishedPicking();

private:
    bool Acceptable(const PowerUpBehaviour& powerUp) const;

    int filledCards_ = 0;
    bool filling_ = false;  // the roll still fills cards
};
