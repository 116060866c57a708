#pragma once
// The game mode of a lower library's tests, whose real ones (the wave and versus rules) stand above
// them: it records the deaths handed to it and the game overs it is asked for, and decides nothing,
// so a dying car waits with its CheckingDeath set until the test deals with it. `Mode` is the seam it
// stands in for (IGameModeManager, or a mode's own such as IWaveManager).

#include <map>
#include <utility>
#include <vector>

#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IPVPGameModeManager.h"

namespace testkit {

template <class Mode = IGameModeManager>
class StandInMode : public Mode {
public:
    std::vector<std::pair<NewPlayerCar*, NewCarClass*>> deaths;  // car and hitter, in order
    std::vector<bool> gameOvers;                                 // the win flag of each call

    void CheckDeath(NewPlayerCar& car, NewCarClass* hitter) override { deaths.emplace_back(&car, hitter); }
    void CallGameOver(bool win) override {
        this->gameStarted = false;
        gameOvers.push_back(win);
    }
};

using StandInGameMode = StandInMode<>;

// The versus rules, with the pickup counts the test sets.
class StandInVersusMode : public StandInMode<IPVPGameModeManager> {
public:
    std::map<int, int> pickupCounts;  // by pickup kind; a kind not given has none

    int GetPickupCount(int pickupType) override {
        const auto found = pickupCounts.find(pickupType);
        return found != pickupCounts.end() ? found->second : 0;
    }
    void StartAllEngines() override {}
    void StartPVPMatch() override { gameStarted = true; }
};

}  // namespace testkit
