#pragma once
// The match of a lower library's tests, whose real managers (modes/GameManager.h, the game modes, the
// spawner, hud/UIManager.h) stand above them or are not built yet:
//   - StandInMatch takes the running slot when it wakes, holds what a test gives it (a wave-mode stage
//     among it), and runs the match loop as the real manager does: its three events only while the
//     game mode has started (the per-frame one only while the user's car exists), and after the
//     late-frame event the user's input;
//   - StandInGameMode is a game mode whose start the test sets;
//   - StandInSpawner keeps the live cars and raises the spawner's events as a test spawns and removes;
//   - StandInInterface is an in-run interface root with nothing on screen.

#include "engine/content/Asset.h"
#include "engine/core/Sequence.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace testkit {

class StandInMatch : public IGameManager {
public:
    engine::AssetRef<StageScriptable> stage;  // the run's stage, when the test plays a wave-mode match

    void WakeStep() override { TakeInstanceSlot(); }
    const StageScriptable* CurrentStage() const override { return stage.Get(); }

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

class StandInGameMode : public IGameModeManager {};

// Its operations are templates so that the test kit needs no car type: a test passes its cars.
class StandInSpawner : public ISpawnManager {
public:
    template <class Car>
    void Spawn(Car& car) {
        enemyList.emplace_back(&car);
        CallOnSpawn.Raise(&car, static_cast<int>(enemyList.size()));
    }
    // Takes the car and its marker out of the lists together, as the spawner does.
    template <class Car = NewCarClass>
    void Remove(std::size_t index) {
        Car* car = enemyList[index].Get();
        enemyList.erase(enemyList.begin() + static_cast<std::ptrdiff_t>(index));
        if (IUIManager* root = IUIManager::OfMatch(); root != nullptr && index < root->enemyMarkers.size()) {
            root->enemyMarkers.erase(root->enemyMarkers.begin() + static_cast<std::ptrdiff_t>(index));
        }
        CallOnRemove.Raise(car, static_cast<int>(enemyList.size()));
    }
};

class StandInInterface : public IUIManager {
public:
    engine::Sequence InitializeScalers() override { co_return; }
    void InitializeUIManager() override {}
    void ControlGameCanvas(bool /*val*/) override {}
};

}  // namespace testkit
