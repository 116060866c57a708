#include "autoplay/HomeScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Autopilot.h"
#include "menus/tests/shell/MenuFixture.h"
#include "profile/GameStatics.h"

namespace {

using menus::testing::MenuTest;

// The menu as the game loads it, every stage open, and the autopilot started on it.
class HomeScreenTest : public MenuTest {};

TEST_F(HomeScreenTest, ThePilotStepsTheArrowsToTheWantedStageAndPressesPlayOnce) {
    struct Case {
        const char* selected;  // the profile's stage as the menu opens
        const char* wanted;    // "" for the default
        int index;             // the wanted stage's place
    };
    for (const Case& test :
         std::vector<Case>{{"Stage1", "Stage3", 2}, {"Stage4", "", 0}, {"Stage2", "Stage2", 1}}) {
        SCOPED_TRACE(std::string(test.selected) + " to '" + test.wanted + "'");
        VXH::CollectiveProfile player = ReturningPlayer();
        player.ProfileStats.Stages = {VXH::StageData("Stage1", 7), VXH::StageData("Stage2", 0),
                                      VXH::StageData("Stage3", 0), VXH::StageData("Stage4", 0)};
        player.ProfileStats.SelectedStageID = test.selected;
        // The curtain of the case before is up again, as after a scene load.
        curtain_->IsLoading = false;
        loadedScene = -1;
        LoadMenu(player);
        const int curtains = curtain_->shown;
        Autopilot& pilot = Autopilot::Start();
        pilot.WantStage(test.wanted);

        RunFor(2.0);
        EXPECT_EQ(Home().mapIndex, test.index);
        EXPECT_EQ(Stats().SelectedStageID, statics_->StageScriptables[test.index]->ID);
        EXPECT_EQ(curtain_->shown, curtains + 1) << "play was pressed once";
        curtain_->LetSceneLoad();
        RunFor(UI_HomeScreen::kSceneMoveDelay + 4 * kFrame);
        EXPECT_EQ(loadedScene, GameStatics::GameScene);
        EXPECT_EQ(curtain_->shown, curtains + 1);
        engine::Destroy(pilot.Owner());
        RunFrames(1);
    }
}

}  // namespace
