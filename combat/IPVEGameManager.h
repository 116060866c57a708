#pragma once
// What combat reaches of the wave-mode match manager (modes/PVEGameManager.h). That manager is a
// match manager already, so this is not a second component base but a part it mixes in, found
// through the running match manager.

#include "combat/IGameManager.h"
#include "combat/StageScriptable.h"
#include "engine/content/Asset.h"

class IPVEGameManager {
public:
    // The running wave-mode match manager; null outside wave-mode matches.
    static IPVEGameManager* Instance() { return dynamic_cast<IPVEGameManager*>(IGameManager::Instance()); }

    engine::AssetRef<StageScriptable> currentStageData;  // the stage of the run, chosen at its start

protected:
    IPVEGameManager() = default;
    ~IPVEGameManager() = default;
    IPVEGameManager(const IPVEGameManager&) = delete;
    IPVEGameManager& operator=(const IPVEGameManager&) = delete;
};
