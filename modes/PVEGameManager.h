#pragma once
// The wave mode's match manager: it plays the stage the player selected. It picks the stage, opens
// the run's record, counts the attempt, builds one map per round, spawns the user's car with the
// stage's own equipment where the stage imposes it, records the first entry into a run, and gives
// the wave rules and the interface typed access to the wave mode's managers: the wave mode's pooling
// manager learns the enemy kinds to pool from the stage, the enemy pools find their assets in the
// scene's enemy catalogue.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/GameManager.h"

class PVEPoolingManager;
class WaveManager;

class PVEGameManager : public GameManager {
public:
    static void Describe(engine::TypeBuilder<PVEGameManager>& type);

    // The layer of the user's car, which the scenery and the enemies tell it by.
    static constexpr int kPlayerLayer = 12;

    engine::AssetRef<StageScriptable> currentStageData;  // the stage of the run, chosen at its start
    int currentStageIndex = -1;  // its index in the game statics' stage list; -1 until chosen
    engine::AssetRef<EnemyDataScriptable> enemyData;      // the scene's enemy catalogue
    engine::Ref<engine::SceneObject> DropsManagerObject;  // carries the stage's drops
    engine::Ref<IDropStats> DropsManager;                 // found on it
    // The base's managers as the wave mode's own; null where the scene has another kind.
    engine::Ref<::WaveManager> WaveRules;
    engine::Ref<PVEPoolingManager> WavePools;

    // The running wave-mode match manager; null outside wave-mode matches.
    static PVEGameManager* Instance();

    // Also records the profile's first entry into a run.
    void WakeStep() override;
    // Also makes the match a wave-mode one.
    void SetInstance() override;
    void GetManagerScripts() override;
    // The stage is chosen, its run's record opened and the attempt counted before the base's start.
    void StartStep() override;
    void StartGame() override;
    void SpawnPlayer() override;
    // Also while a wave is being played.
    bool PlayerCheck() const override;
    // One map per round of the stage, only the first active.
    void InitializeMap() override;
    const StageScriptable* CurrentStage() const override { return currentStageData.Get(); }
    const EnemyDataScriptable* EnemyCatalogue() const override { return enemyData.Get(); }
    IDropStats* StageDrops() const override { return DropsManager.Get(); }

    // The next round's map: the current one switched off, the next one on, and the user's car moved to
    // its start.
    virtual void IncrementMaps();

    // For whoever tests a build by hand; nothing in the game calls them.
    void IncreaseLevel();
    void CallGarage();
    void CallReviveMenu();
    void CallExtraLifeMenu();

private:
    void ChooseStage();
};
