// "ResetMissions" on a real server: a fresh window of the game data's mission sets once the stored
// one has run 48 hours, and none before.

#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

// 172800000 milliseconds, the unit in which StartTime is stored.
constexpr std::int64_t kWindow = 48LL * 3600 * 1000;

// The first set carries what the cases need: a car target of 3, above the two cars in the game
// data, and a replacement for a player with no car left to buy. The later sets only have to come
// back unchanged in CurrentSets.
const nlohmann::json kSets = {
    {{"Missions",
      {{{"ID", "Owned_Cars"}, {"Target", 3}, {"IsFixedTarget", false}},
       {{"ID", "Collect_Gold"}, {"Target", 50}, {"IsFixedTarget", false}}}},
     {"ReplacementMission", {{"ID", "Upgrade_Car"}, {"Target", 2}, {"IsFixedTarget", true}}},
     {"SkipAmount", 20},
     {"MissionReward", 15}},
    {{"Missions", {{{"ID", "Finish_Stage"}, {"Target", 1}, {"IsFixedTarget", true}}}},
     {"ReplacementMission", {{"ID", "Level_Up"}, {"Target", 1}, {"IsFixedTarget", true}}},
     {"SkipAmount", 30},
     {"MissionReward", 25}},
    {{"Missions", {{{"ID", "Defeat_Boss"}, {"Target", 1}, {"IsFixedTarget", true}}}},
     {"ReplacementMission", {{"ID", "Level_Up"}, {"Target", 1}, {"IsFixedTarget", true}}},
     {"SkipAmount", 40},
     {"MissionReward", 35}},
};

nlohmann::json Progress(const std::string& id, int target) {
    return {{"ID", id}, {"IsSkipped", false}, {"Claimed", false}, {"Tracker", 0}, {"Target", target}};
}

class ResetMissionsTest : public FunctionFixture {
protected:
    void SetUp() override {
        FunctionFixture::SetUp();
        SeedGameData({{"Cars", {{{"CarID", "LaraCar"}}, {{"CarID", "BossCar"}}}}, {"MissionSets", kSets}});
    }
    // The owned IDs, Car0 and Car1, are not among the seeded CarIDs, so the cases turn on how many
    // cars are owned and not on which.
    static nlohmann::json Player(std::size_t cars, std::optional<std::int64_t> windowStart) {
        nlohmann::json profile = {{"Gold", 7}, {"OwnedCars", nlohmann::json::array()}};
        for (std::size_t car = 0; car < cars; ++car) {
            profile["OwnedCars"].push_back({{"ID", "Car" + std::to_string(car)}, {"Level", 1}});
        }
        // This tests whether a start was given, not its value, so a start of 0 still writes a
        // window, one that ran out long ago. Round is 4 so that a reset to 1 can be seen.
        if (windowStart) {
            profile["Missions"] = {{"StartTime", {{"value", *windowStart}}}, {"Round", 4}};
        }
        return profile;
    }
    std::int64_t Now() const { return nowMilliseconds_; }
};

// A window counts as run out from exactly 48 hours on. With one car of two owned, the car target
// becomes the smaller of 3 and 2; with both owned, Upgrade_Car takes that place with its own
// target of 2. Collect_Gold keeps 50 in either case.
TEST_F(ResetMissionsTest, ARunOutWindowGivesTheGameDatasSetsWithTheFirstSetsMissionsActive) {
    const struct {
        const char* name;
        nlohmann::json stored;
        nlohmann::json active;
    } cases[] = {
        // "Owned_Cars" of 3 capped at the game's 2 cars, while one is still to buy.
        {"no missions yet",
         Player(1, std::nullopt),
         {Progress("Owned_Cars", 2), Progress("Collect_Gold", 50)}},
        {"a window of exactly 48 hours",
         Player(1, Now() - kWindow),
         {Progress("Owned_Cars", 2), Progress("Collect_Gold", 50)}},
        {"every car owned", Player(2, 0), {Progress("Upgrade_Car", 2), Progress("Collect_Gold", 50)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeedProfile(c.stored);
        const Reply reply = Call("ResetMissions", {});
        // Without a 200 the body comparison would say nothing useful, so the test stops here.
        ASSERT_EQ(reply.status, 200);
        const nlohmann::json expected = {{"StartTime", {{"value", Now()}}},
                                         {"ActiveSetIndex", 0},
                                         {"Round", 1},
                                         {"ActiveMissions", c.active},
                                         {"CurrentSets", kSets},
                                         {"ClaimedSetReward", false},
                                         {"SkipMultiplier", 1}};
        EXPECT_EQ(reply.body, expected);
        // Gold and OwnedCars have to survive the reset, so the expected profile is the seeded one
        // with its Missions replaced as a whole.
        nlohmann::json stored = c.stored;
        stored["Missions"] = expected;
        EXPECT_EQ(Stored(), stored);
    }
}

TEST_F(ResetMissionsTest, AnOpenWindowOrARequestOutOfItsSettingsKeepsTheMissions) {
    // Each row fails for one reason. The first window is 47:59:59 old, one second inside the
    // limit; the second player has no missions and would get a window if the settings matched.
    ExpectRefusals("ResetMissions",
                   {
                       {"a window a second short of 48 hours", Player(1, Now() - kWindow + 1000), "v5", 250},
                       {"other settings", Player(1, std::nullopt), "v4", 400},
                       {"no profile", nullptr, "v5", 410},
                   });
}

}  // namespace
}  // namespace backend
