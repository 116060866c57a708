#pragma once
// The global economy values of the game data ("Globals"), and one enemy entry of its per-wave
// records. Both are read as JSON by field name; a value the JSON lacks keeps its default.

#include <string>
#include <vector>

#include "common/RecordJson.h"

struct GlobalVariables {
    float HPBaseIncrement = 1.5f;    // for the progression formulas
    float BaseResource = 0.5f;       // for the progression formulas
    float BaseGold = 25.0f;          // for the progression formulas
    int XPBase = 80;                 // for the progression formulas
    int GoldStackAmount = 5;         // gold per gold stack
    int ResourceGoldCost = 50;       // gold price basis of a resource in the between-rounds store
    int GemBase = 5;                 // a level-up rewards level x this in gems
    std::vector<int> ItemsLevelMax;  // the highest item level, by rarity
    float MissionsModifier = 0.6f;   // reward factor of a daily mission set
    int BaseSetReward = 10;          // base reward of a daily mission set
};
BRACKWYN_RECORD(GlobalVariables, HPBaseIncrement, BaseResource, BaseGold, XPBase, GoldStackAmount,
                ResourceGoldCost, GemBase, ItemsLevelMax, MissionsModifier, BaseSetReward)

struct WaveEnemy {
    std::string ID;  // the enemy kind's ID
    int Count = 0;
};
BRACKWYN_RECORD(WaveEnemy, ID, Count)
