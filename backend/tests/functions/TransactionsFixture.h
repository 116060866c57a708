#pragma once
// A real server seeded with the shipped game data, one signed-up player, and a runner for tables of
// queued transactions: each case is applied to a stored profile and checked as the client's own
// change (a JSON Patch of the profile) or as a refusal with its reason.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backend/functions/TransactionRules.h"
#include "backend/tests/BackendFixture.h"

namespace backend {

inline nlohmann::json Replace(const std::string& path, const nlohmann::json& value) {
    return {{"op", "replace"}, {"path", path}, {"value", value}};
}
inline nlohmann::json Add(const std::string& path, const nlohmann::json& value) {
    return {{"op", "add"}, {"path", path}, {"value", value}};
}
inline nlohmann::json Remove(const std::string& path) {
    return {{"op", "remove"}, {"path", path}};
}

inline nlohmann::json Queued(const std::string& id, functions::TransactionType type,
                             const nlohmann::json& body) {
    return {{"Type", static_cast<int>(type)},
            {"Time", {{"value", 0}}},
            {"Body", body.is_null() ? std::string() : body.dump()},
            {"Version", "v5"},
            {"ID", id}};
}

// The shipped game settings of "v5", as the content pack holds them.
inline nlohmann::json ShippedSettings() {
    std::ifstream in(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content" / "backend" /
                     "game_settings.json");
    return nlohmann::json::parse(in)["v5"];
}

// A player past the tutorial, at level 2, on the shipped game data: two pieces of the fast machine
// gun (levels 1 and 3, level 1 in use), the basic armour, some of each resource, the first car, the
// first stage, and the first mission set of round 1 played through.
inline nlohmann::json PlayerProfile() {
    const nlohmann::json sets = ShippedSettings()["GameData"]["MissionSets"];
    const auto done = [](const char* id, int target, bool skipped) {
        return nlohmann::json{{"ID", id},
                              {"IsSkipped", skipped},
                              {"Claimed", !skipped},
                              {"Tracker", skipped ? 0 : target},
                              {"Target", target}};
    };
    return {
        {"Gold", 1000},
        {"Gems", 50},
        {"XP", 250},
        {"Stages",
         {{{"ID", "Stage1"},
           {"HighestWave", 2},
           {"Attempts", 1},
           {"Wins", 0},
           {"Losses", 1},
           {"Won", false}}}},
        {"ActiveTutorialStage", 3},
        {"Missions",
         {{"StartTime", {{"value", 1767225600000}}},
          {"ActiveSetIndex", 0},
          {"Round", 1},
          {"ActiveMissions",
           {done("Level_Up", 1, false), done("Owned_Cars", 1, true), done("Upgrade_Car", 2, false),
            done("Level_Weapon", 2, false)}},
          {"CurrentSets", sets},
          {"ClaimedSetReward", false},
          {"SkipMultiplier", 2}}},
        {"ExtraLives", 1},
        {"Inventory",
         {{{"ID", "Damage_Common_FastMachineGun"},
           {"Amount", {{{"Amount", 1}, {"Level", 1}}, {{"Amount", 1}, {"Level", 3}}}}},
          {{"ID", "Armor_Common_BasicArmor"}, {"Amount", {{{"Amount", 1}, {"Level", 1}}}}},
          {{"ID", "Resource_Common_Car"}, {"Amount", {{{"Amount", 10}, {"Level", 0}}}}},
          {{"ID", "Resource_Common_Damage"}, {"Amount", {{{"Amount", 10}, {"Level", 0}}}}},
          {{"ID", "Resource_Common_Armor"}, {"Amount", {{{"Amount", 4}, {"Level", 0}}}}}}},
        {"OwnedCars", {{{"ID", "LaraCar"}, {"Level", 1}}}},
        {"EquippedArmor", {{"ID", "Armor_Common_BasicArmor"}, {"Level", 1}}},
        {"EquippedWeapon", {{"ID", "Damage_Common_FastMachineGun"}, {"Level", 1}}},
        {"EquippedCar", {{"ID", "LaraCar"}, {"Level", 1}}},
        {"SelectedStageID", "Stage1"},
    };
}

struct TransactionCase {
    const char* name;
    functions::TransactionType type;
    nlohmann::json body;
    std::string reason;                               // empty: applied
    nlohmann::json change = nlohmann::json::array();  // JSON Patch of the stored profile when applied
    nlohmann::json setup = nlohmann::json::object();  // merged into the profile before the case
};

class TransactionsFixture : public BackendFixture {
protected:
    // The shipped settings, changed by `adjust` before the server seeds them.
    void StartWith(const std::function<void(nlohmann::json& settings)>& adjust) {
        nlohmann::json settings = ShippedSettings();
        adjust(settings);
        std::ofstream(contentFolder_ / "game_settings.json") << nlohmann::json{{"v5", settings}}.dump();
        Start();
        SignUpOwnUser();
    }
    void SetUp() override {
        StartWith([](nlohmann::json&) {});
    }

    void Store(const nlohmann::json& profile) { backend_->Seed("Users/" + uid_ + "/ProfileStats", profile); }

    Reply SendForm(const std::string& fields) {
        return CallFunction("SaveTransactions", "token=" + token_ + fields);
    }
    Reply Save(const std::vector<nlohmann::json>& transactions) {
        const nlohmann::json queue = {{"Transactions", transactions},
                                      {"CurrentStageTransaction", nullptr},
                                      {"CurrentLootBoxTransaction", nullptr}};
        return SendForm("&gameVersion=1.0&gameSettingsVersion=v5&transactionManager=" +
                        httplib::detail::encode_query_param(queue.dump()));
    }

    // Each case alone on `profile` (with its setup), under its own ID.
    void ExpectCases(const nlohmann::json& profile, const std::vector<TransactionCase>& cases) {
        for (const TransactionCase& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            nlohmann::json before = profile;
            before.merge_patch(testCase.setup);
            Store(before);
            const std::string id = testCase.name;
            const Reply reply = Save({Queued(id, testCase.type, testCase.body)});
            ASSERT_EQ(reply.status, 200) << reply.text;
            nlohmann::json expected = before;
            if (testCase.reason.empty()) {
                EXPECT_EQ(reply.body,
                          (nlohmann::json{{"applied", {id}}, {"rejected", nlohmann::json::array()}}));
                expected = expected.patch(testCase.change);
            } else {
                EXPECT_EQ(reply.body["applied"], nlohmann::json::array());
                EXPECT_EQ(reply.body["rejected"], (nlohmann::json{{{"ID", id},
                                                                   {"Type", static_cast<int>(testCase.type)},
                                                                   {"Reason", testCase.reason}}}));
            }
            EXPECT_EQ(Stored(), expected);
        }
    }
};

}  // namespace backend
