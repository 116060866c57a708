#pragma once
// The records of the game data ("GameSettings/v5/GameData") that the game and the backend read
// alike: the global economy values, an enemy entry of a stage's waves, an enemy kind's gold, a gold
// package of the store, a loot box and a daily mission set. One copy, so that the two read the stored
// document the same way; a value the JSON lacks keeps the default given here.

#include <cstdint>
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

struct EnemyBaseData {
    std::string ID;
    int GoldStacks = 0;
};
BRACKWYN_RECORD(EnemyBaseData, ID, GoldStacks)

enum class LootType { Paid = 0, Timed = 1, Reward = 2 };
enum class Tier { common = 0, rare = 1, legendary = 2, resource = 3 };

struct LootBoxBaseData {
    std::string ID;
    LootType Type = LootType::Paid;
    ::Tier Tier = ::Tier::common;
    int Price = 0;                  // gems, for a paid box
    std::int64_t CooldownTime = 0;  // milliseconds, for a timed box
    int NumberOfGifts = 0;
    std::vector<std::string> ItemIDs;
    int ResourceAmount = 0;
};
BRACKWYN_RECORD(LootBoxBaseData, ID, Type, Tier, Price, CooldownTime, NumberOfGifts, ItemIDs, ResourceAmount)

struct GoldPackage {
    std::string ID;
    bool Active = false;
    int Amount = 0;  // gold received
    int Price = 0;   // gems
    int Order = 0;
};
BRACKWYN_RECORD(GoldPackage, ID, Active, Amount, Price, Order)

namespace VXH {

struct MissionData {
    std::string ID;
    std::int32_t Target = 0;
    bool IsFixedTarget = false;  // else the target grows with the round
};
BRACKWYN_RECORD(MissionData, ID, Target, IsFixedTarget)

struct MissionSetData {
    std::vector<MissionData> Missions;
    MissionData ReplacementMission;  // instead of "Owned_Cars" once every car is owned
    std::int32_t SkipAmount = 0;     // gold, the base of the skip price
    std::int32_t MissionReward = 0;  // gold for each completed mission
};
BRACKWYN_RECORD(MissionSetData, Missions, ReplacementMission, SkipAmount, MissionReward)

}  // namespace VXH
