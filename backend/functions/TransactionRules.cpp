#include "backend/functions/TransactionRules.h"

#include <functional>
#include <map>

namespace backend::functions {
namespace {

// Item kinds by their wire numbers.
enum class ItemType { Armor = 0, Damage = 1, Car = 2, Wild = 3 };

// Thrown by a rule that refuses; the profile copy it worked on is dropped.
struct Refused {
    std::string reason;
};

const nlohmann::json& Field(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end()) {
        throw Refused{std::string("the body has no ") + name};
    }
    return *found;
}

std::int64_t Integer(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_number_integer()) {
        throw Refused{std::string(name) + " is not a whole number"};
    }
    return value.get<std::int64_t>();
}

std::string Text(const nlohmann::json& body, const char* name) {
    const nlohmann::json& value = Field(body, name);
    if (!value.is_string()) {
        throw Refused{std::string(name) + " is not a text"};
    }
    return value.get<std::string>();
}

// The stored list under `name`, empty when there is none.
nlohmann::json& List(nlohmann::json& profile, const char* name) {
    nlohmann::json& list = profile[name];
    if (!list.is_array()) {
        list = nlohmann::json::array();
    }
    return list;
}

nlohmann::json* FindById(nlohmann::json& list, const std::string& id) {
    for (nlohmann::json& entry : list) {
        if (entry.is_object() && entry.value("ID", std::string()) == id) {
            return &entry;
        }
    }
    return nullptr;
}

bool OwnsItemAtLevel(nlohmann::json& profile, const std::string& id, std::int64_t level) {
    const nlohmann::json* slot = FindById(List(profile, "Inventory"), id);
    if (slot == nullptr || !slot->contains("Amount") || !(*slot)["Amount"].is_array()) {
        return false;
    }
    for (const nlohmann::json& amount : (*slot)["Amount"]) {
        if (amount.value("Level", 0) == level && amount.value("Amount", 0) > 0) {
            return true;
        }
    }
    return false;
}

bool OwnsCarAtLevel(nlohmann::json& profile, const std::string& id, std::int64_t level) {
    const nlohmann::json* car = FindById(List(profile, "OwnedCars"), id);
    return car != nullptr && car->value("Level", 0) == level;
}

void Credit(nlohmann::json& profile, const char* currency, std::int64_t amount) {
    profile[currency] = profile.value(currency, std::int64_t{0}) + amount;
}

// Balances never go below zero.
void Charge(nlohmann::json& profile, const char* currency, std::int64_t amount) {
    const std::int64_t balance = profile.value(currency, std::int64_t{0});
    if (balance < amount) {
        throw Refused{std::string("the ") + currency + " balance " + std::to_string(balance) + " is below " +
                      std::to_string(amount)};
    }
    profile[currency] = balance - amount;
}

nlohmann::json Equipped(const std::string& id, std::int64_t level) {
    return {{"ID", id}, {"Level", level}};
}

ItemType KindOf(const nlohmann::json& body) {
    const std::int64_t type = Integer(body, "Type");
    if (type < static_cast<std::int64_t>(ItemType::Armor) ||
        type > static_cast<std::int64_t>(ItemType::Wild)) {
        throw Refused{"items of type " + std::to_string(type) + " are not equipped"};
    }
    return static_cast<ItemType>(type);
}

void EquipItem(const nlohmann::json& body, nlohmann::json& profile) {
    const std::string id = Text(body, "ID");
    const std::int64_t level = Integer(body, "Level");
    const ItemType kind = KindOf(body);
    const bool owned =
        kind == ItemType::Car ? OwnsCarAtLevel(profile, id, level) : OwnsItemAtLevel(profile, id, level);
    if (!owned) {
        throw Refused{id + " is not owned at level " + std::to_string(level)};
    }
    switch (kind) {
        case ItemType::Armor:
            profile["EquippedArmor"] = Equipped(id, level);
            break;
        case ItemType::Damage:
            profile["EquippedWeapon"] = Equipped(id, level);
            break;
        case ItemType::Car:
            profile["EquippedCar"] = Equipped(id, level);
            break;
        case ItemType::Wild:
            break;  // the equipped card is the device's own choice
    }
}

void UnequipItem(const nlohmann::json& body, nlohmann::json& profile) {
    switch (KindOf(body)) {
        case ItemType::Armor:
            profile["EquippedArmor"] = Equipped("", 0);
            break;
        case ItemType::Car:
            throw Refused{"a car cannot be unequipped"};
        // The weapon stays in use and the card is the device's own: the client changes nothing.
        case ItemType::Damage:
        case ItemType::Wild:
            break;
    }
}

void SetStage(const nlohmann::json& body, nlohmann::json& profile) {
    const std::string id = Text(body, "ID");
    if (FindById(List(profile, "Stages"), id) == nullptr) {
        throw Refused{"the stage " + id + " is locked"};
    }
    profile["SelectedStageID"] = id;
}

nlohmann::json& Missions(nlohmann::json& profile) {
    nlohmann::json& missions = profile["Missions"];
    if (!missions.is_object()) {
        throw Refused{"the profile has no missions"};
    }
    return missions;
}

nlohmann::json& ActiveMission(nlohmann::json& profile, const std::string& id) {
    nlohmann::json* mission = FindById(List(Missions(profile), "ActiveMissions"), id);
    if (mission == nullptr) {
        throw Refused{"the mission " + id + " is not active"};
    }
    return *mission;
}

const nlohmann::json& ActiveSet(nlohmann::json& profile) {
    nlohmann::json& missions = Missions(profile);
    const nlohmann::json& sets = List(missions, "CurrentSets");
    const std::int64_t index = missions.value("ActiveSetIndex", 0);
    if (index < 0 || static_cast<std::size_t>(index) >= sets.size()) {
        throw Refused{"the active mission set " + std::to_string(index) + " does not exist"};
    }
    return sets[static_cast<std::size_t>(index)];
}

bool IsComplete(const nlohmann::json& mission) {
    return mission.value("Tracker", 0) >= mission.value("Target", 0);
}

// Also past the target and on claimed or skipped missions, as the client counts.
void UpdateMissionTracker(const nlohmann::json& body, nlohmann::json& profile) {
    const std::string id = Text(body, "ID");
    const std::int64_t oldValue = Integer(body, "OldValue");
    const std::int64_t newValue = Integer(body, "NewValue");
    nlohmann::json& mission = ActiveMission(profile, id);
    if (mission.value("Tracker", 0) != oldValue) {
        throw Refused{"the tracker of " + id + " is not at " + std::to_string(oldValue)};
    }
    if (newValue < oldValue) {
        throw Refused{"the tracker of " + id + " cannot go down"};
    }
    mission["Tracker"] = newValue;
}

void ClaimMissionReward(const nlohmann::json& body, nlohmann::json& profile) {
    const std::string id = Text(body, "ID");
    const std::int64_t reward = Integer(body, "Reward");
    const std::int64_t due = ActiveSet(profile).value("MissionReward", 0);
    nlohmann::json& mission = ActiveMission(profile, id);
    if (!IsComplete(mission) || mission.value("Claimed", false) || mission.value("IsSkipped", false)) {
        throw Refused{"the mission " + id + " has no reward due"};
    }
    if (reward != due) {
        throw Refused{"the reward of " + id + " is " + std::to_string(due) + ", not " +
                      std::to_string(reward)};
    }
    mission["Claimed"] = true;
    Credit(profile, "Gold", reward);
}

void SkipMission(const nlohmann::json& body, nlohmann::json& profile) {
    const std::string id = Text(body, "ID");
    const std::int64_t price = Integer(body, "Price");
    const std::int64_t multiplier = Missions(profile).value("SkipMultiplier", 1);
    const std::int64_t due = ActiveSet(profile).value("SkipAmount", 0) * multiplier;
    nlohmann::json& mission = ActiveMission(profile, id);
    if (IsComplete(mission) || mission.value("Claimed", false) || mission.value("IsSkipped", false)) {
        throw Refused{"the mission " + id + " is already finished"};
    }
    if (price != due) {
        throw Refused{"skipping " + id + " costs " + std::to_string(due) + ", not " + std::to_string(price)};
    }
    Charge(profile, "Gold", price);
    mission["IsSkipped"] = true;
    Missions(profile)["SkipMultiplier"] = multiplier + 1;
}

using Rule = std::function<void(const nlohmann::json& body, nlohmann::json& profile)>;

const std::map<TransactionType, Rule>& Rules() {
    static const std::map<TransactionType, Rule> rules = {
        {TransactionType::EquipItem, EquipItem},
        {TransactionType::UnequipItem, UnequipItem},
        {TransactionType::SetStage, SetStage},
        {TransactionType::UpdateMissionTracker, UpdateMissionTracker},
        {TransactionType::ClaimMissionReward, ClaimMissionReward},
        {TransactionType::SkipMission, SkipMission},
    };
    return rules;
}

}  // namespace

std::optional<std::string> ApplyTransaction(std::int64_t type, const nlohmann::json& body,
                                            nlohmann::json& profile) {
    const bool inRange = type >= static_cast<std::int64_t>(TransactionType::BuyCar) &&
                         type <= static_cast<std::int64_t>(TransactionType::ResetMissionSets);
    const auto rule = inRange ? Rules().find(static_cast<TransactionType>(type)) : Rules().end();
    if (rule == Rules().end()) {
        return type == static_cast<std::int64_t>(TransactionType::OpenLootBox)
                   ? "a loot box is opened by its own function, not queued"
                   : "the transaction type " + std::to_string(type) + " is not known";
    }
    if (!body.is_object()) {
        return "the body is not a record";
    }
    nlohmann::json changed = profile;
    try {
        rule->second(body, changed);
    } catch (const Refused& refused) {
        return refused.reason;
    }
    profile = std::move(changed);
    return std::nullopt;
}

}  // namespace backend::functions
