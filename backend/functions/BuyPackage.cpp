#include "backend/functions/BuyPackage.h"

#include "backend/functions/FunctionReplies.h"

namespace backend::functions {

FunctionReply BuyPackage(const FunctionCall& call) {
    return WithGameData(call, [&](const GameData& gameData) {
        const std::string packageId = call.fields.Find("packageID").value_or("");
        const GoldPackage* package = gameData.Package(packageId);
        // The store offers active packages only.
        if (package == nullptr || !package->Active) {
            return Reply(ReplyCode::BuyPackageInvalidPackageID, {{"error", "no gold package " + packageId}});
        }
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
            const bool affordable = gems >= package->Price;
            FunctionReply reply =
                affordable ? Reply(ReplyCode::Success, {{"Gold", package->Amount}, {"Gems", -package->Price}})
                           : Reply(ReplyCode::BuyPackageInsufficientGems,
                                   {{"error", std::to_string(gems) + " gems are below " +
                                                  std::to_string(package->Price)}});
            if (affordable) {
                profile["Gems"] = gems - package->Price;
                profile["Gold"] = profile.value("Gold", std::int64_t{0}) + package->Amount;
            }
            if (requestId) {
                decided.push_back({scope,
                                   *requestId,
                                   {{"status", reply.status}, {"body", nlohmann::json::parse(reply.body)}}});
            }
            return reply;
        });
    });
}

}  // namespace backend::functions
