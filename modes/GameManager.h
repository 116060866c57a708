#pragma once
// The match manager of a match scene, reached by the rest of a running match through its static
// Instance (combat through IGameManager). It finds the scene's managers when it wakes, drives the
// per-frame update of the weapons while the match runs, and holds the slow motion that enemy deaths
// ask for.

#include "engine/content/Describe.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "interfaces/modes/IGameManager.h"

class GameManager : public IGameManager {
public:
    static void Describe(engine::TypeBuilder<GameManager>& type);

    bool isPaused = false;  // set and cleared by the pause menus
    // Each carries the manager of its name.
    engine::Ref<engine::SceneObject> PoolingManagerObject;
    engine::Ref<engine::SceneObject> UserInterfaceManagerObject;
    engine::Ref<engine::SceneObject> PlayerInputObject;

    // The running match manager; null in scenes without one.
    static GameManager* Instance();

    void WakeStep() override;
    // OnGameManagerUpdate, while the game mode has started and the user's car exists.
    void FrameStep() override;
    virtual void SetInstance();
    virtual void GetManagerScripts();

    // Slows the game to `slowPercentage` (clamped to 0..1) and lifts it `delayedRemoval` real seconds
    // later, unless the game has been paused meanwhile; ignored while an earlier one waits to be lifted.
    void SlowMo(float slowPercentage, float delayedRemoval);
    // Back to normal speed.
    void RemoveSlowMo();

private:
    engine::Sequence LiftSlowMo(float delayedRemoval);

    engine::SequenceHandle slowMoLift_;
};
