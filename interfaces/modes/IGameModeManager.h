#pragma once
// What lower code reaches of the game mode of a match (the wave rules, the versus rules), through the
// match manager's GameModeManager; the game modes' managers derive from this.

#include "engine/core/Component.h"

class NewCarClass;
class NewPlayerCar;

class IGameModeManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameModeManager() override = 0;

    bool gameStarted = false;  // true while the match runs

    // A player car's health reached the death threshold; the mode decides between an extra life, a
    // revive, a respawn and the car's death, and clears the car's CheckingDeath once it has.
    virtual void CheckDeath(NewPlayerCar& car, NewCarClass* hitter) = 0;
    // The match ends, won or lost: gameStarted clears and the mode plays its ending; asked again
    // while that runs, or once the game is over, the mode reports it and does nothing.
    virtual void CallGameOver(bool win) = 0;

protected:
    IGameModeManager() = default;
};

inline IGameModeManager::~IGameModeManager() = default;
