// "BuyPackage" on a real server: gold for gems at the game data's price, and a request ID that makes
// a repeated call answer as the first.

#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

// Buys gold packages through the server and reads the player's record back to see what each call
// changed. SetUp starts the backend and seeds this game data once, while the tests seed the
// profile again whenever they need a known balance. Stats builds both the seeded and the expected
// record, so a comparison covers the whole record and not just one balance.
const nlohmann::json kGameData = {
    {"GoldPackages",
     {{{"ID", "gold_small"}, {"Active", true}, {"Amount", 1000}, {"Price", 200}, {"Order", 0}},
      {{"ID", "gold_retired"}, {"Active", false}, {"Amount", 5000}, {"Price", 1}, {"Order", 1}}}},
};

class BuyPackageTest : public FunctionFixture {
protected:
    void SetUp() override {
        // The base class starts the backend and signs the player up, so it has to run before
        // anything is seeded.
        FunctionFixture::SetUp();
        SeedGameData(kGameData);
    }
    static nlohmann::json Stats(int gold, int gems) { return {{"Gold", gold}, {"Gems", gems}}; }
};

TEST_F(BuyPackageTest, APackageCostsItsGemsOrIsRefusedWithItsCode) {
    // The price of 200 is met exactly in the first row: 50 + 1000 gold and 200 - 200 gems. With
    // 199 gems the code is 241 and the record stays as it was.
    const struct {
        const char* name;
        int gems;
        std::string package;
        std::string settings;
        int status;
        nlohmann::json after;
    } cases[] = {
        {"exactly the price", 200, "gold_small", "v5", 200, Stats(1050, 0)},
        {"one gem short", 199, "gold_small", "v5", 241, Stats(50, 199)},
        {"unknown package", 900, "gold_huge", "v5", 240, Stats(50, 900)},
        {"package not offered", 900, "gold_retired", "v5", 240, Stats(50, 900)},
        {"other settings", 900, "gold_small", "v4", 400, Stats(50, 900)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeedProfile(Stats(50, c.gems));
        EXPECT_EQ(Call("BuyPackage", {{"packageID", c.package}}, c.settings).status, c.status);
        EXPECT_EQ(Stored(), c.after);
    }
    // Seeding null leaves the player without a record, which answers 410.
    SeedProfile(nullptr);
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}}).status, 410);
    SeedProfile(Stats(50, 900));
    backend_->Seed("GameSettings", nullptr);
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}}).status, 401);
    EXPECT_EQ(Stored(), Stats(50, 900));
}

TEST_F(BuyPackageTest, ARequestIdIsDecidedOnceAndWithoutOneEachCallBuys) {
    SeedProfile(Stats(0, 500));
    for (int sent = 0; sent < 3; ++sent) {
        EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}, {"requestId", "r-1"}}).status, 200);
    }
    // Three calls with one ID are charged once: 500 - 200 = 300 gems and 1000 gold.
    EXPECT_EQ(Stored(), Stats(1000, 300));
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}, {"requestId", "r-2"}}).status, 200);
    // After r-2 only 100 gems are left, so this call without an ID is judged afresh and falls
    // short of 200.
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}}).status, 241);
    EXPECT_EQ(Stored(), Stats(2000, 100));
    // A refusal is decided too: the same ID answers it again even once the gems are there.
    SeedProfile(Stats(0, 100));
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}, {"requestId", "r-3"}}).status, 241);
    SeedProfile(Stats(0, 900));
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}, {"requestId", "r-3"}}).status, 241);
    // Without an ID the same purchase goes through, 900 - 200 = 700 gems, so the 241 before it
    // came from the remembered decision.
    EXPECT_EQ(Call("BuyPackage", {{"packageID", "gold_small"}}).status, 200);
    EXPECT_EQ(Stored(), Stats(1000, 700));
}

}  // namespace
}  // namespace backend
