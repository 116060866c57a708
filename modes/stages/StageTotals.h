#pragma once
// The totals of a stage for whoever balances it: every wave's enemies, with the gold and experience
// their kills yield by the kind of wave, and the wave budgets of drops and hearts. Nothing in the game
// reads them.

#include "common/rules/GameDataRecords.h"
#include "interfaces/modes/StageScriptable.h"

// The sum of the enemy counts.
int CalculateEnemyCount(const StageScriptable& stage);
// Each count x the gold stacks of its wave's kind x the gold of a stack.
int CalculateTotalGold(const StageScriptable& stage, const GlobalVariables& globals);
// Each count x the experience of its wave's kind.
int CalculateXP(const StageScriptable& stage);
// The sums of the waves' item drops and hearts.
int CalculateDrops(const StageScriptable& stage);
int CalculateHearts(const StageScriptable& stage);
// Writes all five into the stage's totals.
void CalculateAll(StageScriptable& stage, const GlobalVariables& globals);
