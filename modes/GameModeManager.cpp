/*
 * Hangs a mode's per-frame and physics rules on the match loop, answers a player car's death check
 * by letting the car die, and runs the game over that ends a match. CallGameOver stops the loop
 * and starts GameOver, which marks the match as over, waits, and then shows the result.
 */
#include "modes/GameModeManager.h"

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IPVPGameModeManager.h"
#include "interfaces/modes/IWaveManager.h"

namespace {

constexpr float kGameOverDelay = 0.5f;

}  // namespace

template <class Seam>
void GameModeRules<Seam>::Initialize() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->OnGameManagerUpdate.Add(this, &GameModeRules::GameModeUpdate);
        match->OnGameManagerFixedUpdate.Add(this, &GameModeRules::FixedGameModeUpdate);
    }
}

template <class Seam>
void GameModeRules<Seam>::CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* /*hitterScript*/) {
    dyingPlayer.Die();
    dyingPlayer.CheckingDeath = false;
}

template <class Seam>
void GameModeRules<Seam>::CallGameOver(bool winOrLose) {
    this->gameStarted = false;
    // Running covers the wait itself; isGameOver, which nothing here clears, covers the time after
    // the sequence has finished.
    if (gameOverRoutine.Running() || this->isGameOver) {
        engine::Log::Error("game over routine was called but still hasn't finished ", this);
        return;
    }
    gameOverRoutine = this->StartSequence(GameOver(kGameOverDelay, winOrLose));
}

template <class Seam>
engine::Sequence GameModeRules<Seam>::GameOver(float delay, bool winOrLose) {
    this->isGameOver = true;
    co_await engine::WaitRealSeconds(delay);
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowGameOver(winOrLose);
    }
}

// The member bodies are defined only here, so a mode built over another seam does not link until
// that seam has its own line.
template class GameModeRules<IGameModeManager>;
template class GameModeRules<IWaveManager>;
template class GameModeRules<IPVPGameModeManager>;

void GameModeManager::Describe(engine::TypeBuilder<GameModeManager>& type) {
    type.Base<IGameModeManager>();
}
