#pragma once
// One computer opponent of a versus match as the lobby made it up before the scene loaded: the decoy
// player's name, the car it drives (an index into the cars catalogue) and the level the lobby showed.
// The match derives the opponent's real levels from the user's equipment instead.

#include <string>

#include "engine/content/Describe.h"

struct PvPPlayerInfo {
    static void Describe(engine::TypeBuilder<PvPPlayerInfo>& type);

    std::string PlayerName;
    int CarIndex = 0;
    int CarLvl = 1;
};
