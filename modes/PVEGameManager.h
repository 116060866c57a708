#pragma once
// The wave mode's match manager: a match manager that also holds the stage of the run, from which the
// wave mode's pooling manager learns the enemy kinds to pool, the scene's enemy catalogue, in which
// the enemy pools find their assets, and the stage's drop manager.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/GameManager.h"

class PVEGameManager : public GameManager {
public:
    static void Describe(engine::TypeBuilder<PVEGameManager>& type);

    engine::AssetRef<StageScriptable> currentStageData;  // the stage of the run, chosen at its start
    engine::AssetRef<EnemyDataScriptable> enemyData;     // the scene's enemy catalogue
    engine::Ref<IDropStats> DropsManager;                // the stage's drops

    // The running wave-mode match manager; null outside wave-mode matches.
    static PVEGameManager* Instance();

    // Also makes the match a wave-mode one.
    void SetInstance() override;
    // Binds the stage's drops to the drop requests before the match is built.
    void StartGame() override;
    const StageScriptable* CurrentStage() const override { return currentStageData.Get(); }
    const EnemyDataScriptable* EnemyCatalogue() const override { return enemyData.Get(); }
    IDropStats* StageDrops() const override { return DropsManager.Get(); }

    // The next round's map: the current one switched off, the next one on, and the user's car moved to
    // its start.
    virtual void IncrementMaps();
};
