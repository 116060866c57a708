/*
 * Finds the rule for a wire type and runs it on a copy of the profile. The type and the body's
 * shape are checked first, so a rule that needs a body is handed a JSON object. A thrown `Refused`
 * becomes the returned reason and the copy is dropped; a normal return moves the copy over the
 * caller's profile. A rule may therefore refuse after it has begun to change things.
 */
#include "backend/functions/TransactionRules.h"

#include <map>

#include "backend/functions/FinishStageRule.h"
#include "backend/functions/GarageRules.h"
#include "backend/functions/MissionRules.h"
#include "backend/functions/ProfileRecord.h"

namespace backend::functions {
namespace {

using Rule = void (*)(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);

// Built at the first call and shared by later ones. A type without an entry here is refused.
const std::map<TransactionType, Rule>& Rules() {
    static const std::map<TransactionType, Rule> rules = {
        {TransactionType::BuyCar, BuyCar},
        {TransactionType::UpgradeCar, UpgradeCar},
        {TransactionType::UpgradeItem, UpgradeItem},
        {TransactionType::DisassembleItem, DisassembleItem},
        {TransactionType::FinishStage, FinishStage},
        {TransactionType::EquipItem, EquipItem},
        {TransactionType::HandleTutorialWeaponStage, HandleTutorialWeaponStage},
        {TransactionType::UnequipItem, UnequipItem},
        {TransactionType::SetStage, SetStage},
        {TransactionType::UpdateMissionTracker, UpdateMissionTracker},
        {TransactionType::ClaimMissionReward, ClaimMissionReward},
        {TransactionType::SkipMission, SkipMission},
        {TransactionType::ClaimMissionSetReward, ClaimMissionSetReward},
        {TransactionType::ResetMissionSets, ResetMissionSets},
    };
    return rules;
}

}  // namespace

std::optional<std::string> ApplyTransaction(std::int64_t type, const nlohmann::json& body,
                                            nlohmann::json& profile, const RuleContext& context) {
    // Checked before the cast, because a 64-bit number from the client could otherwise wrap onto a
    // listed type if the enumeration is narrower. A number inside the range may still have no
    // rule.
    const bool inRange = type >= static_cast<std::int64_t>(TransactionType::BuyCar) &&
                         type <= static_cast<std::int64_t>(TransactionType::ResetMissionSets);
    const auto rule = inRange ? Rules().find(static_cast<TransactionType>(type)) : Rules().end();
    if (rule == Rules().end()) {
        return type == static_cast<std::int64_t>(TransactionType::OpenLootBox)
                   ? "a loot box is opened by its own function, not queued"
                   : "the transaction type " + std::to_string(type) + " is not known";
    }
    // The tutorial's weapon comes with an empty body.
    const bool bodyless = rule->first == TransactionType::HandleTutorialWeaponStage;
    if (!bodyless && !body.is_object()) {
        return "the body is not a record";
    }
    nlohmann::json changed = profile;
    try {
        // Only `Refused` is turned into a reason; another exception passes to the caller, with
        // `profile` still unchanged.
        rule->second(body, changed, context);
    } catch (const Refused& refused) {
        return refused.reason;
    }
    profile = std::move(changed);
    return std::nullopt;
}

}  // namespace backend::functions
