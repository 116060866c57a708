#include "profile/LevelingSystem.h"

#include "engine/content/TypeRegistry.h"
#include "platform/prefs/Preferences.h"
#include "profile/Equations.h"

namespace {

constexpr const char* kLevelUpMark = "HasLeveledUp";

}  // namespace

int LevelingSystem::ReturnXP() const {
    return 0;
}

int LevelingSystem::CurrentLevel() const {
    return Equations::ReturnLevel(ReturnXP());
}

int LevelingSystem::MinXP() const {
    return Equations::ReturnRequiredXP(CurrentLevel() - 1);
}

int LevelingSystem::RequiredXP() const {
    return Equations::ReturnRequiredXP(CurrentLevel());
}

void LevelingSystem::UpdatedCashedValues() {
    CashedLevel = CurrentLevel();
    CashedXP = ReturnXP();
    CashedRequiredXP = RequiredXP();
    CashedMinXP = MinXP();
}

bool LevelingSystem::HasLeveledUp() {
    platform::Preferences& device = platform::Preferences::Device();
    const bool leveled = device.HasKey(kLevelUpMark) && device.GetInt(kLevelUpMark) > 0;
    if (leveled) {
        device.SetInt(kLevelUpMark, 0);
        OnLeveled.Raise();
    }
    UpdatedCashedValues();
    return leveled;
}

void LevelingSystem::Describe(engine::TypeBuilder<LevelingSystem>& type) {
    type.Base<ILevelingSystem>();
}
