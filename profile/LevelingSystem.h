#pragma once
// The player's level from the experience total, with a cached copy of level and bounds for widgets,
// and the level-up mark the device keeps (under "HasLeveledUp") until a screen shows it. One lives in
// the menu and one in each match scene.
//
// The total is the player's holdings' (the game statics' inventory; none before there is one), which
// every profile load sets from the stored profile; what is added here counts until then. Nothing here
// writes to the profile.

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
    engine::Event<> OnUpdated;  // after every AddXP
    engine::Event<> OnLeveled;  // a level-up, or its mark consumed

    int ReturnXP() const;
    int CurrentXP() const override { return ReturnXP(); }
    int CurrentLevel() const override;
    int MinXP() const override;
    int RequiredXP() const override;
    int LevelStartXP(int level) const override;
    // CashedLevel times the game data's gem base.
    int RewardAmount() const override;

    void UpdatedCashedValues();
    void AddXP(int addedXP) override;
    // Tells analytics, marks the device, raises OnLeveled and, once the tutorial is over, counts the
    // "Level_Up" mission.
    void LevelUp();
    bool HasLeveledUp() override;
};
