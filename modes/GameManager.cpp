#include "modes/GameManager.h"

#include <algorithm>

#include "combat/cars/NewPlayerCar.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameModeManager.h"

GameManager* GameManager::Instance() {
    return dynamic_cast<GameManager*>(IGameManager::Instance());
}

void GameManager::WakeStep() {
    SetInstance();
    GetManagerScripts();
    engine::Time::SetTimeScale(1.0f);
}

void GameManager::FrameStep() {
    const IGameModeManager* mode = GameModeManager.Get();
    if (mode != nullptr && mode->gameStarted && UserCar) {
        OnGameManagerUpdate.Raise();
    }
}

void GameManager::SetInstance() {
    TakeInstanceSlot();
}

void GameManager::GetManagerScripts() {
    PoolingManager = PoolingManagerObject ? PoolingManagerObject->GetComponent<::PoolingManager>() : nullptr;
    UserInterfaceManager =
        UserInterfaceManagerObject ? UserInterfaceManagerObject->GetComponent<IUIManager>() : nullptr;
    PlayerInput = PlayerInputObject ? PlayerInputObject->GetComponent<IAVCNewInput>() : nullptr;
}

void GameManager::SlowMo(float slowPercentage, float delayedRemoval) {
    if (slowMoLift_.Running()) {
        return;
    }
    engine::Time::SetTimeScale(std::clamp(slowPercentage, 0.0f, 1.0f));
    slowMoLift_ = StartSequence(LiftSlowMo(delayedRemoval));
}

void GameManager::RemoveSlowMo() {
    engine::Time::SetTimeScale(1.0f);
}

// Real time, so that a slow motion of 0 still ends; a pause that came meanwhile owns the time scale.
engine::Sequence GameManager::LiftSlowMo(float delayedRemoval) {
    co_await engine::WaitRealSeconds(delayedRemoval);
    if (!isPaused) {
        RemoveSlowMo();
    }
}

void GameManager::Describe(engine::TypeBuilder<GameManager>& type) {
    type.Base<IGameManager>()
        .Field("PoolingManagerObject", &GameManager::PoolingManagerObject)
        .Field("UserInterfaceManagerObject", &GameManager::UserInterfaceManagerObject)
        .Field("PlayerInputObject", &GameManager::PlayerInputObject);
}
