#pragma once
// The match's spawner: it brings a wave's enemies in one by one from the wave mode's pools, at spawn
// points of the current map that the camera does not see, lists them as live cars in spawn order,
// with their markers beside them in the interface, and answers the enemies' questions about the list.
// Summoning enemies and the boss's death call it directly.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/ISpawnManager.h"

class SpawnManager : public ISpawnManager {
public:
    static void Describe(engine::TypeBuilder<SpawnManager>& type);

    // Game seconds from a wave's request to its first enemy, and between two enemies.
    static constexpr float kFirstSpawnDelay = 0.25f;
    static constexpr float kSpawnInterval = 0.1f;

    engine::SequenceHandle spawnRoutine;
    engine::Event<> CallBeforeSpawn;          // a wave's spawning begins; cleared when the spawner goes
    engine::Event<> FinishedSpawningEnemies;  // a wave's last enemy is out
    engine::Vec3 screenPoint{0.0f};           // the viewport position of the last spawn point tested
    engine::Ref<engine::SceneObject> chosenPoint;
    std::vector<engine::Ref<engine::SceneObject>> acceptedSpots;  // one choice's unseen points

    // The slots, in order; the tutorial's spawner replaces SpawnEnemy and CalculatePosition.
    void CallSpawnRoutine(const EnemyFormations& requestedEnemies, EnemyCategory enemyType) override;
    virtual engine::Sequence SpawnRoutine(const EnemyFormations& requestedEnemies, EnemyCategory enemyType);
    // The pool of the asset's id grows when none of its enemies is free. Null, logged, when the match
    // has no pool of that id.
    BaseEnemyClass* SpawnEnemy(const NormalEnemyScriptable& enemyData, const engine::Vec3& newPosition,
                               const engine::Quat& initRotation, EnemyCategory enemyType) override;
    // A spawn point of the current map that the match's camera does not see, picked at random; a
    // point on the screen's border counts as unseen. Null when there is none.
    virtual engine::SceneObject* CalculatePosition();

    void KillAll() override;
    // For the revive offer: the enemies hold still in harm's way of nothing for a while.
    void ProtectAllEnemies() override;
    void RemoveProtectionFromEnemies() override;
    void RemoveFromList(NewCarClass* toRemove) override;
    // Never the asking car itself, nor a dead one; of equal distances the first listed wins.
    NewCarClass* GetClosestEnemy(NewCarClass& vehicle) override;

    void DestroyStep() override;
};
