#pragma once
// The versus match manager: the match manager with the versus rules, pools and interface, the versus
// stage's maps, the user's car as the first of the four match cars, and the first-entry record of the
// versus mode.

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/math/Color.h"
#include "interfaces/hud/IPvPUIManager.h"
#include "interfaces/modes/PowerUp.h"
#include "modes/GameManager.h"
#include "modes/versus/PVPStage.h"

class PVPGameModeManager;
class PVPPoolingManager;

class PVPGameManager : public GameManager {
public:
    static void Describe(engine::TypeBuilder<PVPGameManager>& type);

    // The base's managers as the versus mode's own; null where the scene has another kind.
    engine::Ref<PVPGameModeManager> VersusRules;
    engine::Ref<PVPPoolingManager> VersusPools;
    engine::Ref<IPvPUIManager> VersusInterface;
    engine::AssetRef<PVPStage> CurrentStageData;
    std::vector<engine::Color> PlayerColors;  // by car index: the user's 0, the opponents' 1 to 3
    engine::AssetRef<PowerUp> FireTrail;      // for AddFireTrail

    // The running versus match manager; null outside versus matches.
    static PVPGameManager* Instance();

    // Also records the profile's first entry into the versus mode.
    void WakeStep() override;
    void SetInstance() override;
    void GetManagerScripts() override;
    void SpawnPlayer() override;
    // Every map of the stage, only the first active.
    void InitializeMap() override;
    void MakePlayersInvincible() override;
    void RemovePlayersInvincibility() override;

    // The colour of the car at that index of the car list; white past the list.
    engine::Color ColorOf(std::size_t index) const;

    // For whoever tests a build by hand; nothing in the game calls it.
    void AddFireTrail();
};
