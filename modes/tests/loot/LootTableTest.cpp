/*
 * Checks how a roll from 0 to 100 picks an entry by cumulative chance, for tables of items and for
 * tables of tables alike. One fixture gives both kinds the same chances, so a single list of
 * expected runs serves for both. Bad data or a roll out of range must log an error and fall back
 * on the first entry, or on none if the table is empty. Further tests cover the lookup by rarity
 * and the sorting of a table by chance.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/LootTableScriptable.h"

namespace {

// Rolls from `first` to `last` take entry `index`.
struct RollRun {
    // Both ends are inclusive.
    int first;
    int last;
    std::size_t index;
};

struct RollCase {
    std::string name;
    std::vector<int> chances;
    // Kept apart from the number of chances so that a case can make the two disagree.
    std::size_t entries;
    std::vector<RollRun> runs;  // empty: bad data, every roll logs and takes entry 0
};

// Owns the items and tables that its two loot tables refer to, so results can be compared by
// address. Those references point into this object, which therefore has to stay where it was built
// and outlive their use.
class Tables {
public:
    // Takes at most three entries, the size of the arrays. The chances go in unchecked, which is
    // how the bad-data cases are made.
    Tables(std::size_t entries, const std::vector<int>& chances) {
        for (std::size_t index = 0; index < entries; ++index) {
            items_[index].ID = "Item" + std::to_string(index);
            tables_[index].lootTableName = "Table" + std::to_string(index);
            items.itemList.emplace_back(&items_[index]);
            rarities.itemTables.emplace_back(&tables_[index]);
        }
        items.lootTableName = "Sweep";
        items.chanceValue = chances;
        rarities.itemTableChances = chances;
    }

    const Item* ItemAt(std::size_t index) const { return &items_[index]; }
    const LootTableScriptable* TableAt(std::size_t index) const { return &tables_[index]; }

    LootTableScriptable items;
    MultipleLootTablesScriptable rarities;

private:
    std::array<Item, 3> items_;
    std::array<LootTableScriptable, 3> tables_;
};

class RollTable : public ::testing::TestWithParam<RollCase> {};

TEST_P(RollTable, EveryRollFromMinusOneTo101TakesItsEntryOrLogsAndTakesTheFirst) {
    const RollCase& c = GetParam();
    const Tables tables(c.entries, c.chances);
    for (int roll = -1; roll <= 101; ++roll) {
        // Zero is also the fallback entry, so a roll that no run covers already has its expected
        // result. Rolls -1 and 101 end up here in every case.
        std::size_t expected = 0;
        bool valid = false;
        for (const RollRun& run : c.runs) {
            if (roll >= run.first && roll <= run.last) {
                expected = run.index;
                valid = true;
            }
        }
        // A new capture for each roll keeps the counts apart: a bad roll gives exactly two errors,
        // the item table's first and then the table of tables', in the order of the calls.
        const engine::LogCapture log;
        EXPECT_EQ(tables.items.RequestItem(roll), tables.ItemAt(expected)) << "roll " << roll;
        EXPECT_EQ(tables.rarities.RequestItemTable(roll), tables.TableAt(expected)) << "roll " << roll;
        const std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
        if (valid) {
            EXPECT_TRUE(errors.empty()) << "roll " << roll;
        } else {
            ASSERT_EQ(errors.size(), 2u) << "roll " << roll;
            EXPECT_EQ(errors[0],
                      "your values dont add up to 100 or the number of items dont match the number of chance "
                      "values in the loot table Sweep");
            EXPECT_EQ(
                errors[1],
                "your values dont add up to 100 or the number of tables dont match the number of chance "
                "values");
        }
    }
}

// An entry's run ends at its cumulative chance and starts one above the previous end, or at 0 for
// the first. So 30 and 70 give 0 to 30 and 31 to 100, and a first chance of 0 still takes roll 0.
// A zero further on takes nothing: 50, 0, 50 ends at 50, 50 and 100, which leaves the middle entry
// no roll.
INSTANTIATE_TEST_SUITE_P(
    Chances, RollTable,
    ::testing::Values(RollCase{"zero first", {0, 50, 50}, 3, {{0, 0, 0}, {1, 50, 1}, {51, 100, 2}}},
                      RollCase{"thirty seventy", {30, 70}, 2, {{0, 30, 0}, {31, 100, 1}}},
                      RollCase{"all on the first", {100, 0}, 2, {{0, 100, 0}}},
                      RollCase{"zero between", {50, 0, 50}, 3, {{0, 50, 0}, {51, 100, 2}}},
                      RollCase{"summing to 99", {30, 69}, 2, {}},
                      RollCase{"three items two chances", {50, 50}, 3, {}}),
    engine::testing::CaseName{});

TEST(LootTableTest, ATableByRarityIgnoresTheChancesAndARarityWithoutTableGivesNone) {
    const Tables tables(3, {100, 0, 0});
    // Rare stands at index 2 and gets its table although its chance is 0.
    EXPECT_EQ(tables.rarities.RequestItemTableWithIndex(Rarity::Rare), tables.TableAt(2));
    EXPECT_EQ(tables.rarities.RequestItemTableWithIndex(Rarity::Common), tables.TableAt(0));

    // With two tables, index 2 is past the end, so the result is null and the error names the
    // rarity.
    const Tables two(2, {50, 50});
    const engine::LogCapture log;
    EXPECT_EQ(two.rarities.RequestItemTableWithIndex(Rarity::Rare), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Rare"));
}

// There is no first entry to fall back on here, so each request logs its error and returns null.
TEST(LootTableTest, AnEmptyTableGivesNoneWithTheError) {
    const Tables tables(0, {});
    const engine::LogCapture log;
    EXPECT_EQ(tables.items.RequestItem(10), nullptr);
    EXPECT_EQ(tables.rarities.RequestItemTable(10), nullptr);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

TEST(LootTableTest, OrderingSortsByChanceMovingTheItemsAlongAndLeavesBadDataAlone) {
    Tables tables(3, {50, 20, 30});
    tables.items.OrderTable();
    // The items have to move with their chances: 20 belonged to item 1, 30 to item 2 and 50 to
    // item 0.
    EXPECT_EQ(tables.items.chanceValue, (std::vector<int>{20, 30, 50}));
    ASSERT_EQ(tables.items.itemList.size(), 3u);
    EXPECT_EQ(tables.items.itemList[0].Get(), tables.ItemAt(1));
    EXPECT_EQ(tables.items.itemList[1].Get(), tables.ItemAt(2));
    EXPECT_EQ(tables.items.itemList[2].Get(), tables.ItemAt(0));
    // The sum takes in the values before index 2, so 20 + 30 = 50, without the 50 at index 2
    // itself.
    EXPECT_EQ(tables.items.CalculateCumulitiveChanceValue(2), 50);

    // These chances add up to 99, so the table must be refused before anything is moved.
    Tables bad(3, {50, 20, 29});
    const engine::LogCapture log;
    bad.items.OrderTable();
    EXPECT_EQ(bad.items.chanceValue, (std::vector<int>{50, 20, 29}));
    EXPECT_EQ(bad.items.itemList.front().Get(), bad.ItemAt(0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "in the loot table Sweep"));

    // With every value above 100 the search finds no minimum, so it logs and gives back 0. The
    // capture still holds the earlier error, but its text differs from the one looked for here.
    bad.items.chanceValue = {101, 150, 200};
    EXPECT_EQ(bad.items.FindMinimumIndexAfterIndex(0), 0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Loot table Sweep encountered a problem while sorting"));
}

}  // namespace
