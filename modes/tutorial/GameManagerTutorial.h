#pragma once
// The tutorial match's manager: the wave-mode match on the one stage the scene names, whose game
// mode waits behind the intro tip, with the user's input paused from the start. It counts no attempt
// of the stage. For a new player of the short tutorial the first enemy to leave the view raises the
// marker tip and the first to enter it the driving tip.

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "interfaces/hud/ITutorialInterface.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/PVEGameManager.h"

class SpawnManagerTutorial;
class WaveManagerTutorial;

class GameManagerTutorial : public PVEGameManager {
public:
    static void Describe(engine::TypeBuilder<GameManagerTutorial>& type);

    engine::AssetRef<StageScriptable> TutorialStage;  // the stage the tutorial plays
    // The base's managers as the tutorial's own; null where the scene has another kind.
    engine::Ref<WaveManagerTutorial> TutorialRules;
    engine::Ref<SpawnManagerTutorial> TutorialSpawner;

    // The running tutorial match manager; null outside the tutorial.
    static GameManagerTutorial* Instance();

    // The tutorial's interface root; null when the scene's interface is another kind.
    ITutorialUIManager* TutorialInterface() const;
    // Its tip overlay; null when there is none.
    IInGameTutorial* Tutorial() const;

    void SetInstance() override;
    void GetManagerScripts() override;
    // The tutorial's stage opens the run's record; no attempt is counted.
    void StartStep() override;
    engine::Sequence WaitForLoadingWithoutLoadingRoutine() override;
    engine::Sequence WaitForLoadingRoutine() override;
    void StartGame() override;

private:
    // A second after the match is built, the intro tip; without one the game mode starts at once.
    engine::Sequence ShowIntroAfterASecond();
};
