// What a player may write of its own economy through the REST routes: the device's own fields, and
// the whole record only once, at creation, with a new player's values.

#include "backend/NewPlayerStats.h"
#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

class AccessRulesTest : public FunctionFixture {
protected:
    int Write(const std::string& method, const std::string& path, const nlohmann::json& body) {
        return Database(method, path, token_, body).status;
    }
};

TEST_F(AccessRulesTest, APlayerWritesOnlyTheDevicesOwnFieldsOfItsEconomy) {
    SeedProfile(NewPlayerStats());
    const std::string stats = own_ + "/ProfileStats";
    const struct {
        const char* method;
        std::string path;
        nlohmann::json body;
        int status;
    } cases[] = {
        {"PUT", stats + "/CurrentDeviceID", "device-2", 200},
        {"PUT", stats + "/ActiveTutorialStage", 3, 200},
        {"PUT", stats + "/ProfileFlags/0", "AssignedName", 200},
        {"PUT", stats + "/FinishedCreatingAccount", true, 200},
        {"PATCH", stats, {{"CurrentDeviceID", "device-3"}, {"ProfileFlags/1", "EnteredPVP"}}, 200},
        {"PATCH", own_, {{"ProfileStats/ActiveTutorialStage", 4}, {"PlayerInfo/GameVersion", "1.2"}}, 200},
        {"PUT", own_ + "/PlayerInfo/PlayerName", "Ana", 200},
        // The economy itself, and the device's fields with values of another kind.
        {"PUT", stats + "/Gold", 10000, 401},
        {"PATCH", stats, {{"CurrentDeviceID", "device-4"}, {"Gems", 99}}, 401},
        {"PATCH", own_, {{"ProfileStats/Gold", 1}}, 401},
        {"PUT", stats + "/Inventory/0/Amount/0/Level", 40, 401},
        {"PUT", stats + "/ProfileFlags", nlohmann::json::array({"AssignedName"}), 401},
        {"PUT", stats + "/ProfileFlags/first", "AssignedName", 401},
        {"PUT", stats + "/ProfileFlags/0", 7, 401},
        {"PUT", stats + "/ActiveTutorialStage", "3", 401},
        {"PUT", stats + "/CurrentDeviceID", nullptr, 401},
        {"PUT", stats + "/CurrentDeviceID/inner", "x", 401},
        {"DELETE", stats, nullptr, 401},
        {"DELETE", own_, nullptr, 401},
        // A second creation over the stored record, with the same values or more.
        {"PUT", stats, NewPlayerStats(), 401},
        {"PUT", own_, {{"ProfileStats", NewPlayerStats()}, {"PlayerInfo", {{"PlayerName", "Ana"}}}}, 401},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.method, c.path, c.body), c.status) << c.method << " " << c.path << " " << c.body;
    }
    nlohmann::json expected = NewPlayerStats();
    expected["CurrentDeviceID"] = "device-3";
    expected["ActiveTutorialStage"] = 4;
    expected["ProfileFlags"] = {"AssignedName", "EnteredPVP"};
    expected["FinishedCreatingAccount"] = true;
    EXPECT_EQ(Stored(), expected);
}

TEST_F(AccessRulesTest, TheRecordIsCreatedOnceAndOnlyWithANewPlayersValues) {
    nlohmann::json rich = NewPlayerStats();
    rich["Gold"] = 10000;
    nlohmann::json extraCar = NewPlayerStats();
    extraCar["OwnedCars"].push_back({{"ID", "BossCar"}, {"Level", 1}});
    nlohmann::json flagged = NewPlayerStats();
    flagged["ProfileFlags"] = {7};
    for (const nlohmann::json& refused : {rich, extraCar, flagged, nlohmann::json{{"Gold", 500}}}) {
        EXPECT_EQ(Write("PUT", own_ + "/ProfileStats", refused), 401) << refused;
        EXPECT_EQ(Write("PUT", own_, {{"ProfileStats", refused}}), 401) << refused;
    }
    EXPECT_EQ(Stored(), nullptr);

    // As the client writes it: the whole user record, its absent fields as nulls, its device's id.
    nlohmann::json created = NewPlayerStats();
    created["Missions"] = nullptr;
    created["CurrentDeviceID"] = "";
    created["LootboxTimers"] = nlohmann::json::array();
    created["ProfileFlags"] = nlohmann::json::array();
    EXPECT_EQ(Write("PUT", own_, {{"ProfileStats", created}, {"PlayerInfo", {{"PlayerName", "Ana"}}}}), 200);
    nlohmann::json stored = NewPlayerStats();
    stored["CurrentDeviceID"] = "";
    EXPECT_EQ(Stored(), stored);
    EXPECT_EQ(Write("PUT", own_, {{"ProfileStats", created}}), 401);
    EXPECT_EQ(Write("PUT", own_ + "/ProfileStats", created), 401);
    EXPECT_EQ(Write("PUT", own_, {{"PlayerInfo", {{"PlayerName", "Bob"}}}}), 401);  // it would drop the stats
}

}  // namespace
}  // namespace backend
