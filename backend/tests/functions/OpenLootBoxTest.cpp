// "OpenLootBox" on a real server: an opening checked against the game data's box, then paid, granted
// and timed; each refusal with its code and nothing changed.

#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

// In milliseconds, as are CooldownTime and the claim times it is compared with.
constexpr std::int64_t kHour = 3600 * 1000;

// Each box is opened in its own way: PaidBox for 30 gems, TimedBox once an hour has passed since
// the last claim, AdBox with the advert currency. NumberOfGifts and ItemIDs bound what an opening
// may report as received. ResourceAmount is how many pieces a resource gift adds, so a car from
// PaidBox adds 4 while an armour from the same box adds 1.
const nlohmann::json kGameData = {
    {"LootBoxes",
     {{{"ID", "PaidBox"},
       {"Type", 0},
       {"Tier", 1},
       {"Price", 30},
       {"CooldownTime", 0},
       {"NumberOfGifts", 2},
       {"ItemIDs", {"Armor_Common_BasicArmor", "Resource_Common_Car"}},
       {"ResourceAmount", 4}},
      {{"ID", "TimedBox"},
       {"Type", 1},
       {"Tier", 0},
       {"Price", 0},
       {"CooldownTime", kHour},
       {"NumberOfGifts", 1},
       {"ItemIDs", {"Resource_Common_Car"}},
       {"ResourceAmount", 2}},
      {{"ID", "AdBox"},
       {"Type", 2},
       {"Tier", 3},
       {"Price", 0},
       {"CooldownTime", 0},
       {"NumberOfGifts", 1},
       {"ItemIDs", {"Damage_Rare_Laser"}},
       {"ResourceAmount", 1}}}},
};
// The grants expected in the tests enter the inventory at the Level given here: armour and laser
// at 1, the car resource at 0.
const nlohmann::json kTables = {
    {"TutorialStageID", "TutorialStage"},
    {"Items",
     {{{"ID", "Armor_Common_BasicArmor"}, {"Type", 0}, {"ResourceType", 1}, {"Rarity", 0}, {"Level", 1}},
      {{"ID", "Resource_Common_Car"}, {"Type", 5}, {"ResourceType", 0}, {"Rarity", 0}, {"Level", 0}},
      {{"ID", "Damage_Rare_Laser"}, {"Type", 1}, {"ResourceType", 2}, {"Rarity", 2}, {"Level", 1}}}},
};

enum Currency { kGold = 0, kGems = 1, kRewardedAd = 3 };

class OpenLootBoxTest : public FunctionFixture {
protected:
    void SetUp() override {
        FunctionFixture::SetUp();
        SeedGameData(kGameData, kTables);
        SeedProfile(Profile(40, nullptr));
    }
    // A player with `gems`, a basic armour at level 1 and the timed box last claimed at `claimed`.
    static nlohmann::json Profile(int gems, const nlohmann::json& claimed) {
        nlohmann::json profile = {
            {"Gems", gems},
            {"Inventory",
             {{{"ID", "Armor_Common_BasicArmor"}, {"Amount", {{{"Amount", 1}, {"Level", 1}}}}}}}};
        // Without a claim the profile has no LootboxTimers key at all, so the server also meets
        // players who have never opened a box.
        if (!claimed.is_null()) {
            profile["LootboxTimers"] = {{{"ID", "TimedBox"}, {"LastClaimTime", {{"value", claimed}}}}};
        }
        return profile;
    }
    static nlohmann::json Opening(const std::string& box, const nlohmann::json& gifts, int price,
                                  int currency, const std::string& id = "open-1", int type = 4) {
        // The body travels as JSON text inside the transaction, and Open turns the whole
        // transaction into text again, so the inner record is encoded twice.
        const nlohmann::json body = {
            {"LootBoxID", box}, {"ReceivedItemIDs", gifts}, {"PricePaid", price}, {"CurrencyType", currency}};
        return {
            {"Type", type}, {"Time", {{"value", 1}}}, {"Body", body.dump()}, {"Version", "v5"}, {"ID", id}};
    }
    Reply Open(const nlohmann::json& transaction, const std::string& settings = "v5") {
        return Call("OpenLootBox", {{"transaction", transaction.dump()}}, settings);
    }
    std::int64_t Now() const { return nowMilliseconds_; }
};

// Each case departs from an allowed opening in one respect, so the status tells which check
// refused it: 220 the box, 221 the price or currency, 222 the gifts, 223 the balance, 224 the
// timer, 400 the transaction type or settings. The limits are tested close up: 29 gems against a
// price of 30, and a claim 59 minutes and 59 seconds old against a cooldown of one hour.
TEST_F(OpenLootBoxTest, AnOpeningTheBoxDoesNotAllowIsRefusedWithItsCodeAndChangesNothing) {
    const nlohmann::json gifts = {"Armor_Common_BasicArmor", "Resource_Common_Car"};
    const struct {
        const char* name;
        nlohmann::json transaction;
        nlohmann::json profile;
        std::string settings = "v5";
        int status;
    } cases[] = {
        {"unknown box", Opening("GoldenBox", gifts, 30, kGems), Profile(40, nullptr), "v5", 220},
        {"below the price", Opening("PaidBox", gifts, 29, kGems), Profile(40, nullptr), "v5", 221},
        {"in gold", Opening("PaidBox", gifts, 30, kGold), Profile(40, nullptr), "v5", 221},
        {"an advert box paid in gems", Opening("AdBox", {"Damage_Rare_Laser"}, 0, kGems),
         Profile(40, nullptr), "v5", 221},
        {"one gift short", Opening("PaidBox", {"Resource_Common_Car"}, 30, kGems), Profile(40, nullptr), "v5",
         222},
        {"a gift of another box", Opening("PaidBox", {"Damage_Rare_Laser", "Resource_Common_Car"}, 30, kGems),
         Profile(40, nullptr), "v5", 222},
        {"gems short", Opening("PaidBox", gifts, 30, kGems), Profile(29, nullptr), "v5", 223},
        {"timer running", Opening("TimedBox", {"Resource_Common_Car"}, 0, kGold),
         Profile(40, Now() - kHour + 1000), "v5", 224},
        {"not an opening", Opening("PaidBox", gifts, 30, kGems, "open-1", 2), Profile(40, nullptr), "v5",
         400},
        {"other settings", Opening("PaidBox", gifts, 30, kGems), Profile(40, nullptr), "v4", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded anew for each case, since balance and timer differ and the stored profile is
        // compared with this very one afterwards.
        SeedProfile(c.profile);
        nlohmann::json transaction = c.transaction;
        transaction["ID"] = c.name;  // a decided ID would answer its first decision
        EXPECT_EQ(Open(transaction, c.settings).status, c.status);
        EXPECT_EQ(Stored(), c.profile);
    }
    EXPECT_EQ(Call("OpenLootBox", {{"transaction", "not json"}}).status, 400);
    // A null seed leaves the player without a profile. The opening keeps the ID open-1, which the
    // cases above did not use because each was renamed, so 410 is not a replayed answer.
    SeedProfile(nullptr);
    EXPECT_EQ(Open(Opening("PaidBox", gifts, 30, kGems)).status, 410);
}

TEST_F(OpenLootBoxTest, AnAllowedOpeningIsChargedGrantedAndTimedOnce) {
    const nlohmann::json gifts = {"Armor_Common_BasicArmor", "Resource_Common_Car"};
    // Both rounds carry the ID open-1. The first leaves 40 - 30 = 10 gems, too few for another
    // opening, so a second decision would end in 223 instead of the same 200.
    for (int sent = 0; sent < 2; ++sent) {  // the second as after a lost reply
        const Reply reply = Open(Opening("PaidBox", gifts, 30, kGems));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body["ReceivedItemIDs"], gifts);
    }
    // The granted armour joins the one already held at level 1, giving 2, while the car starts a
    // new stack of 4. PaidBox gets a claim time although its cooldown is 0.
    nlohmann::json expected = {
        {"Gems", 10},
        {"Inventory",
         {{{"ID", "Armor_Common_BasicArmor"}, {"Amount", {{{"Amount", 2}, {"Level", 1}}}}},
          {{"ID", "Resource_Common_Car"}, {"Amount", {{{"Amount", 4}, {"Level", 0}}}}}}},
        {"LootboxTimers", {{{"ID", "PaidBox"}, {"LastClaimTime", {{"value", Now()}}}}}}};
    EXPECT_EQ(Stored(), expected);

    // A timed box an hour after its last claim, and a box for an advert, cost nothing.
    SeedProfile(Profile(5, Now() - kHour));
    // The last claim is exactly 3600000 ms old, so a cooldown counts as over once the elapsed time
    // equals it.
    EXPECT_EQ(Open(Opening("TimedBox", {"Resource_Common_Car"}, 0, kGold, "open-2")).status, 200);
    EXPECT_EQ(Open(Opening("AdBox", {"Damage_Rare_Laser"}, 0, kRewardedAd, "open-3")).status, 200);
    expected = Profile(5, Now());
    // JSON arrays compare in order, so the new stacks must be listed in the order the two openings
    // granted them.
    expected["Inventory"].push_back(
        {{"ID", "Resource_Common_Car"}, {"Amount", {{{"Amount", 2}, {"Level", 0}}}}});
    expected["Inventory"].push_back(
        {{"ID", "Damage_Rare_Laser"}, {"Amount", {{{"Amount", 1}, {"Level", 1}}}}});
    // TimedBox had a timer, which is moved to the present in place; AdBox had none, so its entry
    // is appended.
    expected["LootboxTimers"].push_back({{"ID", "AdBox"}, {"LastClaimTime", {{"value", Now()}}}});
    EXPECT_EQ(Stored(), expected);
    // The opening open-2 restarted the hour, so no time has elapsed. A new ID is needed here, as
    // open-2 would be answered with its earlier 200.
    EXPECT_EQ(Open(Opening("TimedBox", {"Resource_Common_Car"}, 0, kGold, "open-4")).status, 224);
}

}  // namespace
}  // namespace backend
