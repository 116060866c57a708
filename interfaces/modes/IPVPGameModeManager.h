#pragma once
// What lower code reaches of the versus rules (modes/PVPGameModeManager.h), through the match
// manager's GameModeManager: how many pickups of a kind lie on the map, which the opponents' trees ask
// before they go collecting, and the intro's beats that start the match.

#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"

class IPVPGameModeManager : public IGameModeManager {
public:
    // Pure, so that content can name the type but not make one.
    ~IPVPGameModeManager() override = 0;

    // The versus rules of the running match; null outside a versus match.
    static IPVPGameModeManager* OfMatch() {
        const IGameManager* match = IGameManager::Instance();
        return match != nullptr ? dynamic_cast<IPVPGameModeManager*>(match->GameModeManager.Get()) : nullptr;
    }

    // The occupied spawners of the first map holding a pickup of the kind (a Pickups value: 1 power-ups,
    // 2 specials); 0 for any other kind.
    virtual int GetPickupCount(int pickupType) = 0;
    // The intro's two beats: every car's engine starts, then the match.
    virtual void StartAllEngines() = 0;
    virtual void StartPVPMatch() = 0;

protected:
    IPVPGameModeManager() = default;
};

inline IPVPGameModeManager::~IPVPGameModeManager() = default;
