#pragma once
// An add-on that lets any enemy release others on a timer of its own: downTime after its first frame
// and after each burst it releases its formation from its one point, one release every
// spawnFrequency, skipping at once the releases that would pass SpawnLimit live enemies. It waits
// while its enemy attacks (or another add-on of it releases), and holds its enemy's attacking set
// while it releases.

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/StageScriptable.h"

class BaseEnemyClass;
class NewCarClass;

class ExtraSpawningComponent : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ExtraSpawningComponent>& type);

    engine::AssetRef<EnemyFormations> spawnFormation;  // what it releases
    engine::Ref<engine::SceneObject> spawnPoint;       // where
    float downTime = 0.0f;                             // seconds before the first burst and after each
    float spawnFrequency = 0.0f;                       // seconds between two releases
    engine::SequenceHandle spawnRoutine;
    float spawnTimer = 0.0f;  // game time after which the next burst may begin
    engine::Ref<BaseEnemyClass> ownerScript;
    std::vector<engine::Ref<NewCarClass>> SpawnedEnemies;  // what it released that lives
    int SpawnLimit = 0;                                    // the most of them alive at once

    void StartStep() override;
    void FrameStep() override;

    virtual void AddToList(NewCarClass* enemy);
    virtual void RemoveFromList(NewCarClass* enemy);

private:
    engine::Sequence SpawnRoutine(const EnemyFormations& requestedEnemies);
    // A burst cut short by its enemy's death would hold the enemy's attacking for ever: the new life
    // starts with neither the burst nor the attack.
    void ForgetCutBurst();
};
