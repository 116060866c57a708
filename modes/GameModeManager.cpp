#include "modes/GameModeManager.h"

#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"

namespace {

constexpr float kGameOverDelay = 0.5f;

}  // namespace

void GameModeManager::Initialize() {
    if (IGameManager* match = IGameManager::Instance()) {
        match->OnGameManagerUpdate.Add(this, &GameModeManager::GameModeUpdate);
        match->OnGameManagerFixedUpdate.Add(this, &GameModeManager::FixedGameModeUpdate);
    }
}

void GameModeManager::CheckDeath(NewPlayerCar& dyingPlayer, NewCarClass* /*hitterScript*/) {
    dyingPlayer.Die();
    dyingPlayer.CheckingDeath = false;
}

void GameModeManager::CallGameOver(bool winOrLose) {
    gameStarted = false;
    if (gameOverRoutine.Running() || isGameOver) {
        engine::Log::Error("game over routine was called but still hasn't finished ", this);
        return;
    }
    gameOverRoutine = StartSequence(GameOver(kGameOverDelay, winOrLose));
}

engine::Sequence GameModeManager::GameOver(float delay, bool winOrLose) {
    isGameOver = true;
    co_await engine::WaitRealSeconds(delay);
    if (IUIManager* ui = IUIManager::OfMatch()) {
        ui->ShowGameOver(winOrLose);
    }
}

void GameModeManager::Describe(engine::TypeBuilder<GameModeManager>& type) {
    type.Base<IGameModeManager>();
}
