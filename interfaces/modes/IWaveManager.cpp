/*
 * Finds the formation of the wave being played from the two wave indices and the running stage,
 * and passes boss health on to the wave screen. Both walk a chain of pointers that may be null at
 * each link.
 */
#include "interfaces/modes/IWaveManager.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/StageScriptable.h"

const EnemyFormations* IWaveManager::CurrentWave() const {
    const IGameManager* match = IGameManager::Instance();
    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    if (stage == nullptr || roundNumber < 0 ||
        static_cast<std::size_t>(roundNumber) >= stage->StageRounds.size()) {
        return nullptr;
    }
    // Both indices count from zero: roundNumber 1 with currentWaveNumber 0 is the first wave of
    // the second round.
    const RoundFormations& round = stage->StageRounds[static_cast<std::size_t>(roundNumber)];
    if (currentWaveNumber < 0 || static_cast<std::size_t>(currentWaveNumber) >= round.waves.size()) {
        return nullptr;
    }
    return round.waves[static_cast<std::size_t>(currentWaveNumber)].Get();
}

void IWaveManager::UpdateBossHealth(float remainingHealth) {
    const IUIManager* hud = IUIManager::OfMatch();
    const IInGameWaveMenuUIScript* waveMenu = hud != nullptr ? hud->WaveMenu() : nullptr;
    // With no interface, wave screen or bar, the call does nothing.
    if (engine::Image* bossBar = waveMenu != nullptr ? waveMenu->bossHealthBar.Get() : nullptr) {
        bossBar->SetFillAmount(remainingHealth);
    }
}

void IWaveManager::Describe(engine::TypeBuilder<IWaveManager>& type) {
    type.Base<IGameModeManager>();
}
