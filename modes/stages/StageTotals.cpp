/*
 * Adds up what a stage holds by walking its rounds and the waves in them. Totals that depend on
 * enemies share one walker, which hands an entry's count and its wave's kind to a lambda; the
 * budget totals read an integer member of the wave through a member pointer. CalculateAll runs the
 * five sums over the same stage and stores them there as floats.
 */
#include "modes/stages/StageTotals.h"

#include <algorithm>
#include <functional>

namespace {

// Sums `of` over every enemy entry of every wave: the entry's count and the kind of its wave.
int SumOverEntries(const StageScriptable& stage, const std::function<int(int count, WaveKind kind)>& of) {
    int sum = 0;
    for (std::size_t round = 0; round < stage.StageRounds.size(); ++round) {
        const std::vector<engine::AssetRef<EnemyFormations>>& waves = stage.StageRounds[round].waves;
        for (std::size_t wave = 0; wave < waves.size(); ++wave) {
            // An empty wave slot adds nothing, but its index still counts, so KindOfWave gets the
            // later waves' real positions.
            if (!waves[wave]) {
                continue;
            }
            const EnemyFormations& formation = *waves[wave];
            // The lists pair up by index and the shorter one sets the limit: three kinds with two
            // numbers give two entries.
            const std::size_t kinds =
                std::min(formation.enemyScriptables.size(), formation.enemyNumbers.size());
            for (std::size_t entry = 0; entry < kinds; ++entry) {
                sum += of(formation.enemyNumbers[entry], stage.KindOfWave(round, wave));
            }
        }
    }
    return sum;
}

int SumOverWaves(const StageScriptable& stage, int EnemyFormations::*budget) {
    int sum = 0;
    for (const RoundFormations& round : stage.StageRounds) {
        for (const engine::AssetRef<EnemyFormations>& wave : round.waves) {
            sum += wave ? (*wave).*budget : 0;
        }
    }
    return sum;
}

}  // namespace

int CalculateEnemyCount(const StageScriptable& stage) {
    return SumOverEntries(stage, [](int count, WaveKind /*kind*/) { return count; });
}

int CalculateTotalGold(const StageScriptable& stage, const GlobalVariables& globals) {
    return SumOverEntries(stage, [&](int count, WaveKind kind) {
        // Four enemies of a kind worth 2 stacks, at 5 gold a stack, add 4 x 2 x 5 = 40.
        return count * stage.GoldStacksOf(kind) * globals.GoldStackAmount;
    });
}

int CalculateXP(const StageScriptable& stage) {
    return SumOverEntries(stage, [&](int count, WaveKind kind) { return count * stage.ExperienceOf(kind); });
}

int CalculateDrops(const StageScriptable& stage) {
    return SumOverWaves(stage, &EnemyFormations::numOfDrops);
}

int CalculateHearts(const StageScriptable& stage) {
    return SumOverWaves(stage, &EnemyFormations::numOfHearts);
}

void CalculateAll(StageScriptable& stage, const GlobalVariables& globals) {
    stage.TotalNumberOfEnemies = static_cast<float>(CalculateEnemyCount(stage));
    stage.TotalGold = static_cast<float>(CalculateTotalGold(stage, globals));
    stage.TotalExperience = static_cast<float>(CalculateXP(stage));
    stage.TotalDrops = static_cast<float>(CalculateDrops(stage));
    stage.TotalHearts = static_cast<float>(CalculateHearts(stage));
}
