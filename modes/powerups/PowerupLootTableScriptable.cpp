/*
 * Draws power-ups by weight from two lists paired by index: the entries and their chances in per
 * cent. RequestPowerupIndex rolls until it meets an entry the manager still allows, going from
 * roll to index through GetPowerupIndex and IndexOfRoll. GetList turns the entries into behaviours
 * for the manager, and the remaining methods check or order the table.
 */
#include "modes/powerups/PowerupLootTableScriptable.h"

#include "common/rules/LootRoll.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/modes/LootTableScriptable.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/powerups/PowerUpManager.h"

namespace {

namespace Rules = Brackwyn::Common::Rules;

constexpr int kWholeTable = 100;
constexpr int kRollLimit = 100;  // rolls are whole numbers from 0 to 99

std::string BadDataError(const std::string& tableName) {
    return "your values dont add up to 100 or the number of items dont match the number of chance values in "
           "the loot table " +
           tableName;
}

}  // namespace

// Appends to tempList without clearing it, one initialised behaviour per entry in table order.
void PowerupLootTableScriptable::GetList(std::vector<std::unique_ptr<PowerUpBehaviour>>& tempList) const {
    for (const engine::AssetRef<PowerUp>& entry : PowerupList) {
        std::unique_ptr<PowerUpBehaviour> behaviour = entry->CreatePowerupBehaviour();
        behaviour->Initialize(*entry);
        tempList.push_back(std::move(behaviour));
    }
}

std::optional<int> PowerupLootTableScriptable::RequestPowerupIndex(const PowerUpManager& manager) const {
    // With every reachable entry retired the re-rolls would never end.
    bool anyLeft = false;
    // Walks through every possible roll instead of every entry, so an entry that no roll reaches
    // doesn't count as left. IndexOfRoll is used because GetPowerupIndex would log an error for
    // each roll on a bad table.
    for (int roll = 0; roll < kRollLimit && !anyLeft; ++roll) {
        anyLeft = PowerupUpRequestCheck(IndexOfRoll(roll), manager);
    }
    if (!anyLeft) {
        return std::nullopt;
    }
    // Refused entries are rolled again, so the others keep their relative odds: with chances 50,
    // 30 and 20 and the first refused, the rest stand at 3 to 2.
    while (true) {
        const int index = GetPowerupIndex(IGameStatics::LootRandom().Next(0, kRollLimit));
        if (PowerupUpRequestCheck(index, manager)) {
            return index;
        }
    }
}

// Index 0 doubles as the fallback for lists of unequal length and for a roll that matches nothing,
// so the result can be 0 even for an empty table.
int PowerupLootTableScriptable::IndexOfRoll(int rollValue) const {
    if (PowerupList.size() != chanceValue.size()) {
        return 0;
    }
    return static_cast<int>(Rules::PickByRoll(chanceValue, rollValue).value_or(0));
}

int PowerupLootTableScriptable::GetPowerupIndex(int rollValue) const {
    if (!Valid() || rollValue < 0 || rollValue > kWholeTable) {
        engine::Log::Error(BadDataError(lootTableName));
        return 0;
    }
    return IndexOfRoll(rollValue);
}

// An entry whose id the manager lacks counts as available here, whereas
// PowerUpManager::CheckChosenWithID answers false for it.
bool PowerupLootTableScriptable::CheckChosenWithID(int powerupIndex, const PowerUpManager& manager) const {
    if (powerupIndex < 0 || static_cast<std::size_t>(powerupIndex) >= PowerupList.size()) {
        return false;
    }
    const PowerUpBehaviour* behaviour =
        manager.BehaviourWithID(PowerupList[static_cast<std::size_t>(powerupIndex)]->powerUpID);
    return behaviour == nullptr || !behaviour->chosen;
}

// The index is the number of leading chances to sum: for 50, 30 and 20, index 2 gives 80 and index
// 3 gives 100. Zero or less sums none.
int PowerupLootTableScriptable::CalculateCumulitiveChanceValue(int index) const {
    return Rules::CumulativeChance(chanceValue, index > 0 ? static_cast<std::size_t>(index) : 0);
}

bool PowerupLootTableScriptable::Valid() const {
    return PowerupList.size() == chanceValue.size() &&
           CalculateCumulitiveChanceValue(static_cast<int>(chanceValue.size())) == kWholeTable;
}

int PowerupLootTableScriptable::FindMinimumIndexAfterIndex(int Startindex) const {
    return FindLowestChanceFrom(chanceValue, Startindex, lootTableName);
}

// Both lists are handed over together, since an entry and its chance share an index. Ordering the
// table after a manager has built its list from it would break the match between table index and
// list index.
void PowerupLootTableScriptable::OrderTable() {
    if (!Valid()) {
        engine::Log::Error(
            BadDataError(lootTableName) + ", your total chance value is  " +
            std::to_string(CalculateCumulitiveChanceValue(static_cast<int>(chanceValue.size()))));
        return;
    }
    OrderByChance(PowerupList, chanceValue, lootTableName);
    engine::Log::Error("Finished ordering powerups successfully");
}

// Registered as the type's check in Describe.
std::vector<std::string> PowerupLootTableScriptable::Problems() const {
    return WeightedTableProblems("PowerupList", PowerupList.size(), "chanceValue", chanceValue);
}

void PowerupLootTableScriptable::Describe(engine::TypeBuilder<PowerupLootTableScriptable>& type) {
    type.Field("lootTableName", &PowerupLootTableScriptable::lootTableName)
        .Field("PowerupList", &PowerupLootTableScriptable::PowerupList)
        .Field("chanceValue", &PowerupLootTableScriptable::chanceValue)
        .Check(&PowerupLootTableScriptable::Problems);
}
