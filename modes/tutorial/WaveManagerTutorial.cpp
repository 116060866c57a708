/*
 * Runs the tutorial's waves and pauses between their steps for tips. StartWave leads to CallWave,
 * directly or by way of an opening animation, and CallWave sets up the wave's tips and switches
 * before spawning. The round end and the boss's introduction are each split in two: the first
 * routine stops at a tip, and CompleteEndRoundFunction or ContinueBossWaveStart starts the second.
 * Where the tip overlay is missing, the first half calls the second itself, so the run does not
 * wait for a tip that cannot close.
 */
#include "modes/tutorial/WaveManagerTutorial.h"

#include <algorithm>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/WidgetTweens.h"
#include "interfaces/hud/ITutorialInterface.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/SpawnManager.h"
#include "modes/tutorial/GameManagerTutorial.h"

namespace {

// Game seconds of the round end and the boss's introduction.
constexpr float kStoreTipWait = 2.0f;
constexpr float kIntroLook = 2.0f;
constexpr float kAfterBossTip = 1.0f;
constexpr float kIntroStrip = 0.5f;
// The special button's fade-in, and the rate its bar is charged at each frame.
constexpr float kSpecialButtonFade = 0.45f;
constexpr float kSpecialChargeRate = 100.0f;

// Cast to the concrete class because the wave 0 handlers hang on its FinishedSpawningEnemies
// event; null when the match's spawner is another kind.
SpawnManager* TutorialSpawner() {
    return dynamic_cast<SpawnManager*>(ISpawnManager::OfMatch());
}

}  // namespace

ITutorialUIManager* WaveManagerTutorial::TutorialInterface() {
    const GameManagerTutorial* match = GameManagerTutorial::Instance();
    return match != nullptr ? match->TutorialInterface() : nullptr;
}

IInGameTutorial* WaveManagerTutorial::Tutorial() {
    const GameManagerTutorial* match = GameManagerTutorial::Instance();
    return match != nullptr ? match->Tutorial() : nullptr;
}

void WaveManagerTutorial::SetPlayerAttack(bool canAttack) {
    if (NewPlayerCar* car = PlayerCar()) {
        car->CanAttack = canAttack;
    }
}

// The two counters differ: currentWaveNumber picks the opening here, while the scripted lessons go
// by actualCurrentWaveNumber. Waves after a round's first are called at once, and a first wave may
// wait for an animation.
void WaveManagerTutorial::StartWave() {
    OnWaveStart.Raise();
    if (PVEGameManager* match = Match()) {
        match->RemovePlayersInvincibility();
    }
    if (currentWaveNumber != 0) {
        CallWave();
        return;
    }
    if (roundNumber != 0) {
        IInGameWaveMenuUIScript* display = WaveDisplay();
        // A true result leaves the call of the wave to the display's animation; a missing display
        // or a false result calls it here.
        if (display == nullptr || !display->ShowFirstWaveAnimation()) {
            CallWave();
        }
        return;
    }
    // The run's opening animation calls the first wave; without it the wave comes at once.
    const ITutorialUIManager* ui = TutorialInterface();
    if (ui == nullptr || !ui->TutorialStageAnimation) {
        CallWave();
        return;
    }
    ui->TutorialStageAnimation->SetActive(true);
}

void WaveManagerTutorial::CallWave() {
    // Waves 0 and 1 leave the input as StartGame paused it; from wave 2 on the player can drive.
    if (actualCurrentWaveNumber >= 2) {
        PauseInput(false);
    }
    // This has to precede the spawn: in wave 0 it adds the handlers that wait for spawning to
    // finish, and added later they could miss that event.
    CheckTutorialWaves();
    SpawnCurrentWave(EnemyCategory::Normal);
}

void WaveManagerTutorial::CallMiniBossWave() {
    OnWaveStart.Raise();
    if (PVEGameManager* match = Match()) {
        match->RemovePlayersInvincibility();
    }
    // Unlike CallWave, this frees the input whatever the wave number.
    PauseInput(false);
    CheckTutorialWaves();
    SpawnCurrentWave(EnemyCategory::MiniBoss);
}

void WaveManagerTutorial::CheckTutorialWaves() {
    IInGameTutorial* tutorial = Tutorial();
    switch (actualCurrentWaveNumber) {
        case 0: {
            if (SpawnManager* spawner = TutorialSpawner()) {
                if (ITutorialUIManager* ui = TutorialInterface()) {
                    spawner->FinishedSpawningEnemies.Add(
                        ui, &ITutorialUIManager::ShowSpecialAttackTutorialNoPause);
                }
                // The handler takes itself off when it first runs, so only the end of wave 0's
                // spawning charges the special.
                spawner->FinishedSpawningEnemies.Add(this, &WaveManagerTutorial::ChargeSpecialAttack);
            }
            SetPlayerAttack(false);
            const ITutorialUIManager* ui = TutorialInterface();
            IPowerupChoiceScreen* choice = ui != nullptr ? ui->PowerupChoice() : nullptr;
            if (choice != nullptr && tutorial != nullptr) {
                // The tip is only tied to the choice screen here; it shows once that screen has
                // filled in its powerups.
                choice->OnFinishedPopulatingPowerups.Add(tutorial, &IInGameTutorial::PowerupTutorialNoPause);
            }
            break;
        }
        case 1:
            SetPlayerAttack(false);
            if (tutorial != nullptr) {
                tutorial->AutomaticShootingTutorial();
            }
            break;
        case 2:
            // Waves 0 and 1 switched the car's attack off, and this is the one place that switches
            // it back on; later waves leave it as it is.
            SetPlayerAttack(true);
            if (tutorial != nullptr) {
                tutorial->DrivingTutorial();
            }
            break;
        default:
            break;
    }
}

void WaveManagerTutorial::ChargeSpecialAttack() {
    if (SpawnManager* spawner = TutorialSpawner()) {
        // Removed before anything else, so that later waves' spawning does not start another
        // charge.
        spawner->FinishedSpawningEnemies.Remove(this, &WaveManagerTutorial::ChargeSpecialAttack);
    }
    // Shared by both paths below, so the button becomes interactable and the charge begins only
    // after the fade, or at once when there is no button group to fade.
    const auto charge = [this] {
        if (ITutorialUIManager* ui = TutorialInterface()) {
            ui->MakeSpecialAttackButtonInteractable();
        }
        StartSequence(ChargeSpecialAttackRoutine());
    };
    const ITutorialUIManager* ui = TutorialInterface();
    if (ui == nullptr || !ui->SpecialAttackButtonCanvasGroup) {
        charge();
        return;
    }
    engine::WidgetTweens::Fade(*ui->SpecialAttackButtonCanvasGroup, 1.0f, kSpecialButtonFade)
        .OnComplete(charge);
}

engine::Sequence WaveManagerTutorial::ChargeSpecialAttackRoutine() {
    // The condition does the work: each check adds charge, then compares the value with the
    // equipped car's full bar. The car is looked up anew each time, and a missing car or missing
    // equipment ends the wait instead of holding it forever.
    co_await engine::WaitUntil([] {
        NewPlayerCar* car = PlayerCar();
        if (car == nullptr || !car->EquippedCar) {
            return true;
        }
        car->SpecialAttackCharge(kSpecialChargeRate);
        return car->playerStats.currentSpecialAttackValue >= car->EquippedCar->baseSpecialAttackBarValue;
    });
}

engine::Sequence WaveManagerTutorial::EndRoundRoutine() {
    // A refusal ends the routine with neither tip nor store.
    if (!BeginRoundEnd()) {
        co_return;
    }
    co_await engine::WaitSeconds(kStoreTipWait);
    if (IInGameTutorial* tutorial = Tutorial()) {
        tutorial->GarageStoreTutorial();
    } else {
        CompleteEndRoundFunction();
    }
}

void WaveManagerTutorial::CompleteEndRoundFunction() {
    // Kept in endRoundRoutine, so the second half of the round end is held under that handle while
    // it runs.
    endRoundRoutine = StartSequence(CompleteEndRoundRoutine());
}

engine::Sequence WaveManagerTutorial::CompleteEndRoundRoutine() {
    // The next round starts only after this has finished, so it begins on the new map.
    co_await OpenStoreAndNextMap();
    StartRound();
}

engine::Sequence WaveManagerTutorial::FinalWaveRoutine() {
    co_await AnnounceBoss();
    // A missing boss does not stop the routine; the tip still comes, and FinishFinalWaveRoutine
    // logs the lack.
    if (NewCarClass* boss = FirstEnemy()) {
        PresentBoss(*boss);
    }
    co_await engine::WaitSeconds(kIntroLook);
    if (IInGameTutorial* tutorial = Tutorial()) {
        tutorial->BossTutorialNoPause();
    } else {
        ContinueBossWaveStart();
    }
}

void WaveManagerTutorial::ContinueBossWaveStart() {
    finalWaveRoutine = StartSequence(FinishFinalWaveRoutine());
}

// With a boss the warning strip goes after 1 second and the boss camera is released 0.5 seconds
// later, so the return begins 1.5 seconds after the tip. Without one the waits are skipped, but
// ReturnFromBoss still runs, with an empty reference.
engine::Sequence WaveManagerTutorial::FinishFinalWaveRoutine() {
    engine::Ref<NewCarClass> boss = FirstEnemy();
    if (boss) {
        co_await engine::WaitSeconds(kAfterBossTip);
        EndWarningStrip();
        co_await engine::WaitSeconds(kIntroStrip);
        ShowBossCamera(nullptr);
    } else {
        engine::Log::Error(
            "[WaveManagerTutorial]::FinishFinalWaveRoutine : the boss wave brought no boss; the finale "
            "finishes at once",
            this);
    }
    co_await ReturnFromBoss(boss);
}

void WaveManagerTutorial::CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* /*hitterScript*/) {
    // Input stops before the outcome is chosen, so it is paused for the extra life, the revive
    // screen and the death alike.
    PauseInput(true);
    if (dyingPlayer.playerStats.HasExtraLife) {
        UseExtraLife(dyingPlayer);
        return;
    }
    IUIManager* ui = Interface();
    if (IInGameReviveMenuUIScript* revive = ui != nullptr ? ui->ReviveMenu() : nullptr) {
        revive->ShowReviveMenu();
        return;
    }
    engine::Log::Error("[WaveManagerTutorial]::CheckDeath : the interface has no revive screen; the car dies",
                       this);
    dyingPlayer.Die();
    dyingPlayer.CheckingDeath = false;
}

engine::Sequence WaveManagerTutorial::GameOver(float delay, bool winOrLose) {
    // Set before the wait, so the game already counts as over during the delay.
    isGameOver = true;
    // Real seconds, so the delay passes even if game time is stopped.
    co_await engine::WaitRealSeconds(delay);
    IUIManager* ui = Interface();
    if (ui != nullptr && ui->HasGameOverCanvas()) {
        const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr;
        ui->ShowWaveGameOver(winOrLose, stage != nullptr ? stage->StageGameOverSprite : std::string(),
                             ClearedWaveNumber(), false);
    }
}

void WaveManagerTutorial::Describe(engine::TypeBuilder<WaveManagerTutorial>& type) {
    // Both cursors are described fields, so their starting points can come from data; neither is
    // required.
    type.Base<WaveManager>()
        .Field("SecondWaveSpawnIndex", &WaveManagerTutorial::SecondWaveSpawnIndex)
        .Field("FirstWaveSpawnIndex", &WaveManagerTutorial::FirstWaveSpawnIndex);
}
