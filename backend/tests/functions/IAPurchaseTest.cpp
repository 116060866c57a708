// "IAPurchase" on a real server: the gems of a product whose receipt the store signed, credited once
// per store transaction across every account.

#include "backend/tests/functions/FunctionFixture.h"

namespace backend {
namespace {

// The two products test the rounding. 1.5 x 15 = 22.5 gems must become 23, and 4.99 counts as 5;
// 2.5 lies halfway and must count as 2, where rounding halves up would give 3.
const nlohmann::json kGameData = {
    {"InAppPurchases",
     {{{"ProductID", "gems_pack"}, {"Price", 4.99}, {"Amount", 15}, {"Multiplier", 1.5}, {"ItemID", "Gems"}},
      {{"ProductID", "gems_even"}, {"Price", 2.5}, {"Amount", 10}, {"Multiplier", 1.0}, {"ItemID", "Gems"}}}},
};
// Balances above zero show that a purchase adds to them: overwriting would leave 23 gems instead
// of 27.
const nlohmann::json kProfile = {{"Gold", 10}, {"Gems", 4}, {"PurchaseAmount", 1}};

class IAPurchaseTest : public FunctionFixture {
protected:
    void SetUp() override {
        FunctionFixture::SetUp();
        SeedGameData(kGameData);
        SeedProfile(kProfile);
    }
    // The client's purchase record. It states 4.99 for every product, yet gems_even must add 2 to
    // PurchaseAmount, so the counted price has to come from the game data and not from this
    // record.
    nlohmann::json Info(const std::string& productId, const std::string& transactionId,
                        const std::string& receipt) {
        return {{"ProductID", productId},    {"TransactionTime", {{"value", 1}}}, {"Price", 4.99},
                {"Receipt", receipt},        {"TransactionId", transactionId},    {"LocalizedPrice", 18.99},
                {"LocalizedCurrency", "SAR"}};
    }
    // The product is named twice, in its own field and inside the record, which is sent as JSON
    // text. Taking them separately lets a case make the two disagree.
    Reply Report(const std::string& token, const std::string& productId, const nlohmann::json& info) {
        return CallAs(token, "IAPurchase", {{"productID", productId}, {"purchaseInfo", info.dump()}});
    }
    // An honest report by the fixture's player, whose receipt matches both product and
    // transaction.
    Reply Report(const std::string& productId, const std::string& transactionId) {
        return Report(token_, productId,
                      Info(productId, transactionId, StoreReceipt(productId, transactionId)));
    }
};

TEST_F(IAPurchaseTest, ASignedPurchaseCreditsItsGemsAndCountsItsPrice) {
    // The rows share one profile, so their order matters: the second starts from the first's 27
    // gems and 6 purchases and ends at 37 and 8.
    const struct {
        const char* product;
        int gems;            // ceil(Multiplier x Amount)
        int purchaseAmount;  // the price rounded, halves to even
    } cases[] = {{"gems_pack", 4 + 23, 1 + 5}, {"gems_even", 4 + 23 + 10, 1 + 5 + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // A transaction ID per product keeps the second purchase from passing for a repeat of the
        // first.
        EXPECT_EQ(Report(c.product, std::string("txn-") + c.product).status, 200);
        EXPECT_EQ(Stored()["Gems"], c.gems);
        EXPECT_EQ(Stored()["PurchaseAmount"], c.purchaseAmount);
    }
}

TEST_F(IAPurchaseTest, AnUnknownProductOrAReceiptTheStoreDidNotSignIsRefused) {
    // Valid for gems_pack under txn-1. Rows that reuse it change something else, such as the
    // transaction or the settings version, so the refusal can be put down to that.
    const std::string good = StoreReceipt("gems_pack", "txn-1");
    const struct {
        const char* name;
        std::string product;
        nlohmann::json info;
        std::string settings;
        int status;
    } cases[] = {
        {"unknown product", "gems_huge", Info("gems_huge", "txn-1", StoreReceipt("gems_huge", "txn-1")), "v5",
         230},
        {"no receipt", "gems_pack", Info("gems_pack", "txn-1", ""), "v5", 231},
        {"forged receipt", "gems_pack",
         Info("gems_pack", "txn-1", StoreReceipt("gems_pack", "txn-1", "guess")), "v5", 231},
        {"receipt of another product", "gems_pack",
         Info("gems_pack", "txn-1", StoreReceipt("gems_even", "txn-1")), "v5", 231},
        {"receipt of another transaction", "gems_pack", Info("gems_pack", "txn-2", good), "v5", 231},
        {"record of another product", "gems_pack", Info("gems_even", "txn-1", good), "v5", 231},
        {"a sign-in credential", "gems_pack",
         Info("gems_pack", "txn-1", ProviderCredential("apple.com", "p")), "v5", 231},
        {"no record", "gems_pack", "not json", "v5", 231},
        {"other settings", "gems_pack", Info("gems_pack", "txn-1", good), "v4", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A string is sent as it stands. Dumping it would add quotes and turn "not json" into
        // valid JSON, and the row would lose its point.
        const nlohmann::json info = c.info.is_string() ? c.info : nlohmann::json(c.info.dump());
        const Reply reply =
            CallAs(token_, "IAPurchase",
                   {{"productID", c.product}, {"purchaseInfo", info.get<std::string>()}}, c.settings);
        EXPECT_EQ(reply.status, c.status);
    }
    // One comparison after the loop is enough, since a credit by any row would still show.
    EXPECT_EQ(Stored(), kProfile);
    SeedProfile(nullptr);
    // The receipt is good and still unspent, so the missing profile alone explains the 410.
    EXPECT_EQ(Report("gems_pack", "txn-1").status, 410);
}

TEST_F(IAPurchaseTest, ATransactionCreditsTheFirstAccountToReportItOnce) {
    const nlohmann::json other = SignUpAnonymous();
    const std::string otherStats = "Users/" + other["localId"].get<std::string>() + "/ProfileStats";
    backend_->Seed(otherStats, kProfile);

    EXPECT_EQ(Report("gems_pack", "txn-9").status, 200);
    EXPECT_EQ(Report("gems_pack", "txn-9").status, 200);  // a lost reply, reported again
    // The receipt is genuine, but the transaction already belongs to the first account, so the
    // second gets 231 rather than the 200 a repeat by the owner gets.
    EXPECT_EQ(
        Report(other["idToken"], "gems_pack", Info("gems_pack", "txn-9", StoreReceipt("gems_pack", "txn-9")))
            .status,
        231);
    // Two accepted reports, one credit: 27 gems, not 50.
    EXPECT_EQ(Stored()["Gems"], 4 + 23);
    EXPECT_EQ(Database("GET", otherStats, other["idToken"]).body, kProfile);
}

}  // namespace
}  // namespace backend
