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
    int roundNumber = 0;          // index of the current round among the stage's rounds
    int currentWaveNumber = 0;    // index of the current wave among the round's waves

    // The formation of the current wave of the running stage; null when there is none.
    const EnemyFormations* CurrentWave() const;

    // The rewards of a killed enemy of that role: drops, gold, experience and the kill's record.
    virtual void DropItem(BaseEnemyClass& vehicle, EnemyCategory category) = 0;

protected:
    IWaveManager() = default;
};

inline IWaveManager::~IWaveManager() = default;
