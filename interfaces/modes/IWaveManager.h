#pragma once
// What lower code reaches of the wave mode's rules (modes/WaveManager.h), the game mode of wave-mode
// matches, found through the running match manager's game mode.

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "interfaces/enemies/EnemyTypes.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"

class BaseEnemyClass;
class EnemyFormations;

class IWaveManager : public IGameModeManager {
public:
    static void Describe(engine::TypeBuilder<IWaveManager>& type);

    // Pure, so that content can name the type but not make one.
    ~IWaveManager() override = 0;

    // The wave rules of the running match; null outside wave-mode matches.
    static IWaveManager* OfMatch() {
        const IGameManager* match = IGameManager::Instance();
        return match != nullptr ? dynamic_cast<IWaveManager*>(match->GameModeManager.Get()) : nullptr;
    }

    engine::Event<> OnWaveStart;  // raised when a wave starts; cleared when the wave manager goes
    // Raised after each cleared wave: lying drops are collected, the player's status effect and
    // timed boosts end. Cleared when the wave manager goes.
    engine::Event<> OnWaveReset;
    // Raised after each cleared wave with the number of waves cleared in the run. Cleared when the
    // wave manager goes.
    engine::Event<int> callOnWaveEnd;
    int roundNumber = 0;              // index of the current round among the stage's rounds
    int currentWaveNumber = 0;        // index of the current wave among the round's waves
    int actualCurrentWaveNumber = 0;  // waves cleared in the run: the current wave's index in the stage
    int totalWaveCount = 0;           // the stage's waves, counted at the start
    bool waveActive = false;          // a wave has been called and has not ended
    bool bossActive = false;          // the stage's final wave has begun
    bool leveling = false;            // a level-up's power-up pick is pending; no wave ends meanwhile
    bool isRevived = false;           // the revive offer has been made in this run
    bool isGivenLife = false;         // the end-of-round extra-life offer has been made in this run
    bool UnlockedLevel = false;       // this win unlocked a stage; the win animation sets it

    // The formation of the current wave of the running stage; null when there is none.
    const EnemyFormations* CurrentWave() const;

    // The rewards of a killed enemy of that role: drops, gold, experience and the kill's record.
    virtual void DropItem(BaseEnemyClass& vehicle, EnemyCategory category) = 0;
    // The wave screen's boss bar shows `remainingHealth` (0 to 1). The bosses' hit events with their
    // remaining health are subscribed to it; a boss that hands its role on moves the subscription.
    virtual void UpdateBossHealth(float remainingHealth);
    // What the wave display's animations call: the wave after the count-down, and the boss's
    // introduction once the display has made way for it.
    virtual void CallWave() = 0;
    virtual void CallFinalWaveRoutine() = 0;

protected:
    IWaveManager() = default;
};

inline IWaveManager::~IWaveManager() = default;
