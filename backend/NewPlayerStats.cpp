/*
 * Builds a fixed starting profile as a new JSON value on each call, with two helpers giving stock
 * and equipment entries their shape. The equipped armour and weapon also appear in the inventory,
 * the equipped car among the owned cars and the selected stage in the stage list, so an ID changed
 * in one place must change in the other.
 */
#include "backend/NewPlayerStats.h"

namespace backend {
namespace {

// The outer Amount is a list of counts by level: ("Resource_Common_Car", 5, 0) gives "Amount":
// [{"Amount": 5, "Level": 0}].
nlohmann::json Slot(const char* id, int amount, int level) {
    return {{"ID", id}, {"Amount", nlohmann::json::array({{{"Amount", amount}, {"Level", level}}})}};
}

nlohmann::json Equipped(const char* id) {
    return {{"ID", id}, {"Level", 1}};
}

}  // namespace

nlohmann::json NewPlayerStats() {
    // json::array keeps a one-item list a list; bare braces around a single JSON value can be
    // taken as that value itself.
    return {
        {"Gold", 500},
        {"Gems", 0},
        {"XP", 0},
        {"Stages", nlohmann::json::array({{{"ID", "Stage1"},
                                           {"HighestWave", 0},
                                           {"Attempts", 0},
                                           {"Wins", 0},
                                           {"Losses", 0},
                                           {"Won", false}}})},
        {"ActiveTutorialStage", 0},
        {"ExtraLives", 0},
        {"Inventory", nlohmann::json::array(
                          {Slot("Armor_Common_BasicArmor", 1, 1), Slot("Damage_Common_FastMachineGun", 1, 1),
                           Slot("Resource_Common_Damage", 5, 0), Slot("Resource_Common_Car", 5, 0)})},
        {"OwnedCars", nlohmann::json::array({Equipped("LaraCar")})},
        {"EquippedArmor", Equipped("Armor_Common_BasicArmor")},
        {"EquippedWeapon", Equipped("Damage_Common_FastMachineGun")},
        {"EquippedCar", Equipped("LaraCar")},
        {"SelectedStageID", "Stage1"},
        {"PurchaseAmount", 0},
        {"RemovedAds", false},
        {"LastStageUpdateTime", {{"value", 0}}},
    };
}

}  // namespace backend
