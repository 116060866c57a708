#include "interfaces/modes/StageScriptable.h"

#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"

std::vector<std::string> EnemyFormations::CountsMatchKinds() const {
    // Whatever reads a formation walks both lists by the same index.
    if (enemyNumbers.size() != enemyScriptables.size()) {
        return {"enemyNumbers holds " + std::to_string(enemyNumbers.size()) + " counts for " +
                std::to_string(enemyScriptables.size()) + " kinds in enemyScriptables"};
    }
    return {};
}

void EnemyFormations::Describe(engine::TypeBuilder<EnemyFormations>& type) {
    type.Field("enemyScriptables", &EnemyFormations::enemyScriptables)
        .Field("enemyNumbers", &EnemyFormations::enemyNumbers)
        .Field("givesLevel", &EnemyFormations::givesLevel)
        .Field("numOfHearts", &EnemyFormations::numOfHearts)
        .Field("numOfDrops", &EnemyFormations::numOfDrops)
        .Check(&EnemyFormations::CountsMatchKinds);
}

void RoundFormations::Describe(engine::TypeBuilder<RoundFormations>& type) {
    type.Field("waves", &RoundFormations::waves);
}

void StageScriptable::Describe(engine::TypeBuilder<StageScriptable>& type) {
    type.Field("StageRounds", &StageScriptable::StageRounds)
        .Field("BossEnemyGoldStackNum", &StageScriptable::BossEnemyGoldStackNum);
}
