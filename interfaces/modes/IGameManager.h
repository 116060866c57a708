#pragma once
// What lower code reaches of the match manager (modes/GameManager.h), which derives from this and
// takes the slot when it wakes; lower code reads IGameManager::Instance() where the rest of the game
// reads GameManager's own instance.

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "interfaces/modes/IPowerUpManager.h"

class IAVCNewInput;
class IGameModeManager;
class ISpawnManager;
class IUIManager;
class NewPlayerCar;
class PoolingManager;
class StageScriptable;

// The kind of the running match; a specialised manager sets it as it wakes.
enum class GameModeType { Undecided = 0, PVE = 1, PVP = 2 };
constexpr auto NamesOf(GameModeType) {
    return engine::EnumNames<GameModeType>(
        {{GameModeType::Undecided, "Undecided"}, {GameModeType::PVE, "PVE"}, {GameModeType::PVP, "PVP"}});
}

class IGameManager : public engine::Component {
public:
    // Pure, so that content can name the type but not make one.
    ~IGameManager() override = 0;

    // The running match manager; null in scenes without one.
    static IGameManager* Instance() { return instance_.Get(); }
    // True while a versus match runs.
    static bool InVersusMatch() {
        const IGameManager* match = Instance();
        return match != nullptr && match->GameType == GameModeType::PVP;
    }

    GameModeType GameType = GameModeType::Undecided;
    engine::Ref<NewPlayerCar> UserCar;  // the user's car, from when it is spawned
    // Found on their scene objects when the manager wakes.
    engine::Ref<::PoolingManager> PoolingManager;   // the scene's pools
    engine::Ref<IUIManager> UserInterfaceManager;   // the in-run interface root
    engine::Ref<IGameModeManager> GameModeManager;  // the rules of the match
    engine::Ref<IPowerUpManager> PowerUpManager;    // applies power-ups to player cars
    engine::Ref<ISpawnManager> SpawnManager;        // the cars of the match
    engine::Ref<IAVCNewInput> PlayerInput;          // the user's input, applied after each late step

    // The match loop, raised only while the game mode has started: each frame (while the user's car
    // exists), each physics step, and each frame after the late steps.
    engine::Event<> OnGameManagerUpdate;
    engine::Event<> OnGameManagerFixedUpdate;
    engine::Event<> OnGameManagerLateUpdate;
    // Raised by the off-screen markers as an enemy comes onto the screen or leaves it.
    engine::Event<> onEnteredScreen;
    engine::Event<> onExitedScreen;

    // The stage of a wave-mode run, chosen at its start; null in other matches.
    virtual const StageScriptable* CurrentStage() const { return nullptr; }

protected:
    IGameManager() = default;

    // Makes this the running match manager.
    void TakeInstanceSlot() { instance_ = this; }

private:
    static inline engine::Ref<IGameManager> instance_;
};

inline IGameManager::~IGameManager() = default;
