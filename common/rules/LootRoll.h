#pragma once
// The roll rule of every weighted table of the game (loot tables, the power-up table) and of the
// backend's checks of what a roll may have given: plain functions of the chances and the roll.
//
// Chances are whole percents that must sum to exactly 100. A roll from 0 to 100 walks the running sum
// from the first entry and stops at the first entry whose running sum is not below the roll, so the
// first entry also takes roll 0 even when its chance is 0, and an entry of chance 0 after it is never
// reached. The data was tuned with this rule; keep it as it is.

#include <cstddef>
#include <optional>
#include <span>

namespace Brackwyn::Common::Rules {

// The sum of the first `count` chances (all of them when `count` is their number or more).
int CumulativeChance(std::span<const int> chances, std::size_t count);

// The index of the entry that `roll` picks; none when the chances do not sum to 100 or the roll lies
// outside 0..100.
std::optional<std::size_t> PickByRoll(std::span<const int> chances, int roll);

// The first index from `start` on that holds the smallest chance of at most 100, the step of the
// tables' editing sort (lowest chance first); none when no chance from there on is at most 100.
std::optional<std::size_t> LowestChanceFrom(std::span<const int> chances, std::size_t start);

}  // namespace Brackwyn::Common::Rules
