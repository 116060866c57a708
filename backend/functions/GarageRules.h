#pragma once
// The rules of what the garage and the menu tutorial change: cars bought and upgraded, items
// upgraded, taken apart, equipped and unequipped, the stage chosen, the tutorial's weapon.

#include <nlohmann/json.hpp>

#include "backend/functions/TransactionRules.h"

namespace backend::functions {

void BuyCar(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void UpgradeCar(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void UpgradeItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void DisassembleItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void EquipItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void UnequipItem(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void SetStage(const nlohmann::json& body, nlohmann::json& profile, const RuleContext& context);
void HandleTutorialWeaponStage(const nlohmann::json& body, nlohmann::json& profile,
                               const RuleContext& context);

}  // namespace backend::functions
