/*
 * Connects the wave mode to its screens. Set-up fills the round display and subscribes the enemy
 * counter to the spawner, so the count then follows events without polling. At the end of a run,
 * ShowWaveGameOver hands the result to the game-over screen and opens it.
 */
#include "hud/PVEUIManager.h"

#include <string>

#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"

void PVEUIManager::InitializeUIManager() {
    UIManager::InitializeUIManager();
    const IWaveManager* waves = IWaveManager::OfMatch();
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    // The round text needs both sources: the current round comes from the wave manager and the
    // total from the stage.
    if (WaveMenuScript && waves != nullptr && stage != nullptr) {
        WaveMenuScript->ShowRoundBar(0);
        WaveMenuScript->UpdateRoundText(waves->roundNumber, static_cast<int>(stage->StageRounds.size()));
    }
    if (ISpawnManager* spawner = ISpawnManager::OfMatch()) {
        spawner->CallOnSpawn.Add(this, &PVEUIManager::UpdateEnemyCount);
        spawner->CallOnRemove.Add(this, &PVEUIManager::UpdateEnemyCount);
    }
}

void PVEUIManager::TurnOffAllScreens() {
    // The base knows nothing of the power-up canvas, so it is hidden here as well.
    UIManager::TurnOffAllScreens();
    if (powerupScreenCanvas) {
        powerupScreenCanvas->Owner().SetActive(false);
    }
}

PVEGameOverScript* PVEUIManager::WaveGameOver() const {
    return dynamic_cast<PVEGameOverScript*>(GameOverScript.Get());
}

void PVEUIManager::ShowWaveGameOver(bool winOrLose, const std::string& endSprite, int currentWave,
                                    bool highscore) {
    // The values go in before ShowGameOver, because the screen's tally reads HighscoreCheck. When
    // the screen is of another type they are dropped, but ShowGameOver still runs.
    if (PVEGameOverScript* screen = WaveGameOver()) {
        for (const engine::Ref<engine::Image>& picture : screen->customizableEndSprites) {
            if (picture) {
                picture->sprite = endSprite;
            }
        }
        if (screen->currentWaveValue) {
            screen->currentWaveValue->text = std::to_string(currentWave);
        }
        screen->HighscoreCheck = highscore;
    }
    ShowGameOver(winOrLose);
}

void PVEUIManager::UpdateEnemyCount(NewCarClass* /*enemy*/, int /*count*/) {
    const ISpawnManager* spawner = ISpawnManager::OfMatch();
    if (enemiesRemainingText && spawner != nullptr) {
        // Read from the spawner's list at each event instead of being counted up and down, so the
        // number cannot drift from the list.
        enemiesRemainingText->text = std::to_string(spawner->enemyList.size());
    }
}

void PVEUIManager::Describe(engine::TypeBuilder<PVEUIManager>& type) {
    type.Base<UIManager>()
        .Field("WaveMenuScript", &PVEUIManager::WaveMenuScript)
        .Field("enemiesRemainingText", &PVEUIManager::enemiesRemainingText)
        .Field("powerupScreenCanvas", &PVEUIManager::powerupScreenCanvas)
        .Field("powerupScreenHolder", &PVEUIManager::powerupScreenHolder);
}
