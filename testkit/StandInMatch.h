#pragma once
// The match of a lower library's tests, whose real managers (modes/GameManager.h, the game modes,
// hud/UIManager.h) stand above them or are not built yet:
//   - StandInMatch takes the running slot when it wakes, holds what a test gives it (a wave-mode stage,
//     the enemy catalogue, the stage's drops among it), records what the match is asked to do, and
//     runs the match loop as the real manager does: its three events only while the game mode has
//     started (the per-frame one only while the user's car exists), and after the late-frame event
//     the user's input;
//   - StandInInterface is an in-run interface root with nothing on screen but, when the test gives
//     one, a pause menu that lists the run's picks.
// The stand-in game mode is testkit/StandInGameMode.h, the stand-in spawner testkit/StandInSpawner.h.

#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Sequence.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IPauseMenuUIScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/EnemyDataScriptable.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/StageScriptable.h"
#include "testkit/StandInGameMode.h"

namespace testkit {

class StandInMatch : public IGameManager {
public:
    engine::AssetRef<StageScriptable> stage;        // the run's stage, when the test plays a wave-mode match
    engine::AssetRef<EnemyDataScriptable> enemies;  // the scene's enemy catalogue
    engine::Ref<IDropStats> drops;                  // the stage's drops
    int playersMadeInvincible = 0;                  // calls of MakePlayersInvincible
    std::vector<std::pair<float, float>> slowMotions;  // SlowMo's arguments, call by call
    int restarts = 0;                                  // calls of Restart

    void WakeStep() override { TakeInstanceSlot(); }
    const StageScriptable* CurrentStage() const override { return stage.Get(); }
    const EnemyDataScriptable* EnemyCatalogue() const override { return enemies.Get(); }
    IDropStats* StageDrops() const override { return drops.Get(); }
    void MakePlayersInvincible() override { ++playersMadeInvincible; }
    void Restart() override { ++restarts; }
    void SlowMo(float slowPercentage, float delayedRemoval) override {
        slowMotions.emplace_back(slowPercentage, delayedRemoval);
    }

    void FrameStep() override {
        if (Started() && UserCar) {
            OnGameManagerUpdate.Raise();
        }
    }
    void PhysicsStep() override {
        if (Started()) {
            OnGameManagerFixedUpdate.Raise();
        }
    }
    void LateFrameStep() override {
        if (!Started()) {
            return;
        }
        OnGameManagerLateUpdate.Raise();
        if (IAVCNewInput* input = PlayerInput.Get()) {
            input->PlayerInputLateUpdate();
        }
    }

private:
    bool Started() const { return GameModeManager && GameModeManager->gameStarted; }
};

// The wave screen: what the enemies reach of it is its boss bar.
class StandInWaveMenu : public IInGameWaveMenuUIScript {};

// A pause menu that only holds where the picks' icons go.
class StandInPauseMenu : public IPauseMenuUIScript {};

class StandInInterface : public IUIManager {
public:
    engine::Ref<StandInWaveMenu> menu;          // none unless a test gives it one
    engine::Ref<IPauseMenuUIScript> pauseMenu;  // none unless the test gives one

    IInGameWaveMenuUIScript* WaveMenu() const override { return menu.Get(); }
    IPauseMenuUIScript* PauseMenu() const override { return pauseMenu.Get(); }
    engine::Sequence InitializeScalers() override { co_return; }
    void InitializeUIManager() override {}
    void ControlGameCanvas(bool /*val*/) override {}
};

}  // namespace testkit
