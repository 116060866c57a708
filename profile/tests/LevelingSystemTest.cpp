#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "platform/prefs/Preferences.h"
#include "profile/LevelingSystem.h"
#include "testkit/TemporaryPreferences.h"

namespace {

TEST(LevelingSystemTest, TheLevelUpMarkIsShownOnceAndEveryAnswerRefreshesTheCache) {
    testkit::TemporaryPreferences device("leveling");
    engine::Engine engine;
    LevelingSystem& levels = engine::SceneObject::Create("LevelSystem").AddComponent<LevelingSystem>();
    int shown = 0;
    levels.OnLeveled.Add(std::function<void()>([&shown] { ++shown; }));

    EXPECT_FALSE(levels.HasLeveledUp()) << "no mark on a fresh device";
    EXPECT_EQ(levels.CashedLevel, 1);
    EXPECT_EQ(levels.CashedMinXP, 0);
    EXPECT_EQ(levels.CashedRequiredXP, 160);

    platform::Preferences::Device().SetInt("HasLeveledUp", 1);
    EXPECT_TRUE(levels.HasLeveledUp());
    EXPECT_EQ(platform::Preferences::Device().GetInt("HasLeveledUp", -1), 0);
    EXPECT_FALSE(levels.HasLeveledUp()) << "the mark is consumed";
    EXPECT_EQ(shown, 1);
}

}  // namespace
