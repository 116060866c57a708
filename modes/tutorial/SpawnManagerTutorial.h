#pragma once
// The tutorial's spawner: the enemies of the stage's first two waves come at the tutorial's scripted
// points of the map and neither drive nor attack; later waves spawn as in the wave mode.

#include "engine/content/Describe.h"
#include "modes/SpawnManager.h"

class SpawnManagerTutorial : public SpawnManager {
public:
    static void Describe(engine::TypeBuilder<SpawnManagerTutorial>& type);

    BaseEnemyClass* SpawnEnemy(const NormalEnemyScriptable& enemyData, const engine::Vec3& newPosition,
                               const engine::Quat& initRotation, EnemyCategory enemyType) override;
    // Waves 0 and 1 take the point at their cursor and move it on; a cursor past the map's points is
    // logged and the wave mode's choice taken.
    engine::SceneObject* CalculatePosition() override;

private:
    // The stage-wide number of the wave being played; -1 outside the tutorial.
    static int StageWave();
};
