// A set's missions as a round begins: targets by round, the owned-cars mission capped at the cars in
// the game and replaced once every car is owned.

#include "backend/functions/ActiveMissions.h"

#include <gtest/gtest.h>

namespace backend::functions {
namespace {

nlohmann::json Fresh(const std::string& id, int target) {
    return {{"ID", id}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", target}};
}

TEST(ActiveMissionsTest, TargetsFollowTheRoundAndTheCars) {
    const VXH::MissionSetData set{
        {{"Owned_Cars", 3, false}, {"Collect_Gold", 100, false}, {"Defeat_Boss", 1, true}},
        {"Upgrade_Car", 2, false},
        50,
        100};
    const struct {
        const char* name;
        int round;
        std::size_t ownedCars;
        std::size_t carsInGame;
        nlohmann::json first;
    } cases[] = {
        {"round 1, cars to buy", 1, 1, 4, Fresh("Owned_Cars", 3)},
        {"round 2 caps 6 at the 4 cars", 2, 1, 4, Fresh("Owned_Cars", 4)},
        {"every car owned: the replacement, by round and uncapped", 3, 4, 4, Fresh("Upgrade_Car", 6)},
        {"more owned than the game has", 1, 5, 4, Fresh("Upgrade_Car", 2)},
    };
    for (const auto& c : cases) {
        const nlohmann::json active = ActiveMissionsOf(set, c.round, c.ownedCars, c.carsInGame);
        ASSERT_EQ(active.size(), 3u) << c.name;
        EXPECT_EQ(active[0], c.first) << c.name;
        EXPECT_EQ(active[1], Fresh("Collect_Gold", 100 * c.round)) << c.name;
        EXPECT_EQ(active[2], Fresh("Defeat_Boss", 1)) << c.name;  // fixed
    }
    EXPECT_EQ(ActiveMissionsOf(VXH::MissionSetData{}, 1, 0, 1), nlohmann::json::array());
}

}  // namespace
}  // namespace backend::functions
