#pragma once
// A wave-mode stage as far as combat reads it: its rounds of waves, whose enemy kinds the wave mode's
// pooling manager pools before the match. The game modes build the rest of the stage on these.

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

// One wave, or the formation of the extra enemies that some enemies spawn.
class EnemyFormations : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<EnemyFormations>& type);

    std::vector<engine::AssetRef<NormalEnemyScriptable>> enemyScriptables;  // the kinds, in spawn order
    std::vector<int> enemyNumbers;                                          // how many of each kind
    bool givesLevel = false;                                                // clearing it grants a level-up
    int numOfHearts = 0;                                                    // heart drops available during it
    int numOfDrops = 0;  // item drops its mini-boss or boss death forces

private:
    std::vector<std::string> CountsMatchKinds() const;
};

// One round: its waves in the order they are played.
struct RoundFormations {
    static void Describe(engine::TypeBuilder<RoundFormations>& type);

    std::vector<engine::AssetRef<EnemyFormations>> waves;
};

class StageScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<StageScriptable>& type);

    std::vector<RoundFormations> StageRounds;  // played in list order
    int BossEnemyGoldStackNum = 6;             // gold stacks the boss's own death drops
};
