#pragma once
// The weighted table of power-ups: the match's own, from which the level-up choices and the store
// draw, and the versus pickups' tables. It rolls by the rule of every weighted table
// (common/rules/LootRoll.h) with the loot generator, and rolls again while the roll lands on a
// power-up the match's manager has retired.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/modes/PowerUpBehaviour.h"

class PowerUpManager;

class PowerupLootTableScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<PowerupLootTableScriptable>& type);

    std::string lootTableName;                           // only for messages
    std::vector<engine::AssetRef<PowerUp>> PowerupList;  // in table order
    std::vector<int> chanceValue;                        // percent, same index as PowerupList

    // Appends a fresh behaviour, initialised with its entry, for every entry in table order.
    void GetList(std::vector<std::unique_ptr<PowerUpBehaviour>>& tempList) const;
    // A rolled index whose entry `manager` has not retired, rolling again while it has; none, without
    // a roll, when no roll can reach such an entry.
    std::optional<int> RequestPowerupIndex(const PowerUpManager& manager) const;
    // The index of a roll of 0..100; bad data or roll: the error and 0.
    int GetPowerupIndex(int rollValue) const;
    // True when the manager's behaviour of the entry at that index is not retired; an entry whose id
    // the manager lacks counts as not retired.
    bool CheckChosenWithID(int powerupIndex, const PowerUpManager& manager) const;
    bool PowerupUpRequestCheck(int index, const PowerUpManager& manager) const {
        return CheckChosenWithID(index, manager);
    }
    // The sum of the first `index` chances.
    int CalculateCumulitiveChanceValue(int index) const;
    // The first index from `Startindex` on holding the smallest chance of at most 100; 0 with an
    // error when there is none.
    int FindMinimumIndexAfterIndex(int Startindex) const;
    // Sorts the entries by chance, lowest first, for whoever edits the data; bad data is left as it is.
    void OrderTable();

private:
    // The index a roll gives, without a word about bad data.
    int IndexOfRoll(int rollValue) const;
    bool Valid() const;
    std::vector<std::string> Problems() const;
};
