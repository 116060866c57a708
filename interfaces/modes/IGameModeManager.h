#pragma once
// What lower code reaches of the game mode of a match (the wave rules, the versus rules), through the
// match manager's GameModeManager; the game modes' managers derive from this.

#include "engine/core/Component.h"

class IGameModeManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameModeManager() override = 0;

    bool gameStarted = false;  // true while the match runs

protected:
    IGameModeManager() = default;
};

inline IGameModeManager::~IGameModeManager() = default;
