#include "interfaces/modes/StageScriptable.h"

#include "engine/content/TypeRegistry.h"

void EnemyFormations::Describe(engine::TypeBuilder<EnemyFormations>& type) {
    type.Field("enemyScriptables", &EnemyFormations::enemyScriptables)
        .Field("enemyNumbers", &EnemyFormations::enemyNumbers)
        .Field("givesLevel", &EnemyFormations::givesLevel)
        .Field("numOfHearts", &EnemyFormations::numOfHearts)
        .Field("numOfDrops", &EnemyFormations::numOfDrops);
}

void RoundFormations::Describe(engine::TypeBuilder<RoundFormations>& type) {
    type.Field("waves", &RoundFormations::waves);
}

void StageScriptable::Describe(engine::TypeBuilder<StageScriptable>& type) {
    type.Field("StageRounds", &StageScriptable::StageRounds)
        .Field("BossEnemyGoldStackNum", &StageScriptable::BossEnemyGoldStackNum);
}
