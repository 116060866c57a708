#pragma once
// The weighted tables every random pick of an item goes through: a list of items with a whole-percent
// chance each, and a table of such tables (one per rarity, and the resources). The caller draws the
// roll; the tables only read their data by the shared roll rule (common/rules/LootRoll.h), never draw
// and never credit. They live beside the stage, which holds its drop and store tables.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/profile/Item.h"

// What a weighted table of `entries` with these chances lacks to be rolled on (no entry, counts that
// differ, chances not summing to 100), the fields named as content has them.
std::vector<std::string> WeightedTableProblems(std::string_view entriesField, std::size_t entries,
                                               std::string_view chancesField,
                                               const std::vector<int>& chances);

// The first index from `start` on holding the smallest chance of at most 100; 0, with the error
// "Loot table <name> encountered a problem while sorting", when there is none.
int FindLowestChanceFrom(const std::vector<int>& chances, int start, const std::string& tableName);

// The tables' editing sort: entries and their chances together, lowest chance first, by selection
// (equal chances may change places).
template <class Entry>
void OrderByChance(std::vector<Entry>& entries, std::vector<int>& chances, const std::string& tableName) {
    for (std::size_t start = 0; start < chances.size() && start < entries.size(); ++start) {
        const auto lowest =
            static_cast<std::size_t>(FindLowestChanceFrom(chances, static_cast<int>(start), tableName));
        std::swap(chances[start], chances[lowest]);
        std::swap(entries[start], entries[lowest]);
    }
}

class LootTableScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<LootTableScriptable>& type);

    std::string lootTableName;                     // only for the error log
    std::vector<engine::AssetRef<Item>> itemList;  // in table order
    std::vector<int> chanceValue;                  // percent, same index as itemList

    // The entry of a roll of 0..100. Bad data or a roll outside that range: an error log and the first
    // entry; none when the table has no entry.
    const Item* RequestItem(int rollValue) const;
    // The sum of the first `index` chances.
    int CalculateCumulitiveChanceValue(int index) const;
    // Sorts the entries by chance, lowest first; equal chances may change places. Left as it is, with
    // the roll's error, when the data is bad.
    void OrderTable();
    // The first index from `Startindex` on that holds the smallest chance of at most 100; 0 with an
    // error log when there is none.
    int FindMinimumIndexAfterIndex(int Startindex) const;

private:
    bool Valid() const;
    std::string BadDataError() const;
    std::vector<std::string> Problems() const;
};

class MultipleLootTablesScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<MultipleLootTablesScriptable>& type);

    engine::AssetRef<LootTableScriptable> resourceTable;
    std::vector<engine::AssetRef<LootTableScriptable>> itemTables;  // in Rarity order
    std::vector<int> itemTableChances;                              // percent, same index
    // Where the stage drops choose between the resources and a rarity table; the tables never read it.
    int ResourceTableChance = 80;

    // The rarity table of a roll of 0..100, by the same rule as an item's; bad data or roll: an error
    // log and the first table; none when there is no table.
    const LootTableScriptable* RequestItemTable(int rollValue) const;
    // The table of that rarity, with no roll; none, with an error log, when there is no such table.
    const LootTableScriptable* RequestItemTableWithIndex(Rarity rarity) const;
    const LootTableScriptable* RequestResource() const { return resourceTable.Get(); }
    // The sum of the first `index` chances.
    int CalculateCumulitiveChanceValue(int index) const;

private:
    std::vector<std::string> Problems() const;
};
