#pragma once
// What lower code reaches of the wave mode's rules (modes/WaveManager.h), the game mode of wave-mode
// matches, found through the running match manager's game mode.

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"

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

protected:
    IWaveManager() = default;
};

inline IWaveManager::~IWaveManager() = default;
