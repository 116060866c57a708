#pragma once
// The wave mode's rules: the selected stage played round by round and wave by wave. Each round shows
// its bar, each wave is spawned by the spawner and ends once its last enemy is gone, the spawner is
// idle and no level-up pick is pending; a wave may grant a level-up with a power-up pick and a heal;
// a round ends with the store, the next map and an extra-life offer; the last wave of the last round
// is the boss finale. A death may spend an extra life or bring the revive offer, and the game over
// records the run in the profile before the game-over screen tallies it.
//
// The first wave of each round starts when the wave display's count-down calls CallWave, and the
// boss's introduction when its fade calls CallFinalWaveRoutine; a display that cannot play them lets
// the rules go on at once. Every operation sits in its own slot, so that the tutorial's rules, which
// derive from these, replace what they need.

#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/IWaveManager.h"
#include "modes/GameModeManager.h"

class NewPlayerCar;
class NewCarClass;
class PVEGameManager;
class ISpawnManager;
class IUIManager;
class IInGameWaveMenuUIScript;

class WaveManager : public GameModeRules<IWaveManager> {
public:
    static void Describe(engine::TypeBuilder<WaveManager>& type);

    // The player car is healed by this share of its maximum health once a level-up's pick is made.
    static constexpr float kLevelUpHeal = 0.15f;

    bool roundActive = false;  // from a round's start until its end sequence begins
    engine::SequenceHandle endWaveUIRoutine;
    engine::SequenceHandle finalWaveRoutine;
    engine::SequenceHandle endRoundRoutine;
    engine::SequenceHandle IncreaseLevelCoroutine;

    void GameModeUpdate() override;
    void FixedGameModeUpdate() override;
    // Also starts the stage's drops on each wave, the last-enemy ragdoll and the wave display.
    void Initialize() override;
    // Starts the first round; a stage without rounds never starts.
    void StartGame() override;
    // The win: the win animation, whose events end in the game over.
    void EndGame() override;
    // An extra life, else perhaps the revive offer, else the car's death.
    void CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) override;
    // Records the run in the profile and shows the game-over screen.
    engine::Sequence GameOver(float delay, bool winOrLose) override;

    // The wave rules' own slots, in order.
    void DestroyStep() override;
    virtual engine::Sequence EndWaveUIRoutine();
    virtual void StartRound();
    virtual void EndRound();
    virtual engine::Sequence EndRoundRoutine();
    virtual void StartWave();
    virtual void EndWave();
    virtual int TotalWaveCount();
    virtual void CalculateWaveNumber();
    void CallWave() override;
    virtual void CallMiniBossWave();
    virtual void CallBossWave();
    virtual void FinalWave();
    void CallFinalWaveRoutine() override;
    virtual engine::Sequence FinalWaveRoutine();
    virtual int DecideReviveMenuChance();
    virtual void UseExtraLife(NewPlayerCar& player);

    // A level-up: the effect, then the power-up pick, which clears leveling.
    void IncreaseLevel();
    engine::Sequence IncreaseLevelEffects();
    // The spawner's removal: the last enemy of a wave leaves a ragdoll.
    void ThrowRagdoll(NewCarClass* vehicle, int remainingEnemyCount);
    // Rewards follow from the stage and the category alone, and the kill is recorded with both, so
    // that the run's gold and experience can be recomputed from its record.
    void DropItem(BaseEnemyClass& vehicle, EnemyCategory category) override;
    void CallExtraLifeScreen();

protected:
    // The match's interface root and its wave display; null where there is none.
    static IUIManager* Interface();
    static IInGameWaveMenuUIScript* WaveDisplay();
    static PVEGameManager* Match();
    static ISpawnManager* Spawner();
    static NewPlayerCar* PlayerCar();
    // Pauses or unpauses the user's input.
    static void PauseInput(bool paused);
    // The spawner's wave request for the current wave, as `category`.
    void SpawnCurrentWave(EnemyCategory category);
    // The in-run interface fades away and the controls go.
    void HideInRunInterface();
    // The round's end up to the transition: false when it was the last round, which wins the game.
    bool BeginRoundEnd();
    // The store, and once it has opened the next round's map; ends when the store is left.
    engine::Sequence OpenStoreAndNextMap();
    // The boss's announcement up to the boss wave's spawn.
    engine::Sequence AnnounceBoss();
    // The first live enemy, which in the final wave is the boss; null when there is none.
    static NewCarClass* FirstEnemy();
    // The boss held still, its bar on the wave HUD, turned toward the player's side and shown by the
    // boss camera.
    void PresentBoss(NewCarClass& boss);
    // The boss camera on `boss`, or back to the player's camera with none.
    static void ShowBossCamera(NewCarClass* boss);
    // The warning strip plays out.
    static void EndWarningStrip();
    // The controls back, then (after a pause when there is a boss) the player and the boss let go.
    engine::Sequence ReturnFromBoss(engine::Ref<NewCarClass> boss);
    // The stage's number of rounds, and of waves in round `round`.
    int RoundCount() const;
    int WavesIn(int round) const;
    int ClearedWaveNumber() const;
    std::string StageID() const;
    // The kill's drops and gold at random points around the enemy.
    engine::Vec3 DropPoint(const engine::Vec3& around, float radius) const;
};
