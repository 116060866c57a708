#pragma once
// The server's rule for each queued transaction: the same change the client made to its own copy,
// applied to the stored `ProfileStats` only when the stored record and the game data allow it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/functions/GameData.h"
#include "common/rules/EconomyCodes.h"

namespace backend::functions {

using Brackwyn::Common::Rules::TransactionType;

// What a rule decides by beyond the body and the profile.
struct RuleContext {
    const GameData& data;
    // True the first time a grant that a profile gets once is taken under `key`; the claim is kept
    // with the batch's decisions, so a later batch, or a later ID, is refused it.
    std::function<bool(const std::string& key)> claimOnce;
};

// Changes `profile` by one transaction of the wire type `type` with the parsed `body`, or leaves it
// as it was and says why the transaction is refused.
std::optional<std::string> ApplyTransaction(std::int64_t type, const nlohmann::json& body,
                                            nlohmann::json& profile, const RuleContext& context);

}  // namespace backend::functions
