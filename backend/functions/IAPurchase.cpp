/*
 * Turns a store purchase reported by the client into gems on the caller's profile. The product is
 * looked up in the game data and the receipt checked before the profile is opened, so a refused
 * report gets no further than a log line. The decision then reads the ledger under one shared
 * scope and either repeats an earlier answer or credits the profile and hands back a ledger entry
 * for the transaction.
 */
#include "backend/functions/IAPurchase.h"

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"
#include "backend/functions/ProfileRecord.h"
#include "common/rules/StatFormulas.h"
#include "engine/core/Log.h"

namespace backend::functions {
namespace {

// Store transactions are one ledger for every account.
constexpr std::string_view kStoreScope = "store";

struct Product {
    std::int64_t gems = 0;
    std::int64_t dollars = 0;  // as the client counts its purchases
};

Product ProductOf(const InAppProduct& entry) {
    return {Brackwyn::Common::Rules::ProductGems(entry.Multiplier, entry.Amount),
            Brackwyn::Common::Rules::PurchaseDollars(entry.Price)};
}

}  // namespace

FunctionReply IAPurchase(const FunctionCall& call, const StoreReceipts& receipts) {
    return WithGameData(call, [&](const GameData& gameData) {
        const std::string productId = call.fields.Find("productID").value_or("");
        const InAppProduct* entry = gameData.Product(productId);
        if (entry == nullptr) {
            return Reply(ReplyCode::PurchasingInvalidProductID, {{"error", "no product " + productId}});
        }
        // Exceptions are off for this parse: missing or malformed text becomes a discarded value
        // instead of a throw.
        const nlohmann::json info =
            nlohmann::json::parse(call.fields.Find("purchaseInfo").value_or(""), nullptr, false);
        const std::string transactionId = TextField(info, "TransactionId");
        // The product named inside the purchase info must be the one looked up above, or the
        // receipt of one product could be used to claim the gems of another. Verify runs only once
        // the two agree.
        if (TextField(info, "ProductID") != productId ||
            !receipts.Verify(TextField(info, "Receipt"), productId, transactionId)) {
            engine::Log::Warning("[IAPurchase]: " + call.uid + " reported a purchase of " + productId +
                                 " without the store's receipt");
            return Reply(ReplyCode::PurchasingRefused, {{"error", "the receipt is not the store's"}});
        }
        const Product product = ProductOf(*entry);
        return DecideOnOwnProfile(call, [&](nlohmann::json& profile, DecisionLedger& ledger,
                                            std::vector<ProfileChange::Decided>& decided) {
            if (const std::optional<nlohmann::json> first = ledger.Find(kStoreScope, transactionId)) {
                if (TextField(*first, "uid") != call.uid) {
                    engine::Log::Warning("[IAPurchase]: " + call.uid + " reported the transaction " +
                                         transactionId + " of another account");
                    return Reply(ReplyCode::PurchasingRefused,
                                 {{"error", "the purchase is another account's"}});
                }
                // The answer comes from the ledger, not from the product, so it stays the same
                // even if the product's amount has changed since.
                return Reply(ReplyCode::Success, {{"Gems", first->value("Gems", 0)}});
            }
            Credit(profile, "Gems", product.gems);
            Credit(profile, "PurchaseAmount", product.dollars);
            // The repeat branch above reads uid and Gems back from this entry, so both names must
            // stay the same in the two places.
            decided.push_back({std::string(kStoreScope),
                               transactionId,
                               {{"uid", call.uid}, {"ProductID", productId}, {"Gems", product.gems}}});
            return Reply(ReplyCode::Success, {{"Gems", product.gems}});
        });
    });
}

}  // namespace backend::functions
