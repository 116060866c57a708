#include "backend/functions/BuyPackage.h"

#include "backend/JsonFields.h"
#include "backend/functions/FunctionReplies.h"

namespace backend::functions {

FunctionReply BuyPackage(const FunctionCall& call) {
    if (std::optional<FunctionReply> wrong = WrongSettingsVersion(call)) {
        return *wrong;
    }
    const std::string packageId = call.fields.Find("packageID").value_or("");
    const nlohmann::json package = GameDataEntry(StoredGameData(call), "GoldPackages", "ID", packageId);
    // The store offers active packages only.
    if (package.is_null() || !package.value("Active", false)) {
        return Reply(ReplyCode::BuyPackageInvalidPackageID, {{"error", "no gold package " + packageId}});
    }
    const std::int64_t price = package.value("Price", 0);
    const std::int64_t gold = package.value("Amount", 0);
    const std::optional<std::string> requestId = call.fields.Find("requestId");
    const std::string scope = call.uid + "/BuyPackage";
    return DecideOnOwnProfile(call, [&](nlohmann::json& profile, DecisionLedger& ledger,
                                        std::vector<ProfileChange::Decided>& decided) {
        if (requestId) {
            if (const std::optional<nlohmann::json> first = ledger.Find(scope, *requestId)) {
                return FunctionReply{first->value("status", 200),
                                     first->value("body", nlohmann::json()).dump()};
            }
        }
        const std::int64_t gems = profile.value("Gems", std::int64_t{0});
        FunctionReply reply =
            gems < price
                ? Reply(ReplyCode::BuyPackageInsufficientGems,
                        {{"error", std::to_string(gems) + " gems are below " + std::to_string(price)}})
                : Reply(ReplyCode::Success, {{"Gold", gold}, {"Gems", -price}});
        if (reply.status == static_cast<int>(ReplyCode::Success)) {
            profile["Gems"] = gems - price;
            profile["Gold"] = profile.value("Gold", std::int64_t{0}) + gold;
        }
        if (requestId) {
            decided.push_back(
                {scope, *requestId, {{"status", reply.status}, {"body", nlohmann::json::parse(reply.body)}}});
        }
        return reply;
    });
}

}  // namespace backend::functions
