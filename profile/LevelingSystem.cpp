/*
 * Works out level and bounds on demand from one experience total through Equations, and spots a
 * level-up by comparing that total with a cached bound. AddXP raises the total, then either clears
 * the device's mark or runs LevelUp, which sets it; HasLeveledUp later consumes the mark and
 * refreshes the cache. UpdatedCashedValues has to run before AddXP and RewardAmount, which both
 * rely on cached values.
 */
#include "profile/LevelingSystem.h"

#include "common/rules/GameDataRecords.h"
#include "engine/content/TypeRegistry.h"
#include "platform/prefs/Preferences.h"
#include "profile/Equations.h"
#include "profile/GameStatics.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/service/VXHProfile.h"

namespace {

constexpr const char* kLevelUpMark = "HasLeveledUp";

const VXH::ProfileStats* Stats() {
    const VXH::CollectiveProfile* player = VXH::VXHProfile::LocalPlayer();
    return player != nullptr ? &player->ProfileStats : nullptr;
}

// The player's holdings, which keep the experience total; null before the statics have them.
Inventory* Holdings() {
    GameStatics* statics = GameStatics::Instance();
    return statics != nullptr ? statics->InventoryScriptable.Get() : nullptr;
}

}  // namespace

int LevelingSystem::ReturnXP() const {
    const Inventory* holdings = Holdings();
    return holdings != nullptr ? holdings->TotalXP : 0;
}

int LevelingSystem::CurrentLevel() const {
    return Equations::ReturnLevel(ReturnXP());
}

// The current level starts where the one below ends, so level 4 asks for level 3's requirement and
// level 1 for level 0's.
int LevelingSystem::MinXP() const {
    return Equations::ReturnRequiredXP(CurrentLevel() - 1);
}

int LevelingSystem::RequiredXP() const {
    return Equations::ReturnRequiredXP(CurrentLevel());
}

int LevelingSystem::LevelStartXP(int level) const {
    return Equations::ReturnXP(level);
}

// Uses the cached level, not the live one: cached at 3 with a gem base of 10, it gives 30 even if
// the total has since reached level 4.
int LevelingSystem::RewardAmount() const {
    const GameStatics* statics = GameStatics::Instance();
    const int gemBase = statics != nullptr && statics->GameData ? statics->GameData->Globals.GemBase
                                                                : GlobalVariables{}.GemBase;
    return CashedLevel * gemBase;
}

void LevelingSystem::UpdatedCashedValues() {
    CashedLevel = CurrentLevel();
    CashedXP = ReturnXP();
    CashedRequiredXP = RequiredXP();
    CashedMinXP = MinXP();
}

void LevelingSystem::AddXP(int addedXP) {
    if (Inventory* holdings = Holdings()) {
        holdings->TotalXP += addedXP;
    }
    // Reaching the cached bound is enough: with a bound of 100, 90 plus 10 runs LevelUp, while 90
    // plus 9 clears the mark.
    if (ReturnXP() < CashedRequiredXP) {
        platform::Preferences::Device().SetInt(kLevelUpMark, 0);
    } else {
        LevelUp();
    }
    OnUpdated.Raise();
}

void LevelingSystem::LevelUp() {
    VXH::ProfileStageRecords records;
    const VXH::ProfileStats* stats = Stats();
    const int unlockedStages = stats != nullptr ? static_cast<int>(stats->Stages.size()) : 0;
    records.LogEvent("PlayerLevelUp", {{"PlayerLevel", CurrentLevel()}, {"UnlockedStages", unlockedStages}},
                     IStageRecords::Backend | IStageRecords::Social);
    platform::Preferences::Device().SetInt(kLevelUpMark, 1);
    OnLeveled.Raise();
    if (records.TutorialComplete()) {
        records.AddTracker("Level_Up", 1);
    }
}

bool LevelingSystem::HasLeveledUp() {
    platform::Preferences& device = platform::Preferences::Device();
    const bool leveled = device.HasKey(kLevelUpMark) && device.GetInt(kLevelUpMark) > 0;
    if (leveled) {
        // Cleared before the event, so a listener that asks again gets false.
        device.SetInt(kLevelUpMark, 0);
        OnLeveled.Raise();
    }
    // Comes after OnLeveled, so its listeners still read the cached values from before this
    // refresh.
    UpdatedCashedValues();
    return leveled;
}

void LevelingSystem::Describe(engine::TypeBuilder<LevelingSystem>& type) {
    type.Base<ILevelingSystem>();
}
