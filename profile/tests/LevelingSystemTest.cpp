/*
 * Checks how earned experience becomes a level, a level-up mark in the device preferences, and the
 * events, analytics and mission progress that go with them. AddXP measures the holdings against
 * the cached next level and sets the mark; HasLeveledUp later answers it, puts it back to 0 and
 * refreshes the Cashed fields. Since AddXP works from that cache, the fixture's Start ends with a
 * HasLeveledUp call to fill it. The first test sets the mark by hand, and the others reach it
 * through AddXP.
 */
#include "profile/LevelingSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "platform/prefs/Preferences.h"
#include "profile/GameStatics.h"
#include "profile/inventory/Inventory.h"
#include "profile/service/ProfileStageRecords.h"
#include "profile/tests/ProfileFixture.h"
#include "testkit/TemporaryPreferences.h"

namespace VXH::testing {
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
    // The default of -1 would show a missing key, so 0 means the mark was written back, not
    // deleted.
    EXPECT_EQ(platform::Preferences::Device().GetInt("HasLeveledUp", -1), 0);
    EXPECT_FALSE(levels.HasLeveledUp()) << "the mark is consumed";
    EXPECT_EQ(shown, 1);
}

// The holdings' experience, levelled with the default experience curve (80) and gem base (5), of a
// local profile in or past the tutorial.
class ProfileLevelingTest : public ProfileTest {
protected:
    // The holdings and the profile are in place before the last call, which caches the level for
    // `xp`: 150 gives level 1, with 160 as the next step. That call raises neither event, so both
    // counters still stand at 0 when a test begins.
    void Start(int xp, bool tutorialOver) {
        StartOnline();
        holdings.TotalXP = xp;
        engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>().InventoryScriptable =
            &holdings;
        CollectiveProfile player;
        player.ProfileStats.ActiveTutorialStage =
            tutorialOver ? ProfileStageRecords::kTutorialStagesCount : 0;
        player.ProfileStats.Missions.emplace();
        player.ProfileStats.Missions->ActiveMissions = {{"Level_Up", false, false, 0, 3}};
        VXHProfile::SetLocalPlayer(player);
        levels = &engine::SceneObject::Create("LevelSystem").AddComponent<LevelingSystem>();
        levels->OnUpdated.Add(std::function<void()>([this] { ++updates; }));
        levels->OnLeveled.Add(std::function<void()>([this] { ++levelUps; }));
        levels->HasLeveledUp();
    }

    static int Mark() { return platform::Preferences::Device().GetInt("HasLeveledUp", -1); }
    static int LevelUpTracker() {
        return VXHProfile::LocalPlayer()->ProfileStats.Missions->ActiveMissions[0].Tracker;
    }
    // Analytics arrive in batches, so they are flushed and awaited before the events inside each
    // batch are counted. StartOnline must have run, as the manager is used without a null check.
    int LevelUpEvents() {
        online::testing::FirebaseManager& manager = *online::testing::FirebaseManager::Instance();
        const platform::Task<void> sent = manager.FirebaseAppDI()->Events().Flush();
        EXPECT_TRUE(RunFramesUntil([&sent] { return sent.IsDone(); }));
        int count = 0;
        for (const nlohmann::json& batch :
             manager.LocalBackend()->Received(backend::Telemetry::Kind::Analytics)) {
            for (const nlohmann::json& event : batch["events"]) {
                count += event["name"] == "VXHEvents_PlayerLevelUp" ? 1 : 0;
            }
        }
        return count;
    }

    Inventory holdings;
    LevelingSystem* levels = nullptr;
    int updates = 0;
    int levelUps = 0;
};

TEST_F(ProfileLevelingTest, ReachingTheCachedNextLevelIsALevelUpShownOnceByTheNextAnswer) {
    Start(150, true);
    levels->AddXP(5);
    EXPECT_EQ(Mark(), 0);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(levelUps, 0);
    EXPECT_EQ(levels->CashedXP, 150) << "adding leaves the cache as it was";

    // 155 + 5 reaches the cached 160 exactly, which is enough. AddXP raises OnLeveled itself but
    // leaves the mark at 1 for the next HasLeveledUp.
    levels->AddXP(5);
    EXPECT_EQ(holdings.TotalXP, 160);
    EXPECT_EQ(VXHProfile::LocalPlayer()->ProfileStats.XP, 0) << "the profile takes it from the server";
    EXPECT_EQ(Mark(), 1);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(LevelUpTracker(), 1);
    EXPECT_EQ(LevelUpEvents(), 1);

    EXPECT_TRUE(levels->HasLeveledUp());
    EXPECT_EQ(levels->CashedLevel, 2);
    // The steps follow from the curve of 80: 80 × 1 × 2 = 160 and 80 × 2 × 3 = 480. The reward is
    // the level times the gem base, 2 × 5 = 10.
    EXPECT_EQ(levels->CashedMinXP, 160);
    EXPECT_EQ(levels->CashedRequiredXP, 480);
    EXPECT_EQ(levels->RewardAmount(), 10);
    EXPECT_FALSE(levels->HasLeveledUp());
}

TEST_F(ProfileLevelingTest, DuringTheTutorialALevelUpIsToldAndMarkedButNotCountedAsAMission) {
    // 470 lies in level 2, which runs from 160 to 480, so 10 more reaches level 3.
    Start(470, false);
    levels->AddXP(10);
    EXPECT_EQ(Mark(), 1);
    EXPECT_EQ(LevelUpEvents(), 1);
    EXPECT_EQ(LevelUpTracker(), 0);
    levels->HasLeveledUp();
    EXPECT_EQ(levels->RewardAmount(), 15) << "level 3 at the gem base 5";
}

}  // namespace
}  // namespace VXH::testing
