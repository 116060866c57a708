/*
 * Brings the tutorial match from loading to its first wave and ties the match, its rules and its
 * interface together for the other tutorial classes. Both loading routines build the match, wait a
 * second and then hand control to the intro tip, or start the game mode themselves when there is
 * no tip overlay. The stage and its record are set up in StartStep, and StartGame adds the short
 * tutorial's tips and pauses the input. Lookups go through casts that give null for another kind
 * of manager or interface, so callers check each result.
 */
#include "modes/tutorial/GameManagerTutorial.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/profile/IStageRecords.h"
#include "modes/tutorial/SpawnManagerTutorial.h"
#include "modes/tutorial/WaveManagerTutorial.h"

namespace {

constexpr float kIntroDelay = 1.0f;  // game seconds between the match's build and the intro tip

}  // namespace

GameManagerTutorial* GameManagerTutorial::Instance() {
    return dynamic_cast<GameManagerTutorial*>(GameManager::Instance());
}

ITutorialUIManager* GameManagerTutorial::TutorialInterface() const {
    return dynamic_cast<ITutorialUIManager*>(UserInterfaceManager.Get());
}

IInGameTutorial* GameManagerTutorial::Tutorial() const {
    const ITutorialUIManager* ui = TutorialInterface();
    return ui != nullptr ? ui->Tutorial() : nullptr;
}

void GameManagerTutorial::SetInstance() {
    PVEGameManager::SetInstance();
}

// The two casts read references held by the base, so they come after the base's own lookup.
void GameManagerTutorial::GetManagerScripts() {
    PVEGameManager::GetManagerScripts();
    TutorialRules = GameModeManager.As<WaveManagerTutorial>();
    TutorialSpawner = SpawnManager.As<SpawnManagerTutorial>();
}

void GameManagerTutorial::StartStep() {
    currentStageData = TutorialStage;
    currentStageIndex = 0;
    if (IStageRecords* records = IStageRecords::Instance(); records != nullptr && TutorialStage) {
        records->StartStage(TutorialStage->ID);
    }
    // The call names GameManager, passing over PVEGameManager, and comes after the stage and index
    // are set so that they are in place when it runs.
    GameManager::StartStep();
}

engine::Sequence GameManagerTutorial::WaitForLoadingWithoutLoadingRoutine() {
    co_await BuildMatch(false);
    co_await ShowIntroAfterASecond();
}

engine::Sequence GameManagerTutorial::WaitForLoadingRoutine() {
    co_await BuildMatch(true);
    co_await ShowIntroAfterASecond();
}

engine::Sequence GameManagerTutorial::ShowIntroAfterASecond() {
    co_await engine::WaitSeconds(kIntroDelay);
    // With an overlay this sequence ends here and does not start the game mode; only the branch
    // without one calls StartGame on the rules.
    if (IInGameTutorial* tutorial = Tutorial()) {
        tutorial->InitializeTutorialIntro();
    } else if (IGameModeManager* rules = GameModeManager.Get()) {
        engine::Log::Error(
            "[GameManagerTutorial]::StartGame : the interface has no tutorial tips; the game "
            "mode starts without the intro",
            this);
        rules->StartGame();
    }
}

void GameManagerTutorial::StartGame() {
    PVEGameManager::StartGame();
    const IStageRecords* records = IStageRecords::Instance();
    if (records != nullptr && records->InShortTutorial()) {
        if (ITutorialUIManager* ui = TutorialInterface()) {
            onExitedScreen.Add(ui, &ITutorialUIManager::ShowMarkerTutorial);
        }
        if (IInGameTutorial* tutorial = Tutorial()) {
            onEnteredScreen.Add(tutorial, &IInGameTutorial::DrivingTutorial);
        }
    }
    // Input is paused after the base has started; WaveManagerTutorial asks for it back from wave 2
    // on.
    if (IAVCNewInput* input = PlayerInput.Get()) {
        input->paused = true;
    }
}

void GameManagerTutorial::Describe(engine::TypeBuilder<GameManagerTutorial>& type) {
    type.Base<PVEGameManager>().Field("TutorialStage", &GameManagerTutorial::TutorialStage, engine::Required);
}
