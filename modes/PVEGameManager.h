#pragma once
// The wave mode's match manager: a match manager that also holds the stage of the run, from which the
// wave mode's pooling manager learns the enemy kinds to pool.

#include "combat/IPVEGameManager.h"
#include "modes/GameManager.h"

class PVEGameManager : public GameManager, public IPVEGameManager {
public:
    // The running wave-mode match manager; null outside wave-mode matches.
    static PVEGameManager* Instance();

    // Also makes the match a wave-mode one.
    void SetInstance() override;
};
