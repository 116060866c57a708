#pragma once
// What lower code reaches of the match manager (modes/GameManager.h), which derives from this and
// takes the slot when it wakes; lower code reads IGameManager::Instance() where the rest of the game
// reads GameManager's own instance.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/IMapScript.h"
#include "interfaces/modes/IPowerUpManager.h"
#include "interfaces/profile/ILevelingSystem.h"

class IAVCNewInput;
class CineMaCamera;
class EnemyDataScriptable;
class IDropStats;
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
    // True while a match runs and its game mode has started; a scene without one never starts.
    static bool MatchStarted() {
        const IGameManager* match = Instance();
        const IGameModeManager* mode = match != nullptr ? match->GameModeManager.Get() : nullptr;
        return mode != nullptr && mode->gameStarted;
    }

    GameModeType GameType = GameModeType::Undecided;
    engine::Ref<NewPlayerCar> UserCar;  // the user's car, from when it is spawned
    // Found on their scene objects when the manager wakes.
    engine::Ref<::PoolingManager> PoolingManager;    // the scene's pools
    engine::Ref<IUIManager> UserInterfaceManager;    // the in-run interface root
    engine::Ref<IGameModeManager> GameModeManager;   // the rules of the match
    engine::Ref<IPowerUpManager> PowerUpManager;     // applies power-ups to player cars
    engine::Ref<ISpawnManager> SpawnManager;         // brings the enemies in and lists the live cars
    engine::Ref<IAVCNewInput> PlayerInput;           // the user's input, applied after each late step
    engine::Ref<::CineMaCamera> playerCameraScript;  // the rig that follows the user's car
    engine::Ref<::CineMaCamera> bossCameraScript;    // the rig that a boss's death turns to
    engine::Ref<ILevelingSystem> LevelSystem;        // the match's levelling
    std::vector<engine::Ref<IMapScript>> mapList;    // the match's maps
    int currentMapIndex = 0;                         // the one being played
    // The damage dealt to enemies in the run, summed as the negative values it came in.
    float localInflictedDamage = 0.0f;
    // What the run gathered, which its game-over screen settles.
    int localCollectedXP = 0;  // experience of the run's kills
    int CollectedGold = 0;
    int CollectedGems = 0;
    bool isPaused = false;  // set and cleared by the pause menus

    // The match loop, raised only while the game mode has started: each frame (while the user's car
    // exists), each physics step, and each frame after the late steps.
    engine::Event<> OnGameManagerUpdate;
    engine::Event<> OnGameManagerFixedUpdate;
    engine::Event<> OnGameManagerLateUpdate;
    // Raised by the off-screen markers as an enemy comes onto the screen or leaves it.
    engine::Event<> onEnteredScreen;
    engine::Event<> onExitedScreen;

    // The map being played; null when there is none.
    IMapScript* CurrentMap() const {
        const bool inList =
            currentMapIndex >= 0 && static_cast<std::size_t>(currentMapIndex) < mapList.size();
        return inList ? mapList[static_cast<std::size_t>(currentMapIndex)].Get() : nullptr;
    }

    // Leaves the match for the main menu, once however often it is asked.
    virtual void Restart() = 0;
    // Makes the match's player car invincible with no timer of its own; nothing without one.
    virtual void MakePlayersInvincible() = 0;
    // Slows the game to `slowPercentage` (0 to 1) and lifts it `delayedRemoval` seconds later;
    // ignored while an earlier one waits to be lifted.
    virtual void SlowMo(float slowPercentage, float delayedRemoval) = 0;

    // True while the player's cars must hold their per-frame work and their special charge: here
    // while the match has not started.
    virtual bool PlayerCheck() const {
        const IGameModeManager* mode = GameModeManager.Get();
        return mode == nullptr || !mode->gameStarted;
    }

    // The stage of a wave-mode run, chosen at its start; null in other matches.
    virtual const StageScriptable* CurrentStage() const { return nullptr; }
    // The wave-mode scene's enemy catalogue; null in other matches.
    virtual const EnemyDataScriptable* EnemyCatalogue() const { return nullptr; }
    // The wave-mode stage's drop manager; null in other matches.
    virtual IDropStats* StageDrops() const { return nullptr; }

protected:
    IGameManager() = default;

    // Makes this the running match manager.
    void TakeInstanceSlot() { instance_ = this; }

private:
    static inline engine::Ref<IGameManager> instance_;
};

inline IGameManager::~IGameManager() = default;
