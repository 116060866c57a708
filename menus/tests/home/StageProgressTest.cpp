/*
 * Starts a home screen for profiles whose stages were updated before, at and after the game data's
 * time of 2000, and counts the backend calls that follow. The request goes out only when the
 * profile's time is strictly older, so an equal time asks for nothing. The game data and the
 * profile must be in place before the home screen is added.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/JDateTime.h"
#include "engine/core/SceneObject.h"
#include "menus/home/UI_HomeScreen.h"
#include "profile/GameStatics.h"
#include "profile/service/VXHProfile.h"
#include "profile/tests/ProfileFixture.h"

namespace {

// The home screen's start against the local backend, whose stage-progress function counts its calls.
class StageProgressTest : public VXH::testing::ProfileTest {};

TEST_F(StageProgressTest, TheHomeScreenAsksForTheStageProgressOnlyForNewerGameData) {
    StartOnline();
    Register("UpdateProfileStageProgress", 200);
    GameStatics& statics = engine::SceneObject::Create("GameStatics").AddComponent<GameStatics>();
    statics.GameData.emplace();
    statics.GameData->LastStageUpdateTime = Brackwyn::JDateTime(2000);
    struct Case {
        std::int64_t profileUpdated;
        std::size_t calls;
    };
    // A running total, since the backend's calls add up over the cases: 1, 1, 1, then 2.
    std::size_t calls = 0;
    for (const Case& test : std::vector<Case>{{1999, 1}, {2000, 0}, {2001, 0}, {0, 1}}) {
        SCOPED_TRACE("the profile's stages updated at " + std::to_string(test.profileUpdated));
        VXH::CollectiveProfile player;
        player.ProfileStats.LastStageUpdateTime = Brackwyn::JDateTime(test.profileUpdated);
        VXH::VXHProfile::SetLocalPlayer(player);
        engine::SceneObject& home = engine::SceneObject::Create("Home");
        home.AddComponent<UI_HomeScreen>();
        calls += test.calls;
        if (test.calls > 0) {
            EXPECT_TRUE(RunFramesUntil([&] { return Calls("UpdateProfileStageProgress").size() == calls; }));
        }
        // Gives a late or repeated call time to appear, which the wait above would not notice.
        RunFrames(30);
        EXPECT_EQ(Calls("UpdateProfileStageProgress").size(), calls);
        engine::Engine::Get().Destroy(home);
    }
}

}  // namespace
