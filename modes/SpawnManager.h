#pragma once
// The match's spawner: it takes enemies from the wave mode's pools and lists them as live cars, in
// spawn order, with their markers beside them in the interface, and answers the enemies' questions
// about the list. Summoning enemies and the boss's death call it directly.

#include "engine/content/Describe.h"
#include "interfaces/modes/ISpawnManager.h"

class SpawnManager : public ISpawnManager {
public:
    static void Describe(engine::TypeBuilder<SpawnManager>& type);

    // The pool of the asset's id grows when none of its enemies is free. Null, logged, when the match
    // has no pool of that id.
    BaseEnemyClass* SpawnEnemy(const NormalEnemyScriptable& enemyData, const engine::Vec3& newPosition,
                               const engine::Quat& initRotation, EnemyCategory enemyType) override;
    void KillAll() override;
    void RemoveFromList(NewCarClass* toRemove) override;
    // Skips the asking car by its object's name, and the dead; of equal distances the first listed wins.
    NewCarClass* GetClosestEnemy(NewCarClass& vehicle) override;
};
