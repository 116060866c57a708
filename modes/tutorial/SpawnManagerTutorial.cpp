/*
 * Scripts where and how the enemies of the stage's waves 0 and 1 appear. The wave number and the
 * two spawn cursors live in WaveManagerTutorial, reached through the running match; this class
 * reads the number and moves the cursors. Outside those waves, or without the tutorial's match or
 * rules, both overrides leave the base's result as it is.
 */
#include "modes/tutorial/SpawnManagerTutorial.h"

#include <string>

#include "enemies/ai/BaseEnemyAI.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "modes/tutorial/GameManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"

namespace {

// Wave 0's cursor skips a point per spawn, wave 1's takes every point.
constexpr int kFirstWaveStep = 2;
constexpr int kSecondWaveStep = 1;

}  // namespace

int SpawnManagerTutorial::StageWave() {
    const GameManagerTutorial* match = GameManagerTutorial::Instance();
    const WaveManagerTutorial* rules = match != nullptr ? match->TutorialRules.Get() : nullptr;
    return rules != nullptr ? rules->actualCurrentWaveNumber : -1;
}

// The base spawns the enemy first, since the switches are set on the finished object. A wave of -1
// or 2 leaves the enemy untouched.
BaseEnemyClass* SpawnManagerTutorial::SpawnEnemy(const NormalEnemyScriptable& enemyData,
                                                 const engine::Vec3& newPosition,
                                                 const engine::Quat& initRotation, EnemyCategory enemyType) {
    BaseEnemyClass* enemy = SpawnManager::SpawnEnemy(enemyData, newPosition, initRotation, enemyType);
    const int wave = StageWave();
    if (enemy != nullptr && wave >= 0 && wave <= 1) {
        if (enemy->AIBehaviour) {
            enemy->AIBehaviour->AIIsEnabled = false;
        }
        enemy->CanAttack = false;
    }
    return enemy;
}

engine::SceneObject* SpawnManagerTutorial::CalculatePosition() {
    const GameManagerTutorial* match = GameManagerTutorial::Instance();
    WaveManagerTutorial* rules = match != nullptr ? match->TutorialRules.Get() : nullptr;
    const int wave = rules != nullptr ? rules->actualCurrentWaveNumber : -1;
    // Past this test both match and rules are non-null, because a missing one leaves wave at -1.
    if (wave != 0 && wave != 1) {
        return SpawnManager::CalculatePosition();
    }
    // A reference, so the step below is stored in the rules and the next spawn goes on from there.
    int& cursor = wave == 0 ? rules->FirstWaveSpawnIndex : rules->SecondWaveSpawnIndex;
    const IMapScript* map = match->CurrentMap();
    const int points = map != nullptr ? static_cast<int>(map->spawnPoints.size()) : 0;
    // With five points wave 0 takes 0, 2 and 4; its cursor is then 6 and the fourth spawn falls
    // back to the base. The fallback does not move the cursor, so later spawns of that wave fall
    // back too. A missing map counts as zero points.
    if (cursor < 0 || cursor >= points) {
        engine::Log::Error("[SpawnManagerTutorial]::CalculatePosition : wave " + std::to_string(wave) +
                               "'s spawn cursor " + std::to_string(cursor) + " is past the map's " +
                               std::to_string(points) + " spawn points; a point is chosen as in any wave",
                           this);
        return SpawnManager::CalculatePosition();
    }
    engine::SceneObject* point = map->spawnPoints[static_cast<std::size_t>(cursor)].Get();
    cursor += wave == 0 ? kFirstWaveStep : kSecondWaveStep;
    return point;
}

void SpawnManagerTutorial::Describe(engine::TypeBuilder<SpawnManagerTutorial>& type) {
    type.Base<SpawnManager>();
}
