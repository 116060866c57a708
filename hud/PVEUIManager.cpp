#include "hud/PVEUIManager.h"

#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "hud/ModalBounce.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace {

constexpr float kOpeningWait = 0.1f;

}  // namespace

void PVEUIManager::InitializeUIManager() {
    if (GarageScript) {
        GarageScript->InitializeGarageStore();
    }
    UIManager::InitializeUIManager();
    const IWaveManager* waves = IWaveManager::OfMatch();
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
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
    UIManager::TurnOffAllScreens();
    if (powerupScreenCanvas) {
        powerupScreenCanvas->Owner().SetActive(false);
    }
    if (GarageScript && GarageScript->garageStoreCanvas) {
        GarageScript->garageStoreCanvas->Owner().SetActive(false);
    }
    if (ReviveScript && ReviveScript->reviveMenuCanvas) {
        ReviveScript->reviveMenuCanvas->Owner().SetActive(false);
    }
    if (ExtraLifeScript && ExtraLifeScript->ExtraLifeMenuCanvas) {
        ExtraLifeScript->ExtraLifeMenuCanvas->Owner().SetActive(false);
    }
}

bool PVEUIManager::InitialPowerupMenuAnimation(engine::Component& host) {
    if (!powerUpScreen || !powerupScreenCanvas || !powerupScreenHolder) {
        return false;
    }
    host.StartSequence(PowerupMenuOpening());
    return true;
}

engine::Sequence PVEUIManager::PowerupMenuOpening() {
    co_await engine::WaitRealSeconds(kOpeningWait);
    powerupScreenHolder->Owner().SetActive(false);
    powerupScreenCanvas->Owner().SetActive(true);
    co_await engine::NextFrame();
    const engine::Vec2 size = powerupScreenHolder->sizeDelta;
    powerupScreenHolder->anchoredPosition = {0.0f, -0.5f * powerupScreenCanvas->GetRect().height};
    co_await engine::NextFrame();
    ModalBounce::Play(*powerupScreenHolder, size, ModalBounce::Resize::GameTime, [screen = powerUpScreen] {
        if (screen) {
            screen->CalcualtePowerups();
        }
    });
}

void PVEUIManager::FinishedPickingPowerup() {
    if (powerUpScreen) {
        powerUpScreen->FinishedPicking();
    }
    if (powerupScreenCanvas) {
        powerupScreenCanvas->Owner().SetActive(false);
    }
    ControlGameCanvas(true);
    const IGameManager* match = IGameManager::Instance();
    if (NewPlayerCar* car = match != nullptr ? match->UserCar.Get() : nullptr) {
        car->PlayEngineAudio(kOpeningWait);
    }
    ShowingAScreen = false;
}

PVEGameOverScript* PVEUIManager::WaveGameOver() const {
    return dynamic_cast<PVEGameOverScript*>(GameOverScript.Get());
}

void PVEUIManager::ShowWaveGameOver(bool winOrLose, const std::string& endSprite, int currentWave,
                                    bool highscore) {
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
        enemiesRemainingText->text = std::to_string(spawner->enemyList.size());
    }
}

void PVEUIManager::Describe(engine::TypeBuilder<PVEUIManager>& type) {
    type.Base<UIManager>()
        .Field("WaveMenuScript", &PVEUIManager::WaveMenuScript)
        .Field("ReviveScript", &PVEUIManager::ReviveScript)
        .Field("ExtraLifeScript", &PVEUIManager::ExtraLifeScript)
        .Field("enemiesRemainingText", &PVEUIManager::enemiesRemainingText)
        .Field("powerupScreenCanvas", &PVEUIManager::powerupScreenCanvas)
        .Field("powerupScreenHolder", &PVEUIManager::powerupScreenHolder)
        .Field("powerUpScreen", &PVEUIManager::powerUpScreen)
        .Field("GarageScript", &PVEUIManager::GarageScript);
}
