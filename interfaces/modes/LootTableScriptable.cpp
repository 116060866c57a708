/*
 * Turns a roll into an entry of a weighted table, for items and for tables of items alike, and
 * tells what makes such a table unfit to roll on. Both asset types share the same templates and
 * helpers, so the rule for bad data is written once: log the error and fall back to the first
 * entry. Nothing here draws a random number. Entries and chances are parallel lists, so whatever
 * changes one must change the other at the same index.
 */
#include "interfaces/modes/LootTableScriptable.h"

#include <span>
#include <utility>

#include "common/rules/LootRoll.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"

namespace {

namespace Rules = Brackwyn::Common::Rules;

// The sum the whole-percent chances must reach, for the content check and for sorting.
constexpr int kWholeTable = 100;

// The index a roll picks when the list and its chances fit together; none otherwise.
std::optional<std::size_t> Pick(std::size_t entries, const std::vector<int>& chances, int roll) {
    // An index found in the chances is used on the entries, so lists of different lengths must be
    // turned away before the roll is looked up.
    if (entries != chances.size()) {
        return std::nullopt;
    }
    return Rules::PickByRoll(chances, roll);
}

}  // namespace

std::vector<std::string> WeightedTableProblems(std::string_view entriesField, std::size_t entries,
                                               std::string_view chancesField,
                                               const std::vector<int>& chances) {
    // The three tests are independent, so one table can fail several at once: 3 entries with the
    // chances 50 and 30 give both "2 chances for 3 entries" and a sum of 80.
    std::vector<std::string> problems;
    if (entries == 0) {
        problems.push_back(std::string(entriesField) + ": the table has no entry");
    }
    if (entries != chances.size()) {
        problems.push_back(std::string(chancesField) + ": " + std::to_string(chances.size()) +
                           " chances for " + std::to_string(entries) + " entries");
    }
    const int total = Rules::CumulativeChance(chances, chances.size());
    if (total != kWholeTable) {
        problems.push_back(std::string(chancesField) + ": the chances sum to " + std::to_string(total) +
                           ", not 100");
    }
    return problems;
}

namespace {

// The entry a roll picks; with bad data or a roll outside 0..100 the error and the first entry, none
// when there is no entry.
template <class T>
T* RollOn(const std::vector<engine::AssetRef<T>>& entries, const std::vector<int>& chances, int roll,
          const std::string& error) {
    if (const std::optional<std::size_t> index = Pick(entries.size(), chances, roll)) {
        return entries[*index].Get();
    }
    // Reached for mismatched lists and for a roll that picks nothing. The caller still gets an
    // entry where one exists, so null here means an empty list or an empty first reference.
    engine::Log::Error(error);
    return entries.empty() ? nullptr : entries.front().Get();
}

int Cumulative(const std::vector<int>& chances, int index) {
    // A negative index counts as 0, since converting it to the unsigned type would make it a huge
    // count.
    return Rules::CumulativeChance(chances, index > 0 ? static_cast<std::size_t>(index) : 0);
}

}  // namespace

const Item* LootTableScriptable::RequestItem(int rollValue) const {
    // The error text is built on each call, even when the roll succeeds, because it is passed as a
    // ready string.
    return RollOn(itemList, chanceValue, rollValue, BadDataError());
}

std::string LootTableScriptable::BadDataError() const {
    return "your values dont add up to 100 or the number of items dont match the number of chance values in "
           "the loot table " +
           lootTableName;
}

int LootTableScriptable::CalculateCumulitiveChanceValue(int index) const {
    return Cumulative(chanceValue, index);
}

bool LootTableScriptable::Valid() const {
    return itemList.size() == chanceValue.size() &&
           CalculateCumulitiveChanceValue(static_cast<int>(chanceValue.size())) == kWholeTable;
}

void LootTableScriptable::OrderTable() {
    if (!Valid()) {
        engine::Log::Error(BadDataError());
        return;
    }
    // Entries move with their chances: A, B, C at 50, 20, 30 first become B, A, C at 20, 50, 30,
    // then B, C, A at 20, 30, 50. The sum stays 100, so the table is still valid afterwards.
    OrderByChance(itemList, chanceValue, lootTableName);
}

int LootTableScriptable::FindMinimumIndexAfterIndex(int Startindex) const {
    return FindLowestChanceFrom(chanceValue, Startindex, lootTableName);
}

int FindLowestChanceFrom(const std::vector<int>& chances, int start, const std::string& tableName) {
    // The search covers the tail only, which lets the selection sort leave its finished front
    // alone: in 20, 50, 30 a start of 1 finds index 2. A negative start searches the whole list.
    const std::optional<std::size_t> found =
        Rules::LowestChanceFrom(chances, start < 0 ? 0 : static_cast<std::size_t>(start));
    if (!found) {
        engine::Log::Error("Loot table " + tableName + " encountered a problem while sorting");
        return 0;
    }
    return static_cast<int>(*found);
}

std::vector<std::string> LootTableScriptable::Problems() const {
    return WeightedTableProblems("itemList", itemList.size(), "chanceValue", chanceValue);
}

void LootTableScriptable::Describe(engine::TypeBuilder<LootTableScriptable>& type) {
    type.Field("lootTableName", &LootTableScriptable::lootTableName)
        .Field("itemList", &LootTableScriptable::itemList)
        .Field("chanceValue", &LootTableScriptable::chanceValue)
        .Check(&LootTableScriptable::Problems);
}

const LootTableScriptable* MultipleLootTablesScriptable::RequestItemTable(int rollValue) const {
    return RollOn(
        itemTables, itemTableChances, rollValue,
        "your values dont add up to 100 or the number of tables dont match the number of chance values");
}

const LootTableScriptable* MultipleLootTablesScriptable::RequestItemTableWithIndex(Rarity rarity) const {
    // The enum's numeric value is the index, so reordering itemTables or the Rarity values changes
    // which table a rarity gets. The chances play no part, and a missing table gives null instead
    // of the first table.
    const auto index = static_cast<std::size_t>(rarity);
    if (index >= itemTables.size()) {
        engine::Log::Error("there is no loot table of the rarity " + std::string(engine::EnumName(rarity)) +
                           " among " + std::to_string(itemTables.size()) + " tables");
        return nullptr;
    }
    return itemTables[index].Get();
}

int MultipleLootTablesScriptable::CalculateCumulitiveChanceValue(int index) const {
    return Cumulative(itemTableChances, index);
}

std::vector<std::string> MultipleLootTablesScriptable::Problems() const {
    // Only the rarity tables and their chances are checked; resourceTable and ResourceTableChance
    // are not looked at.
    return WeightedTableProblems("itemTables", itemTables.size(), "itemTableChances", itemTableChances);
}

void MultipleLootTablesScriptable::Describe(engine::TypeBuilder<MultipleLootTablesScriptable>& type) {
    type.Field("resourceTable", &MultipleLootTablesScriptable::resourceTable)
        .Field("itemTables", &MultipleLootTablesScriptable::itemTables)
        .Field("itemTableChances", &MultipleLootTablesScriptable::itemTableChances)
        .Field("ResourceTableChance", &MultipleLootTablesScriptable::ResourceTableChance)
        .Check(&MultipleLootTablesScriptable::Problems);
}
