#pragma once
// The rules of the daily missions: trackers, mission rewards and skips, set rewards and new rounds.

#include <nlohmann/json.hpp>

#include "backend/functions/TransactionRules.h"

namespace backend::functions {

void UpdateMissionTracker(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void ClaimMissionReward(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void SkipMission(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void ClaimMissionSetReward(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void ResetMissionSets(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);

}  // namespace backend::functions
