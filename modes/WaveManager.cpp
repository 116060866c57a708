/*
 * Runs a stage as a loop of polling and timed sequences. StartGame fixes the wave total and opens
 * the first round. GameModeUpdate then watches the spawner until the wave is gone and starts
 * EndWaveUIRoutine, which advances the counters and picks the next step: a wave, a mini-boss wave,
 * the boss finale or the round's end, whose sequence either wins the game or returns to
 * StartRound. The zero-based currentWaveNumber and roundNumber carry the position, while
 * waveActive, leveling and the spawner's state hold the polling back. Deaths and enemy drops enter
 * from outside that loop, through CheckDeath and DropItem.
 */
#include "modes/WaveManager.h"

#include <algorithm>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/effects/RagDollPooler.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/PVEGameManager.h"

namespace {

// Game seconds of the sequences' waits.
constexpr float kTransitionWait = 1.0f;
constexpr float kRoundEndWait = 1.0f;
constexpr float kStoreTransitionWait = 1.5f;
constexpr float kStoreOpenWait = 1.0f;
constexpr float kHealAfterPick = 0.25f;
constexpr float kInterfaceFade = 0.5f;
// The boss's introduction.
constexpr float kIntroStart = 1.0f;
constexpr float kIntroAnnounce = 1.5f;
constexpr float kIntroBar = 2.0f;
constexpr float kIntroLook = 3.5f;
constexpr float kIntroStrip = 0.5f;
constexpr float kIntroReturn = 3.5f;
constexpr float kBossTurn = 130.0f;  // degrees from world forward, toward the player's side
// Real seconds of the level-up's interlude.
constexpr float kLevelUpEffectDelay = 0.5f;
// Counted after kLevelUpEffectDelay, so the pick is asked for 0.5 + 1.75 = 2.25 real seconds into
// the level-up.
constexpr float kLevelUpScreenDelay = 1.75f;
// Revive chances, in percent: past the stage's best wave, and otherwise.
constexpr int kReviveChancePastBest = 70;
constexpr int kReviveChance = 35;
constexpr int kMaxExtraLives = 999;
// Drop scatter radii.
constexpr float kNormalScatter = 2.0f;
constexpr float kMiniBossScatter = 5.0f;

IUIManager* Interface() {
    return IUIManager::OfMatch();
}

IInGameWaveMenuUIScript* WaveDisplay() {
    IUIManager* ui = Interface();
    return ui != nullptr ? ui->WaveMenu() : nullptr;
}

void ShowObject(const engine::Ref<engine::SceneObject>& object, bool show) {
    if (object) {
        object->SetActive(show);
    }
}

// A category other than MiniBoss and Boss is rewarded as a normal kill, so a new category falls
// under Normal until it gets its own case.
WaveKind KindOf(EnemyCategory category) {
    switch (category) {
        case EnemyCategory::MiniBoss:
            return WaveKind::MiniBoss;
        case EnemyCategory::Boss:
            return WaveKind::Boss;
        default:
            return WaveKind::Normal;
    }
}

}  // namespace

PVEGameManager* WaveManager::Match() {
    return PVEGameManager::Instance();
}

ISpawnManager* WaveManager::Spawner() {
    return ISpawnManager::OfMatch();
}

NewPlayerCar* WaveManager::PlayerCar() {
    const PVEGameManager* match = Match();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

void WaveManager::PauseInput(bool paused) {
    const PVEGameManager* match = Match();
    if (IAVCNewInput* input = match != nullptr ? match->PlayerInput.Get() : nullptr) {
        input->paused = paused;
    }
}

int WaveManager::RoundCount() const {
    const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr;
    return stage != nullptr ? static_cast<int>(stage->StageRounds.size()) : 0;
}

// A missing stage or a round out of range counts as zero waves, so callers can compare and sum
// without checking the index first.
int WaveManager::WavesIn(int round) const {
    const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr;
    if (stage == nullptr || round < 0 || round >= RoundCount()) {
        return 0;
    }
    return static_cast<int>(stage->StageRounds[static_cast<std::size_t>(round)].waves.size());
}

// Turns the zero-based stage position into a number to show. With 9 waves in the stage, position 4
// gives 5; after the last wave the position is 9, and the clamp keeps the result at 9 instead of
// 10.
int WaveManager::ClearedWaveNumber() const {
    return std::clamp(actualCurrentWaveNumber + 1, 0, totalWaveCount);
}

std::string WaveManager::StageID() const {
    const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr;
    return stage != nullptr ? stage->ID : std::string();
}

void WaveManager::Initialize() {
    GameModeRules::Initialize();
    // Subscribed before StartGame raises the first OnWaveStart, so the first wave resets the drop
    // values as well.
    if (IDropStats* drops = Match() != nullptr ? Match()->StageDrops() : nullptr) {
        OnWaveStart.Add(drops, &IDropStats::ResetWaveValues);
    }
    if (ISpawnManager* spawner = Spawner()) {
        spawner->CallOnRemove.Add(this, &WaveManager::ThrowRagdoll);
    }
    if (IInGameWaveMenuUIScript* display = WaveDisplay()) {
        display->InitializeWaveUI();
    }
}

// The total must be set before CalculateWaveNumber, which clamps against it. Without rounds
// gameStarted is not set here, and both update methods return early while it is false.
void WaveManager::StartGame() {
    totalWaveCount = TotalWaveCount();
    if (RoundCount() == 0) {
        return;
    }
    gameStarted = true;
    CalculateWaveNumber();
    StartRound();
}

int WaveManager::TotalWaveCount() {
    int total = 0;
    for (int round = 0; round < RoundCount(); ++round) {
        total += WavesIn(round);
    }
    return total;
}

// Adds the waves of the finished rounds to the wave within the current one. With rounds of 5 and 4
// waves, round 1 and wave 2 give 2 + 5 = 7. The member is clamped to the stage's total, while the
// records receive the plain sum.
void WaveManager::CalculateWaveNumber() {
    int wave = currentWaveNumber;
    for (int round = 0; round < roundNumber; ++round) {
        wave += WavesIn(round);
    }
    actualCurrentWaveNumber = std::clamp(wave, 0, totalWaveCount);
    if (IStageRecords* records = IStageRecords::Instance()) {
        records->StageSetWave(wave);
    }
}

void WaveManager::StartRound() {
    if (IUIManager* ui = Interface()) {
        // A canvas that is already active is only reported; the round starts either way.
        if (ui->GameCanvasActive()) {
            engine::Log::Error("Game canvas is already active", this);
        } else {
            ui->ControlGameCanvas(true);
        }
    }
    if (IInGameWaveMenuUIScript* display = WaveDisplay()) {
        display->ShowRoundBar(roundNumber);
    }
    roundActive = true;
    StartWave();
}

// Raises OnWaveStart and lifts the invincibility that GameModeUpdate gave at the end of the
// previous wave. Mini-boss and boss waves bypass this method, so CallMiniBossWave and the finale
// do both themselves.
void WaveManager::StartWave() {
    OnWaveStart.Raise();
    if (PVEGameManager* match = Match()) {
        match->RemovePlayersInvincibility();
    }
    // Only a round's opening wave has the count-down. Where the display reports that it plays,
    // CallWave is left to the display; calling it here too would request the wave twice.
    if (currentWaveNumber != 0) {
        CallWave();
        return;
    }
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display == nullptr || !display->ShowFirstWaveAnimation()) {
        CallWave();
    }
}

void WaveManager::SpawnCurrentWave(EnemyCategory category) {
    ISpawnManager* spawner = Spawner();
    const EnemyFormations* wave = CurrentWave();
    // A request is dropped while the spawner is still busy with an earlier one. waveActive is set
    // in either case, and the polling waits for the spawner to go idle before it looks at the
    // result.
    if (spawner != nullptr && wave != nullptr && !spawner->spawning) {
        spawner->CallSpawnRoutine(*wave, category);
    }
    waveActive = true;
}

void WaveManager::CallWave() {
    // Input may still be paused from a level-up or from the previous round's end, so the wave
    // gives it back before its enemies are requested.
    PauseInput(false);
    SpawnCurrentWave(EnemyCategory::Normal);
}

void WaveManager::CallMiniBossWave() {
    OnWaveStart.Raise();
    if (PVEGameManager* match = Match()) {
        match->RemovePlayersInvincibility();
    }
    PauseInput(false);
    SpawnCurrentWave(EnemyCategory::MiniBoss);
}

// Leaves input and invincibility alone, unlike the other two wave calls: FinalWaveRoutine keeps
// the player held until the introduction is over and releases both at its end.
void WaveManager::CallBossWave() {
    SpawnCurrentWave(EnemyCategory::Boss);
}

// The wave is over once the enemy list is empty and the spawner is idle. Both are needed, as the
// list may also be empty while enemies are still to come. EndWave clears waveActive, so one wave
// ends once, however many frames pass before the next.
void WaveManager::GameModeUpdate() {
    const ISpawnManager* spawner = Spawner();
    if (!gameStarted || gameEnded || !waveActive || spawner == nullptr || !spawner->enemyList.empty() ||
        spawner->spawning || leveling) {
        return;
    }
    // Covers the pause between waves; the start of the next wave, or the end of the boss's
    // introduction, lifts it again.
    if (PVEGameManager* match = Match()) {
        match->MakePlayersInvincible();
    }
    EndWave();
}

// Does not test waveActive, so it also runs between waves and during a level-up, and stops once
// gameEnded is set.
void WaveManager::FixedGameModeUpdate() {
    if (!gameStarted || gameEnded) {
        return;
    }
    if (NewPlayerCar* car = PlayerCar()) {
        car->SpecialAttackCharge(0.0f);
    }
}

void WaveManager::EndWave() {
    // Cleared before the check below, so that GameModeUpdate does not come back here on the next
    // frame even when the sequence is refused.
    waveActive = false;
    if (endWaveUIRoutine.Running()) {
        engine::Log::Error("end wave UI coroutine was called but its still running", this);
        return;
    }
    endWaveUIRoutine = StartSequence(EndWaveUIRoutine());
}

void WaveManager::HideInRunInterface() {
    if (IUIManager* ui = Interface()) {
        // The controls are hidden in the fade's callback, so they stay visible until the fade
        // reports back. The interface is looked up again there instead of being captured.
        ui->FadeInGameUI(0.0f, kInterfaceFade, [] {
            if (IUIManager* faded = Interface()) {
                faded->ShowShootAndDriveControls(false);
            }
        });
    }
}

// Moves the counters past the cleared wave, grants its level-up if it has one, then chooses what
// follows. Input paused for the level-up is not resumed here but by the wave that comes next.
engine::Sequence WaveManager::EndWaveUIRoutine() {
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display != nullptr && display->ClearedWaveNumberHolder) {
        // Read before the increment below: ClearedWaveNumber already adds one to the position, so
        // reading it afterwards would show one wave too many.
        display->ClearedWaveNumberHolder->text = std::to_string(ClearedWaveNumber());
    }
    ++currentWaveNumber;
    CalculateWaveNumber();
    OnWaveReset.Raise();

    const EnemyFormations* cleared = nullptr;
    if (const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr) {
        // The counter has already moved on, so the cleared wave sits at currentWaveNumber - 1:
        // after the round's first wave the counter is 1 and the index 0. roundNumber still names
        // the round being played, as only EndRoundRoutine advances it.
        const auto& waves = stage->StageRounds[static_cast<std::size_t>(roundNumber)].waves;
        cleared = waves[static_cast<std::size_t>(currentWaveNumber - 1)].Get();
    }
    if (cleared != nullptr && cleared->givesLevel) {
        PauseInput(true);
        IncreaseLevel();
        // IncreaseLevel sets leveling before it returns, so this wait holds from the start. It
        // ends when the pick clears the flag, or when IncreaseLevelEffects finds nothing to offer.
        co_await engine::WaitWhile([this] { return leveling; });
        co_await engine::WaitSeconds(kHealAfterPick);
        // The car is looked up after the waits, and the heal uses the maximum health of that
        // moment, so a pick that has raised it counts. With a maximum of 200 the heal is 200 *
        // 0.15 = 30.
        if (NewPlayerCar* car = PlayerCar()) {
            car->ChangeHealth(car->playerStats.CurrentMaxHealth() * kLevelUpHeal, DamageType::Healing, car,
                              true);
        }
    }
    // Raised after the level-up, so listeners hear of the wave's end only once the pick and the
    // heal are done.
    callOnWaveEnd.Raise(actualCurrentWaveNumber);

    const int waves = WavesIn(roundNumber);
    if (currentWaveNumber < waves) {
        if (display != nullptr) {
            display->ShowTransitionBetweenWavesAnimation();
        }
        co_await engine::WaitSeconds(kTransitionWait);
        // Chooses by what is left of the round. In a round of 5 waves, counters 1 to 3 start
        // normal waves and counter 4, the last wave, brings the mini-boss, or the boss when no
        // round follows. Counter 5 fails the outer test and ends the round.
        if (currentWaveNumber < waves - 1) {
            StartWave();
        } else if (roundNumber < RoundCount() - 1) {
            CallMiniBossWave();
        } else {
            FinalWave();
        }
    } else {
        PauseInput(true);
        HideInRunInterface();
        co_await engine::WaitSeconds(kRoundEndWait);
        EndRound();
    }
}

void WaveManager::IncreaseLevel() {
    if (IncreaseLevelCoroutine.Running()) {
        engine::Log::Error("Increase level coroutine was called but its still running", this);
        return;
    }
    // Set before the sequence starts, because EndWaveUIRoutine tests it straight after this call
    // and would otherwise go on without waiting for the pick.
    leveling = true;
    if (IUIManager* ui = Interface()) {
        ui->ShowingAScreen = true;
    }
    IncreaseLevelCoroutine = StartSequence(IncreaseLevelEffects());
}

engine::Sequence WaveManager::IncreaseLevelEffects() {
    co_await engine::WaitRealSeconds(kLevelUpEffectDelay);
    NewPlayerCar* car = PlayerCar();
    if (car != nullptr && car->PlayerEffects) {
        car->PlayerEffects->LevelUp();
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::LevelUpInGame);
    }
    co_await engine::WaitRealSeconds(kLevelUpScreenDelay);
    IUIManager* ui = Interface();
    // Without a choice to offer there is no pick to wait for.
    if (ui == nullptr || !ui->InitialPowerupMenuAnimation(*this)) {
        // Releases the wait in EndWaveUIRoutine, which would otherwise never end, as no pick would
        // come to clear the flag.
        leveling = false;
        if (ui != nullptr) {
            ui->ShowingAScreen = false;
        }
    }
    if (ui != nullptr) {
        ui->ControlGameCanvas(false);
    }
    // Looked up again, as the earlier pointer dates from before the wait.
    if ((car = PlayerCar()) != nullptr) {
        car->StopEngineAudio();
    }
}

void WaveManager::EndRound() {
    if (endRoundRoutine.Running()) {
        engine::Log::Error("end round coroutine was called but its still running", this);
        return;
    }
    endRoundRoutine = StartSequence(EndRoundRoutine());
}

engine::Sequence WaveManager::EndRoundRoutine() {
    roundActive = false;
    // Moving to the next round and resetting the wave leaves the stage position unchanged, so
    // CalculateWaveNumber need not run here: after a first round of 5 waves, 5 + 0 in round 0
    // equals 0 + 5 in round 1.
    currentWaveNumber = 0;
    ++roundNumber;
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display != nullptr) {
        display->UpdateRoundText(roundNumber, RoundCount());
    }
    // roundNumber is already advanced, so it equals the round count exactly when the last round
    // has been played.
    if (roundNumber >= RoundCount()) {
        EndGame();
        co_return;
    }
    if (display != nullptr) {
        display->ShowTransitionBetweenWavesAnimation();
    }
    co_await engine::WaitSeconds(kStoreTransitionWait);
    IUIManager* ui = Interface();
    IInGameGarageUIScript* store = ui != nullptr ? ui->GarageStore() : nullptr;
    if (store != nullptr) {
        store->CallGarageStore();
    }
    co_await engine::WaitSeconds(kStoreOpenWait);
    if ((display = WaveDisplay()) != nullptr) {
        display->ResetInitialWaveAnimations();
    }
    if (PVEGameManager* match = Match()) {
        match->IncrementMaps();
    }
    // Holds the round back while the store's buying flag is set. A missing store yields false, so
    // the sequence goes on at once instead of hanging.
    co_await engine::WaitWhile([] {
        IUIManager* root = Interface();
        IInGameGarageUIScript* open = root != nullptr ? root->GarageStore() : nullptr;
        return open != nullptr && open->buying;
    });
    CallExtraLifeScreen();
    co_await engine::WaitWhile([] {
        IUIManager* root = Interface();
        IInGameExtraLifeScreen* offer = root != nullptr ? root->ExtraLifeScreen() : nullptr;
        return offer != nullptr && offer->GivingExtraLife;
    });
    // Reached only after both the store and the extra-life offer are finished, so the next round
    // cannot start beneath either screen.
    StartRound();
}

// Makes no offer if a life was already given or the car still holds one. GivingExtraLife is then
// left alone, and the caller's wait passes unless something else has set it.
void WaveManager::CallExtraLifeScreen() {
    const NewPlayerCar* car = PlayerCar();
    if (isGivenLife || (car != nullptr && car->playerStats.HasExtraLife)) {
        return;
    }
    IUIManager* ui = Interface();
    IInGameExtraLifeScreen* offer = ui != nullptr ? ui->ExtraLifeScreen() : nullptr;
    if (offer == nullptr) {
        return;
    }
    // Set before the menu is shown, since EndRoundRoutine starts waiting on this flag as soon as
    // the call returns.
    offer->GivingExtraLife = true;
    offer->ShowExtraLifeMenu();
}

void WaveManager::FinalWave() {
    OnWaveStart.Raise();
    bossActive = true;
    PauseInput(true);
    IUIManager* ui = Interface();
    if (ui == nullptr) {
        // Without an interface there is no fade to call back, so the introduction starts directly.
        CallFinalWaveRoutine();
        return;
    }
    ui->FadeInGameUI(0.0f, kInterfaceFade, [this] {
        if (IUIManager* faded = Interface()) {
            faded->ShowShootAndDriveControls(false);
        }
        CallFinalWaveRoutine();
    });
}

void WaveManager::CallFinalWaveRoutine() {
    if (IInGameWaveMenuUIScript* display = WaveDisplay()) {
        display->FadeWaveVignette();
    }
    PauseInput(true);
    // Attacks are blocked separately from input and are allowed again at the end of
    // FinalWaveRoutine.
    if (NewPlayerCar* car = PlayerCar()) {
        car->CanAttack = false;
    }
    if (finalWaveRoutine.Running()) {
        engine::Log::Error("final wave coroutine was called but its still running", this);
        return;
    }
    finalWaveRoutine = StartSequence(FinalWaveRoutine());
}

engine::Sequence WaveManager::FinalWaveRoutine() {
    co_await engine::WaitSeconds(kIntroStart);
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display != nullptr) {
        ShowObject(display->bossIntro, true);
    }
    co_await engine::WaitSeconds(kIntroAnnounce);
    // The display is fetched afresh after each wait in this sequence, so that no step relies on a
    // pointer from before it.
    if ((display = WaveDisplay()) != nullptr) {
        if (display->bossHealthBarAnimationToggle) {
            display->bossHealthBarAnimationToggle->SetEnabled(true);
        }
        display->AnimateBossHealthBar();
    }
    co_await engine::WaitSeconds(kIntroBar);
    if ((display = WaveDisplay()) != nullptr) {
        ShowObject(display->bossIntro, false);
        ShowObject(display->scrollingwarningStrip, true);
    }
    CallBossWave();
    // The enemy list is read only once the spawner has finished, so that its first entry can be
    // taken as the boss.
    co_await engine::WaitWhile([] {
        const ISpawnManager* spawner = Spawner();
        return spawner != nullptr && spawner->spawning;
    });

    PVEGameManager* match = Match();
    ISpawnManager* spawner = Spawner();
    engine::Ref<NewCarClass> boss =
        spawner != nullptr && !spawner->enemyList.empty() ? spawner->enemyList.front() : nullptr;
    // Remembered here because the reference is asked again after further waits; the pauses below
    // follow what was found at this point.
    const bool hasBoss = static_cast<bool>(boss);
    if (!hasBoss) {
        engine::Log::Error(
            "[WaveManager]::FinalWaveRoutine : the boss wave brought no boss; its introduction "
            "is skipped",
            this);
    } else {
        boss->callOnHitWithRemainingHealth.Add<IWaveManager>(this, &IWaveManager::UpdateBossHealth);
        if (boss->healthScript) {
            boss->healthScript->Owner().SetActive(false);
        }
        // Both flags are cleared for the introduction and set again at its end, together with the
        // player's own release.
        boss->canDrive = false;
        boss->CanAttack = false;
        const NewPlayerCar* car = PlayerCar();
        // Only the x positions decide the sign: a boss at x 4 with the car at x 0 is turned by
        // +130 degrees, one at x -4 by -130. Equal positions, or no car, take the negative turn.
        const bool right = car != nullptr && boss->Owner().Position().x > car->Owner().Position().x;
        boss->Owner().SetRotation(engine::Euler({0.0f, right ? kBossTurn : -kBossTurn, 0.0f}));
        if (match != nullptr && match->bossCameraScript) {
            // The boss camera gets its target before it is switched on, and the player's camera
            // goes off first, so the two are not active together.
            match->bossCameraScript->Initialize(boss->Owner());
            if (match->playerCameraScript) {
                match->playerCameraScript->Owner().SetActive(false);
            }
            match->bossCameraScript->Owner().SetActive(true);
        }
        co_await engine::WaitSeconds(kIntroLook);
        if ((display = WaveDisplay()) != nullptr && display->scrollingwarningStrip) {
            if (auto* strip = display->scrollingwarningStrip->GetComponent<engine::Animator>()) {
                strip->SetBool("EndAnimation", true);
            }
        }
        co_await engine::WaitSeconds(kIntroStrip);
        if ((match = Match()) != nullptr && match->bossCameraScript) {
            match->bossCameraScript->Owner().SetActive(false);
            if (match->playerCameraScript) {
                match->playerCameraScript->Owner().SetActive(true);
            }
        }
    }
    // Runs with or without a boss, since FinalWave has faded the interface out and hidden the
    // controls in both cases.
    if (IUIManager* ui = Interface()) {
        ui->ShowShootAndDriveControls(true);
        ui->FadeInGameUI(1.0f, kInterfaceFade, nullptr);
    }
    if (hasBoss) {
        co_await engine::WaitSeconds(kIntroReturn);
    }
    PauseInput(false);
    if (NewPlayerCar* car = PlayerCar()) {
        car->CanAttack = true;
    }
    // Asked again after the waits: a boss that is gone by now is skipped, while the player is
    // released regardless.
    if (NewCarClass* ready = boss.Get()) {
        ready->canDrive = true;
        ready->CanAttack = true;
    }
    // Marks the whole list, not just the boss, so that others spawned with it are set going too.
    if ((spawner = Spawner()) != nullptr) {
        for (const engine::Ref<NewCarClass>& enemy : spawner->enemyList) {
            if (enemy) {
                enemy->Initialized = true;
            }
        }
    }
    // Ends the invincibility given when the previous wave was cleared, which has covered the
    // player through the whole introduction.
    if ((match = Match()) != nullptr) {
        match->RemovePlayersInvincibility();
    }
}

void WaveManager::EndGame() {
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display != nullptr && display->bossHealthBarAnimationToggle) {
        display->bossHealthBarAnimationToggle->Owner().SetActive(false);
    }
    // Stops both update methods, so no further wave end can be detected while the win animation
    // plays.
    gameEnded = true;
    if (IUIManager* ui = Interface()) {
        ui->ShowShootAndDriveControls(false);
    }
    if (display == nullptr || !display->ShowWinGameAnimation()) {
        CallGameOver(true);
    }
}

// Tries the outcomes in order and stops at the first that applies. Input stays paused on return
// unless a revive gives it back, and CheckingDeath is cleared here only when the car really dies.
void WaveManager::CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* hitterScript) {
    PauseInput(true);
    if (dyingPlayer.playerStats.HasExtraLife) {
        UseExtraLife(dyingPlayer);
        return;
    }
    IStageRecords* records = IStageRecords::Instance();
    // Missing records count as a finished tutorial, so the revive offer does not depend on a
    // profile being present.
    const bool tutorialComplete = records == nullptr || records->TutorialComplete();
    // Rolled before the other conditions are tested, so each death without an extra life takes one
    // number from the gameplay random source, whether or not an offer is possible.
    const int roll = IGameStatics::GameplayRandom().Next(0, 100);
    IUIManager* ui = Interface();
    IInGameReviveMenuUIScript* revive = ui != nullptr ? ui->ReviveMenu() : nullptr;
    if (roll < DecideReviveMenuChance() && !isRevived && tutorialComplete && revive != nullptr) {
        revive->ShowReviveMenu();
        return;
    }
    if (tutorialComplete && records != nullptr) {
        // The cast gives null for a missing hitter as well as for one that is not a
        // BaseEnemyClass; both are logged as "Unidentified".
        const auto* enemy = dynamic_cast<const BaseEnemyClass*>(hitterScript);
        records->LogEvent(
            "KilledInGame",
            {{"StageID", StageID()}, {"EnemyID", enemy != nullptr ? enemy->ID : "Unidentified"}},
            IStageRecords::Backend | IStageRecords::Social);
    }
    dyingPlayer.Die();
    dyingPlayer.CheckingDeath = false;
}

// With a best wave of 6, a death at position 7 has a chance of 70, one at position 6 only 35, as
// equalling the record is not enough. Without records the best counts as 0.
int WaveManager::DecideReviveMenuChance() {
    const IStageRecords* records = IStageRecords::Instance();
    const int best = records != nullptr ? records->HighestWave(StageID()) : 0;
    return best < actualCurrentWaveNumber ? kReviveChancePastBest : kReviveChance;
}

void WaveManager::UseExtraLife(NewPlayerCar& player) {
    if (IStageRecords* records = IStageRecords::Instance()) {
        // The clamp keeps the stored count from going below zero if the profile holds no lives
        // when the car's flag is spent.
        records->SetExtraLives(std::clamp(records->ExtraLives() - 1, 0, kMaxExtraLives));
        records->StageAddRevive(IStageRecords::ReviveType::ExtraLife, 0);
    }
    IInGameWaveMenuUIScript* display = WaveDisplay();
    if (display != nullptr && display->ShowUsedExtraLifeAnimation()) {
        return;
    }
    // No animation to end in the revive: the car comes back at once.
    player.ApplyExtraLife(false);
    IUIManager* ui = Interface();
    // The fallbacks run in order: the wave display's animation, then the extra-life screen's, and
    // only without either is the car revived and input returned right here.
    if (IInGameExtraLifeScreen* screen = ui != nullptr ? ui->ExtraLifeScreen() : nullptr) {
        screen->UseExtraLifeAnimation();
        return;
    }
    player.Revive();
    player.CheckingDeath = false;
    PauseInput(false);
}

engine::Sequence WaveManager::GameOver(float delay, bool winOrLose) {
    // Set before the wait, so the state is visible during the delay and not only once the screen
    // appears.
    isGameOver = true;
    co_await engine::WaitRealSeconds(delay);
    IStageRecords* records = IStageRecords::Instance();
    const std::string stageID = StageID();
    IUIManager* ui = Interface();
    if (ui != nullptr && ui->HasGameOverCanvas()) {
        const StageScriptable* stage = Match() != nullptr ? Match()->CurrentStage() : nullptr;
        // SetHighestWave both stores the position and tells whether it is a new best, so it must
        // run before the screen that shows the result.
        const bool highscore =
            records != nullptr && records->SetHighestWave(stageID, actualCurrentWaveNumber);
        ui->ShowWaveGameOver(winOrLose, stage != nullptr ? stage->StageGameOverSprite : std::string(),
                             ClearedWaveNumber(), highscore);
    }
    // Runs during the tutorial, or without records, still show the screen but are not counted as
    // wins or losses.
    if (records == nullptr || !records->TutorialComplete()) {
        co_return;
    }
    if (!winOrLose) {
        // A stage unknown to the profile is reported, yet the loss event below is still logged;
        // for a win the same failure ends the sequence before its tracker and event.
        if (!records->RecordLoss(stageID)) {
            engine::Log::Error(
                "[WaveManager]::GameOver : the profile has no record of the stage \"" + stageID + "\"", this);
        }
        records->LogEvent("LoseInGame", {{"StageID", stageID}, {"WaveNumber", actualCurrentWaveNumber}},
                          IStageRecords::Backend | IStageRecords::Social);
        co_return;
    }
    const IStageRecords::Win win = records->RecordWin(stageID);
    if (!win.recorded) {
        engine::Log::Error(
            "[WaveManager]::GameOver : the profile has no record of the stage \"" + stageID + "\"", this);
        co_return;
    }
    records->AddTracker("Finish_Stage", 1);
    // Repeated wins stop here, after the tracker has counted them; the detailed event is for a
    // stage's first win.
    if (!win.first) {
        co_return;
    }
    const NewPlayerCar* car = PlayerCar();
    // Gives an empty ID for an unequipped slot, so the event keeps the same fields whatever the
    // car carries.
    const auto idOf = [](const auto& asset) { return asset ? asset->ID : std::string(); };
    records->LogEvent("FirstMapWinInGame",
                      {{"StageID", stageID},
                       {"PlayerLevel", records->PlayerLevel()},
                       {"StageAttempts", win.attempts},
                       {"WeaponID", car != nullptr ? idOf(car->EquippedWeapon) : std::string()},
                       {"WeaponLevel", car != nullptr ? car->EquippedWeaponLevel : 0},
                       {"ArmorID", car != nullptr ? idOf(car->EquippedArmor) : std::string()},
                       {"ArmorLevel", car != nullptr ? car->EquippedArmorLevel : 0},
                       {"CarID", car != nullptr ? idOf(car->EquippedCar) : std::string()},
                       {"CarLevel", car != nullptr ? car->EquippedCarLevel : 0}},
                      IStageRecords::Backend | IStageRecords::Social);
}

// Called on each removal by the spawner, but acts only when no enemies remain. The ragdoll takes
// over the vehicle's position and the velocity of its physics sphere, or zero velocity when there
// is none.
void WaveManager::ThrowRagdoll(NewCarClass* vehicle, int remainingEnemyCount) {
    if (remainingEnemyCount > 0 || vehicle == nullptr) {
        return;
    }
    RagDollPooler* ragdolls = RagDollPooler::Instance();
    if (ragdolls == nullptr) {
        return;
    }
    if (RagDollScript* ragdoll = ragdolls->RequestRagDolls()) {
        const engine::RigidBody* body =
            vehicle->vehicleBehaviour ? vehicle->vehicleBehaviour->physicsSphere.Get() : nullptr;
        ragdoll->ResetRagDoll(vehicle->Owner().Position(),
                              body != nullptr ? body->Velocity() : engine::Vec3{0.0f});
    }
}

// The random offset lies in a flat circle, so its y goes to the world's z and the height of the
// enemy is kept.
engine::Vec3 WaveManager::DropPoint(const engine::Vec3& around, float radius) const {
    const engine::Vec2 offset = engine::Random::InsideUnitCircle() * radius;
    return {around.x + offset.x, around.y, around.z + offset.y};
}

// Without a stage there are no drops, no experience and no kill record. Otherwise drops depend on
// the kind, while experience and the kill record follow for each kind after the switch.
void WaveManager::DropItem(BaseEnemyClass& vehicle, EnemyCategory category) {
    PVEGameManager* match = Match();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    if (stage == nullptr) {
        return;
    }
    IDropStats* drops = match->StageDrops();
    const WaveKind kind = KindOf(category);
    const engine::Vec3 position = vehicle.Owner().Position();
    IStageRecords* records = IStageRecords::Instance();
    switch (kind) {
        case WaveKind::Normal: {
            // One point is drawn and shared, so a normal enemy's item and gold land together; the
            // mini-boss draws a new point for each drop.
            const engine::Vec3 point = DropPoint(position, kNormalScatter);
            if (vehicle.EnemyData != nullptr) {
                IDropStats::CallOnEnemyDrop(point, vehicle.EnemyData->itemDropRarity, vehicle.inGameID,
                                            false);
            }
            if (drops != nullptr) {
                drops->DropGold(point, stage->GoldStacksOf(kind));
            }
            break;
        }
        case WaveKind::MiniBoss: {
            const EnemyFormations* wave = CurrentWave();
            // The wave sets how many items are dropped: a numOfDrops of 3 gives three calls, each
            // with its last argument true, where a normal kill passes false.
            const int forced = wave != nullptr ? wave->numOfDrops : 0;
            for (int i = 0; i < forced; ++i) {
                if (vehicle.EnemyData != nullptr) {
                    IDropStats::CallOnEnemyDrop(DropPoint(position, kMiniBossScatter),
                                                vehicle.EnemyData->itemDropRarity, vehicle.inGameID, true);
                }
            }
            if (drops != nullptr) {
                drops->DropGold(DropPoint(position, kMiniBossScatter), stage->GoldStacksOf(kind));
            }
            if (records != nullptr) {
                records->AddTracker("Defeat_MiniBoss", 1);
            }
            break;
        }
        // A boss drops neither items nor gold here; it counts for its tracker and for the
        // experience below.
        case WaveKind::Boss:
            if (records != nullptr) {
                records->AddTracker("Defeat_Boss", 1);
            }
            break;
    }
    match->localCollectedXP += stage->ExperienceOf(kind);
    if (records != nullptr) {
        records->StageKilledEnemy(vehicle.ID, category);
    }
}

// Empties both events so that they hold no listeners, such as the drop reset added in Initialize,
// once the mode is taken down.
void WaveManager::DestroyStep() {
    OnWaveStart.Clear();
    callOnWaveEnd.Clear();
}

// Registers these operations under text names that are separate from the methods, so renaming a
// method does not change the name it is looked up by.
void WaveManager::Describe(engine::TypeBuilder<WaveManager>& type) {
    type.Base<IWaveManager>()
        .Operation("CallWave", &WaveManager::CallWave)
        .Operation("CallFinalWaveRoutine", &WaveManager::CallFinalWaveRoutine)
        .Operation("IncreaseLevel", &WaveManager::IncreaseLevel);
}
