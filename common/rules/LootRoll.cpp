#include "common/rules/LootRoll.h"

#include <algorithm>
#include <numeric>

namespace Brackwyn::Common::Rules {
namespace {

constexpr int kWholeTable = 100;

}  // namespace

int CumulativeChance(std::span<const int> chances, std::size_t count) {
    const std::span<const int> first = chances.first(std::min(count, chances.size()));
    return std::accumulate(first.begin(), first.end(), 0);
}

std::optional<std::size_t> PickByRoll(std::span<const int> chances, int roll) {
    if (CumulativeChance(chances, chances.size()) != kWholeTable || roll < 0 || roll > kWholeTable) {
        return std::nullopt;
    }
    std::size_t index = 0;
    int sum = chances[0];
    // The sum reaches 100 at the last entry at the latest, and the roll is at most 100.
    while (sum < roll) {
        ++index;
        sum += chances[index];
    }
    return index;
}

std::optional<std::size_t> LowestChanceFrom(std::span<const int> chances, std::size_t start) {
    std::optional<std::size_t> found;
    int lowest = kWholeTable + 1;
    for (std::size_t index = start; index < chances.size(); ++index) {
        if (chances[index] < lowest) {
            lowest = chances[index];
            found = index;
        }
    }
    return found;
}

}  // namespace Brackwyn::Common::Rules
