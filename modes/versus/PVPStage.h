#pragma once
// The versus stage: the stage whose map templates the versus match plays on, and the opponents'
// records that the lobby writes before the scene loads (the match reads the first three).

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "interfaces/modes/StageScriptable.h"
#include "interfaces/profile/CarStatsScriptable.h"
#include "modes/versus/PvPPlayerInfo.h"

class PVPStage : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<PVPStage>& type);

    engine::AssetRef<StageScriptable> PVPMap;  // only its mapPrefabs are played
    // Cleared by the lobby before it gathers opponents; nothing reads it.
    std::vector<engine::AssetRef<CarStatsScriptable>> EnemyPlayersList;
    std::vector<PvPPlayerInfo> PvPPlayerList;  // in the order the lobby added them
};
