#pragma once
// One scoreboard row of a versus match, one per car in the car list's order (the user's first). The
// ranks shown come from the order of the cards, so PlayerRank keeps its first value.

#include <string>

struct UIPlayers {
    std::string PlayerName;  // the user's display name or the decoy's
    int PlayerIndex = 0;     // the car's index in the car list
    int PlayerLvl = 0;       // shown on the card: the car's weapon level
    int PlayerKills = 0;
    int PlayerDeaths = 0;
    int PlayerRank = 4;
    int PlayerPickupTotal = 0;  // pickups the car took
};
