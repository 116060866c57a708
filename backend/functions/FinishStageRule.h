#pragma once
// The rule of a finished wave-mode run: what the run credited and paid, held against what the
// recorded kills and the waves reached on that stage can give.

#include <nlohmann/json.hpp>

#include "backend/functions/TransactionRules.h"

namespace backend::functions {

void FinishStage(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);

}  // namespace backend::functions
