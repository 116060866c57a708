#pragma once
// What lower code reaches of the game mode of a match (the wave rules, the versus rules), through the
// match manager's GameModeManager: its flags, what a player car's death means, and the one game over
// of a match. The game modes' base (modes/GameModeManager.h) derives from this.

#include "engine/core/Component.h"

class NewCarClass;
class NewPlayerCar;

class IGameModeManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameModeManager() override = 0;

    bool gameStarted = false;  // the match runs; the match loop, damage to the player and drops wait for it
    bool gameEnded = false;    // the mode has reached its end
    bool isGameOver = false;   // the game over has begun; it stays set for the rest of the match

    // The match manager's calls: first in the match's build, and a second after it.
    virtual void Initialize() {}
    virtual void StartGame() {}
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
