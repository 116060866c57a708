// One player's token reaches only that player's record: through the REST routes, and through every
// economy function whatever uid its fields name.

#include "backend/functions/TransactionRules.h"
#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

// Every function called below finds something to do here. The stage time of 5000 is later than the
// profile's 0, and the three gem amounts differ (30 spent, 10 gained, 200 spent), so the final
// balance tells which calls took effect.
const nlohmann::json kGameData = {
    {"LastStageUpdateTime", {{"value", 5000}}},
    {"GoldPackages", {{{"ID", "gold_small"}, {"Active", true}, {"Amount", 1000}, {"Price", 200}}}},
    {"InAppPurchases", {{{"ProductID", "gems_pack"}, {"Price", 0.99}, {"Amount", 10}, {"Multiplier", 1.0}}}},
    {"LootBoxes",
     {{{"ID", "PaidBox"},
       {"Type", 0},
       {"Price", 30},
       {"NumberOfGifts", 1},
       {"ItemIDs", {"Resource_Common_Car"}},
       {"ResourceAmount", 4}}}},
    {"MissionSets", {{{"Missions", {{{"ID", "Collect_Gold"}, {"Target", 50}}}}}}},
};
const nlohmann::json kTables = {
    {"TutorialStageID", "TutorialStage"},
    {"Items", {{{"ID", "Resource_Common_Car"}, {"Type", 5}, {"Level", 0}}}},
};
// Both players start with this same record. 500 gems cover the box and the package, Stage2 is
// there to be selected, and "Missions" is left out so that its later presence proves a write.
const nlohmann::json kProfile = {{"Gold", 100},
                                 {"Gems", 500},
                                 {"Stages", {{{"ID", "Stage1"}}, {{"ID", "Stage2"}}}},
                                 {"SelectedStageID", "Stage1"},
                                 {"LastStageUpdateTime", {{"value", 0}}}};

class IsolationTest : public FunctionFixture {
protected:
    // The first player comes from the base fixture. The second is signed up afterwards and seeded
    // by explicit path, because SeedProfile fills the first player's record.
    void SetUp() override {
        FunctionFixture::SetUp();
        SeedGameData(kGameData, kTables);
        SeedProfile(kProfile);
        const nlohmann::json other = SignUpAnonymous();
        otherUid_ = other["localId"];
        otherToken_ = other["idToken"];
        otherStats_ = "Users/" + otherUid_ + "/ProfileStats";
        backend_->Seed(otherStats_, kProfile);
    }

    std::string otherUid_;
    std::string otherToken_;
    std::string otherStats_;
};

TEST_F(IsolationTest, AnotherPlayersTokenNeitherReadsNorWritesTheRecord) {
    const std::string own = "Users/" + uid_;
    // Covers the whole record and paths below it, since database rules grant access from a path
    // downwards and a grant at any of these levels would let a request through.
    for (const auto& [method, path] :
         std::vector<std::pair<std::string, std::string>>{{"GET", own},
                                                          {"GET", own + "/ProfileStats"},
                                                          {"PUT", own + "/ProfileStats/CurrentDeviceID"},
                                                          {"PUT", own + "/PlayerInfo/PlayerName"},
                                                          {"PATCH", own},
                                                          {"DELETE", own}}) {
        // PATCH takes an object whose keys may be paths, so this one tries to reach the player's
        // name from the record's root. The other methods get a plain string, which PUT would store
        // as the value.
        const nlohmann::json body =
            method == "PATCH" ? nlohmann::json{{"PlayerInfo/PlayerName", "B"}} : nlohmann::json("B");
        EXPECT_EQ(Database(method, path, otherToken_, body).status, 401) << method << " " << path;
    }
    EXPECT_EQ(Stored(), kProfile);
}

// Refusing a call would also leave the first player's record alone, so the test asks for success
// on every call and then for each effect in the second player's record.
TEST_F(IsolationTest, EveryFunctionChangesOnlyTheTokensPlayerWhateverUidItsFieldsName) {
    // JSON text within JSON: "Body" is dumped here and the whole batch is dumped again when it is
    // sent.
    const nlohmann::json setStage = {{"Transactions",
                                      {{{"Type", static_cast<int>(functions::TransactionType::SetStage)},
                                        {"Time", {{"value", 0}}},
                                        {"Body", nlohmann::json{{"ID", "Stage2"}}.dump()},
                                        {"Version", "v5"},
                                        {"ID", "t-1"}}}}};
    // Price and item agree with PaidBox in the game data, so the opening is accepted and its 30
    // gems are charged.
    const nlohmann::json opening = {{"Type", 4},
                                    {"Body", nlohmann::json{{"LootBoxID", "PaidBox"},
                                                            {"ReceivedItemIDs", {"Resource_Common_Car"}},
                                                            {"PricePaid", 30},
                                                            {"CurrencyType", 1}}
                                                 .dump()},
                                    {"Version", "v5"},
                                    {"ID", "o-1"}};
    const nlohmann::json purchase = {{"ProductID", "gems_pack"},
                                     {"Receipt", StoreReceipt("gems_pack", "store-1")},
                                     {"TransactionId", "store-1"}};
    // The calls run in this order on one profile, so the sums at the end combine the effects of
    // all of them.
    const std::vector<std::pair<std::string, Fields>> calls = {
        {"SaveTransactions", {{"transactionManager", setStage.dump()}}},
        {"OpenLootBox", {{"transaction", opening.dump()}}},
        {"IAPurchase", {{"productID", "gems_pack"}, {"purchaseInfo", purchase.dump()}}},
        {"BuyPackage", {{"packageID", "gold_small"}}},
        {"ResetMissions", {}},
        {"UpdateProfileStageProgress", {}},
    };
    for (const auto& [name, fields] : calls) {
        // A copy for each call, so the misleading fields don't pile up in the list.
        Fields naming = fields;
        // Fields a handler might mistake for the caller, and the first player's token sent second.
        for (const char* field : {"uid", "localId", "userId", "UserId"}) {
            naming.emplace_back(field, uid_);
        }
        naming.emplace_back("token", token_);
        EXPECT_EQ(CallAs(otherToken_, name, naming).status, 200) << name;
    }
    // Equality over the whole profile catches a stray write to any field, not just to those the
    // functions are meant to change.
    EXPECT_EQ(Stored(), kProfile);
    const nlohmann::json other = Database("GET", otherStats_, otherToken_).body;
    // Needed besides the status: a batch can report a refused transaction in its body, so 200
    // alone does not prove that the stage was set.
    EXPECT_EQ(other["SelectedStageID"], "Stage2");
    EXPECT_EQ(other["Gold"], 100 + 1000);
    // 500 - 30 for the box + 10 bought - 200 for the gold package = 280.
    EXPECT_EQ(other["Gems"], 500 - 30 + 10 - 200);
    EXPECT_EQ(other["LastStageUpdateTime"]["value"], 5000);
    EXPECT_TRUE(other.contains("Missions"));
}

}  // namespace
}  // namespace backend
