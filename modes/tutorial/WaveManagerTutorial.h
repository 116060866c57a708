#pragma once
// The tutorial's rounds and waves: the wave mode's, with the first three waves of the stage scripted
// to teach. In wave 0 the enemies stand still at scripted points and only the special attack, charged
// and shown to the player, clears them; in wave 1 they stand still again while the player learns that
// the car shoots by itself; wave 2 teaches driving. Between rounds the store tip comes before the
// store and no extra life is offered; the boss's introduction halts for the boss tip; every death
// without an extra life brings the free revive, so the run never ends in a loss.

#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"
#include "interfaces/hud/ITutorialInterface.h"
#include "modes/WaveManager.h"

class WaveManagerTutorial : public WaveManager, public ITutorialRules {
public:
    static void Describe(engine::TypeBuilder<WaveManagerTutorial>& type);

    // Points of the current map that waves 0 and 1 spawn at, in turn: wave 0 every other point from
    // its start, wave 1 every point. Never reset during a run.
    int SecondWaveSpawnIndex = 0;
    int FirstWaveSpawnIndex = 0;

    void CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) override;
    // Shows the game-over screen with the stage's picture and the wave reached; records nothing.
    engine::Sequence GameOver(float delay, bool winOrLose) override;
    engine::Sequence EndRoundRoutine() override;
    void StartWave() override;
    void CallWave() override;
    void CallMiniBossWave() override;
    engine::Sequence FinalWaveRoutine() override;

    // The store tip's end: the store, the next map, and the next round once the store is left.
    void CompleteEndRoundFunction() override;
    engine::Sequence CompleteEndRoundRoutine();
    // The tips and switches of the stage's scripted waves, before the wave spawns.
    void CheckTutorialWaves();
    engine::Sequence FinishFinalWaveRoutine();
    // Once wave 0 is out: the special button fades in and the special is charged to full.
    void ChargeSpecialAttack();
    engine::Sequence ChargeSpecialAttackRoutine();
    // The boss tip's end: the boss's introduction finishes.
    void ContinueBossWaveStart() override;

private:
    static ITutorialUIManager* TutorialInterface();
    static IInGameTutorial* Tutorial();
    static void SetPlayerAttack(bool canAttack);
};
