/*
 * Exchanges gems for gold in the caller's profile. The package is looked up first, outside the
 * once-only decision, and the balance is checked and changed inside it, so that both happen on the
 * same profile.
 */
#include "backend/functions/BuyPackage.h"

#include "backend/functions/FunctionReplies.h"
#include "backend/functions/ProfileRecord.h"

namespace backend::functions {

FunctionReply BuyPackage(const FunctionCall& call) {
    return WithGameData(call, [&](const GameData& gameData) {
        const std::string packageId = call.fields.Find("packageID").value_or("");
        const GoldPackage* package = gameData.Package(packageId);
        // The store offers active packages only.
        if (package == nullptr || !package->Active) {
            return Reply(ReplyCode::BuyPackageInvalidPackageID, {{"error", "no gold package " + packageId}});
        }
        return DecideOnceOnOwnProfile(
            call, call.uid + "/BuyPackage", call.fields.Find("requestId"), [&](nlohmann::json& profile) {
                const std::int64_t gems = profile.value("Gems", std::int64_t{0});
                // A balance equal to the price is enough; a refusal returns before the profile is
                // touched.
                if (gems < package->Price) {
                    return Reply(ReplyCode::BuyPackageInsufficientGems,
                                 {{"error", std::to_string(gems) + " gems are below " +
                                                std::to_string(package->Price)}});
                }
                Charge(profile, "Gems", package->Price);
                Credit(profile, "Gold", package->Amount);
                // The reply gives changes, not balances: 500 gold for 20 gems answers Gold 500,
                // Gems -20.
                return Reply(ReplyCode::Success, {{"Gold", package->Amount}, {"Gems", -package->Price}});
            });
    });
}

}  // namespace backend::functions
