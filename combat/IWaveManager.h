#pragma once
// What combat reaches of the wave mode's rules (modes/WaveManager.h). The wave manager is a game-mode
// manager already, so this is not a second component base but a part it mixes in, found through the
// running wave-mode match manager's game mode.

#include "combat/IGameManager.h"
#include "combat/IGameModeManager.h"
#include "combat/IPVEGameManager.h"
#include "engine/core/Event.h"

class IWaveManager {
public:
    // The wave rules of the running wave-mode match; null outside wave-mode matches.
    static IWaveManager* Instance() {
        if (IPVEGameManager::Instance() == nullptr) {
            return nullptr;
        }
        return dynamic_cast<IWaveManager*>(IGameManager::Instance()->GameModeManager.Get());
    }

    engine::Event<> OnWaveStart;  // raised when a wave starts; cleared when the wave manager goes

protected:
    IWaveManager() = default;
    ~IWaveManager() = default;
    IWaveManager(const IWaveManager&) = delete;
    IWaveManager& operator=(const IWaveManager&) = delete;
};
