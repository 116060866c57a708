#pragma once
// The versus rules: a timed match of the user's car against three computer opponents posing as other
// players. The four cars are the spawner's car list, the user's first; a car's index in that list is
// its scoreboard row, its card, its colour and (16 + index, the user's 12) its layer everywhere in the
// mode. The rows live here, and the versus interface shows them.

#include <vector>

#include "engine/content/Describe.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "modes/GameModeManager.h"
#include "modes/versus/UIPlayers.h"

class NewCarClass;

class PVPGameModeManager : public GameModeRules<IPVPGameModeManager> {
public:
    static void Describe(engine::TypeBuilder<PVPGameModeManager>& type);

    std::vector<UIPlayers> Players;  // the scoreboard, one row per car in the car list's order

    // The versus rules of the running match; null outside a versus match.
    static PVPGameModeManager* OfMatch();

    // The match's cars, the user's first; none before the spawner is there.
    const std::vector<engine::Ref<NewCarClass>>& Cars() const;
    // The car's index in the car list; -1 for none or a car not listed.
    int IndexOf(const NewCarClass* car) const;
    // The row of the car that joined last: its name and the level its card shows.
    void AddPlayerRow(const std::string& name, int level);
    // A pickup taken by the car: its row's tally grows; nothing for a car not listed.
    void CountPickup(const NewCarClass& car);

    int GetPickupCount(int pickupType) override;
};
