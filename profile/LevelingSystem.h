#pragma once
// The player's level from the experience total, with a cached copy of level and bounds for widgets,
// and the level-up mark the device keeps (under "HasLeveledUp") until a screen shows it. One lives in
// the menu and one in each match scene.
//
// Until the inventory keeps the experience here, the total is a new player's: none.

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "interfaces/profile/ILevelingSystem.h"

class LevelingSystem : public ILevelingSystem {
public:
    static void Describe(engine::TypeBuilder<LevelingSystem>& type);

    int CashedLevel = 0;
    int CashedXP = 0;
    int CashedRequiredXP = 0;   // where the level after CashedLevel begins
    int CashedMinXP = 0;        // where CashedLevel began
    engine::Event<> OnLeveled;  // a level-up, or its mark consumed

    int ReturnXP() const;
    int CurrentLevel() const;
    int MinXP() const;
    int RequiredXP() const;

    void UpdatedCashedValues();
    bool HasLeveledUp() override;
};
