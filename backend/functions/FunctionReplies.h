#pragma once
// What every economy function shares: the reply codes the game's client knows, the settings version
// the server's rules are written for, and the replies built from them.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/CloudFunctions.h"

namespace backend::functions {

// The reply codes of the game's cloud functions; the client reads them by number.
enum class ReplyCode {
    Success = 200,
    TransactionManagerInvalid = 211,
    LootBoxNotFound = 220,
    LootBoxPriceMismatch = 221,
    LootBoxInvalidItems = 222,
    LootBoxInsufficientGems = 223,
    LootBoxTimerNotReady = 224,
    PurchasingInvalidProductID = 230,
    PurchasingRefused = 231,
    BuyPackageInvalidPackageID = 240,
    BuyPackageInsufficientGems = 241,
    GiftTimerNotReady = 250,
    ProfileUpdateStageProgressInvalidTime = 260,
    BadRequest = 400,
    ProfileNotFound = 410,
    GameDataUnavailable = 500,  // the server's own game data is missing or damaged
};

// The game settings these rules decide by; a client on others gets BadRequest.
inline constexpr std::string_view kGameSettingsVersion = "v5";

FunctionReply Reply(ReplyCode code, const nlohmann::json& body = nlohmann::json::object());
// BadRequest when the call names other game settings than the server's, else nothing.
std::optional<FunctionReply> WrongSettingsVersion(const FunctionCall& call);

}  // namespace backend::functions
