/*
 * Derives what a wave is worth from its place in the stage and checks the stage's data for gaps.
 * No wave stores its kind: KindOfWave works it out from the round and wave indices, and the
 * experience and gold lookups take that kind. The same derivation serves the content check, which
 * demands enemies of the boss wave alone. Checks on one asset return lists of messages, while the
 * check on unlock targets compares all stages with each other.
 */
#include "interfaces/modes/StageScriptable.h"

#include <algorithm>
#include <numeric>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"

namespace {

// Whether a wave brings at least one enemy, counting as far as both of its lists go.
bool HasEnemies(const EnemyFormations& wave) {
    // Stopping at the shorter list keeps a mismatched formation from counting enemies without a
    // kind: 2 kinds with the counts 0, 0, 5 look at the first two counts only and give false.
    const std::size_t kinds = std::min(wave.enemyScriptables.size(), wave.enemyNumbers.size());
    return std::any_of(wave.enemyNumbers.begin(),
                       wave.enemyNumbers.begin() + static_cast<std::ptrdiff_t>(kinds),
                       [](int count) { return count > 0; });
}

// The value of the wave's kind among the three.
int ByKind(WaveKind kind, int normal, int miniBoss, int boss) {
    // Normal, like a value outside the three, leaves the switch and takes the last return, so each
    // path returns a value.
    switch (kind) {
        case WaveKind::MiniBoss:
            return miniBoss;
        case WaveKind::Boss:
            return boss;
        case WaveKind::Normal:
            break;
    }
    return normal;
}

std::string WaveField(std::size_t round, std::size_t wave) {
    // Indices are printed from zero, so the third wave of the first round reads
    // StageRounds[0].waves[2].
    return "StageRounds[" + std::to_string(round) + "].waves[" + std::to_string(wave) + "]";
}

}  // namespace

std::vector<std::string> EnemyFormations::Problems() const {
    // Whatever reads a formation walks both lists by the same index.
    if (enemyNumbers.size() == enemyScriptables.size()) {
        return {};
    }
    return {"enemyNumbers: " + std::to_string(enemyNumbers.size()) + " counts for " +
            std::to_string(enemyScriptables.size()) + " enemy kinds"};
}

void EnemyFormations::Describe(engine::TypeBuilder<EnemyFormations>& type) {
    type.Field("enemyScriptables", &EnemyFormations::enemyScriptables)
        .Field("enemyNumbers", &EnemyFormations::enemyNumbers)
        .Field("givesLevel", &EnemyFormations::givesLevel)
        .Field("numOfHearts", &EnemyFormations::numOfHearts)
        .Field("numOfDrops", &EnemyFormations::numOfDrops)
        .Check(&EnemyFormations::Problems);
}

void RoundFormations::Describe(engine::TypeBuilder<RoundFormations>& type) {
    type.Field("waves", &RoundFormations::waves)
        .Field("roundColor", &RoundFormations::roundColor)
        .Field("roundShadowColor", &RoundFormations::roundShadowColor);
}

WaveKind StageScriptable::KindOfWave(std::size_t round, std::size_t wave) const {
    // Only a round's last wave is special, and the stage's last round makes it the boss. With
    // rounds of 3 and 2 waves, round 0 wave 2 is a mini-boss (2 + 1 = 3, but 0 + 1 is not 2),
    // round 1 wave 1 is the boss, and the rest are normal. The round is tested first because the
    // second test indexes StageRounds with it; indices past the end count as normal.
    if (round >= StageRounds.size() || wave + 1 != StageRounds[round].waves.size()) {
        return WaveKind::Normal;
    }
    return round + 1 == StageRounds.size() ? WaveKind::Boss : WaveKind::MiniBoss;
}

int StageScriptable::ExperienceOf(WaveKind kind) const {
    return ByKind(kind, NormalEnemyXP, MiniBossEnemyXP, BossEnemyXP);
}

int StageScriptable::GoldStacksOf(WaveKind kind) const {
    return ByKind(kind, NormalEnemyGoldStackNum, MiniBossEnemyGoldStackNum, BossEnemyGoldStackNum);
}

int StageScriptable::TotalWaves() const {
    // Rounds of 3 and 2 waves give 5; a stage without rounds gives 0.
    return std::accumulate(
        StageRounds.begin(), StageRounds.end(), 0,
        [](int sum, const RoundFormations& round) { return sum + static_cast<int>(round.waves.size()); });
}

std::vector<std::string> StageScriptable::Problems() const {
    // Problems are gathered rather than stopping at the first, so one pass can report several gaps
    // in a stage.
    std::vector<std::string> problems;
    if (StageRounds.empty()) {
        problems.emplace_back("StageRounds: the stage has no round");
    }
    // Spare maps are accepted; only having fewer maps than rounds is reported.
    if (mapPrefabs.size() < StageRounds.size()) {
        problems.push_back("mapPrefabs: " + std::to_string(mapPrefabs.size()) + " maps for " +
                           std::to_string(StageRounds.size()) + " rounds");
    }
    for (std::size_t round = 0; round < StageRounds.size(); ++round) {
        const std::vector<engine::AssetRef<EnemyFormations>>& waves = StageRounds[round].waves;
        if (waves.empty()) {
            problems.push_back("StageRounds[" + std::to_string(round) + "].waves: the round has no wave");
        }
        for (std::size_t wave = 0; wave < waves.size(); ++wave) {
            // The empty reference must be ruled out first, because the boss test dereferences the
            // wave. A normal or mini-boss wave without enemies goes unreported.
            if (!waves[wave]) {
                problems.push_back(WaveField(round, wave) + ": no wave");
            } else if (KindOfWave(round, wave) == WaveKind::Boss && !HasEnemies(*waves[wave])) {
                problems.push_back(WaveField(round, wave) + ": the boss wave " + waves[wave]->AssetId() +
                                   " has no enemy");
            }
        }
    }
    if (OverrideEquipment) {
        // Each piece is reduced to whether it is set, so one loop can name each missing one. The
        // levels DefWpnLvl and DefArmorLvl are not checked.
        const std::pair<const char*, bool> imposed[] = {{"DefCar", static_cast<bool>(DefCar)},
                                                        {"DefWpn", static_cast<bool>(DefWpn)},
                                                        {"DefArmor", static_cast<bool>(DefArmor)}};
        for (const auto& [field, set] : imposed) {
            if (!set) {
                problems.push_back(std::string(field) + ": the stage imposes its equipment without it");
            }
        }
    }
    return problems;
}

std::vector<engine::ContentError> StageScriptable::CheckUnlockTargets(const engine::Content& content) {
    // An unlock target can only be judged against the full set of stages, so this takes the whole
    // content instead of being a check of one asset.
    const std::vector<StageScriptable*> stages = content.AssetsOfType<StageScriptable>();
    std::vector<engine::ContentError> errors;
    for (const StageScriptable* stage : stages) {
        // An empty target means that winning unlocks nothing, and it passes without a search.
        // Otherwise some stage's ID must equal it exactly, letter case included.
        const bool known = stage->StageIDToUnlock.empty() ||
                           std::any_of(stages.begin(), stages.end(), [stage](const StageScriptable* other) {
                               return other->ID == stage->StageIDToUnlock;
                           });
        if (!known) {
            errors.push_back(
                {engine::Content::AssetFile(*stage), "StageIDToUnlock",
                 "no stage has the ID \"" + stage->StageIDToUnlock + "\" that winning would unlock"});
        }
    }
    return errors;
}

void StageScriptable::Describe(engine::TypeBuilder<StageScriptable>& type) {
    // The quoted names are what content uses and also what the problem messages cite, so a renamed
    // field must be changed in both places.
    type.Field("ID", &StageScriptable::ID, engine::NonZero)
        .Field("garageStoreSpawnTable", &StageScriptable::garageStoreSpawnTable)
        .Field("stageDropsLootTable", &StageScriptable::stageDropsLootTable)
        .Field("StageRounds", &StageScriptable::StageRounds)
        .Field("mapPrefabs", &StageScriptable::mapPrefabs)
        .Field("StageSprite", &StageScriptable::StageSprite)
        .Field("StageGameOverSprite", &StageScriptable::StageGameOverSprite)
        .Field("Title", &StageScriptable::Title)
        .Field("ItemDropChance", &StageScriptable::ItemDropChance)
        .Field("healthDropChance", &StageScriptable::healthDropChance)
        .Field("NormalEnemyXP", &StageScriptable::NormalEnemyXP)
        .Field("MiniBossEnemyXP", &StageScriptable::MiniBossEnemyXP)
        .Field("BossEnemyXP", &StageScriptable::BossEnemyXP)
        .Field("NormalEnemyGoldStackNum", &StageScriptable::NormalEnemyGoldStackNum)
        .Field("MiniBossEnemyGoldStackNum", &StageScriptable::MiniBossEnemyGoldStackNum)
        .Field("BossEnemyGoldStackNum", &StageScriptable::BossEnemyGoldStackNum)
        .Field("ResourceModifier", &StageScriptable::ResourceModifier)
        .Field("StageIDToUnlock", &StageScriptable::StageIDToUnlock)
        .Field("DefCar", &StageScriptable::DefCar)
        .Field("DefWpn", &StageScriptable::DefWpn)
        .Field("DefWpnLvl", &StageScriptable::DefWpnLvl)
        .Field("DefArmor", &StageScriptable::DefArmor)
        .Field("DefArmorLvl", &StageScriptable::DefArmorLvl)
        .Field("OverrideEquipment", &StageScriptable::OverrideEquipment)
        .Field("TotalExperience", &StageScriptable::TotalExperience)
        .Field("TotalNumberOfEnemies", &StageScriptable::TotalNumberOfEnemies)
        .Field("TotalDrops", &StageScriptable::TotalDrops)
        .Field("TotalGold", &StageScriptable::TotalGold)
        .Field("TotalHearts", &StageScriptable::TotalHearts)
        .Check(&StageScriptable::Problems);
}
