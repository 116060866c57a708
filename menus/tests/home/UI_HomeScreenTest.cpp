/*
 * Exercises the home screen inside a loaded menu, partly by calling it and partly by tapping the
 * layout's buttons. Stage steps are followed through to the widgets, the player's stats and the
 * queued transactions. The other tests mostly vary the profile given to LoadMenu and check what
 * the screen opens, locks, shows in place of missing entries, or loads on play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "menus/screens/UI_PVPLobby.h"
#include "menus/tests/shell/MenuFixture.h"
#include "online/social/PlayerInfo.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using Brackwyn::SocialNetwork::TutorialType;
using menus::testing::MenuTest;

class UI_HomeScreenTest : public MenuTest {
protected:
    // The stage ids of the SetStage transactions queued so far, in order.
    static std::vector<std::string> QueuedStages() {
        std::vector<std::string> stages;
        for (const VXH::Transaction& transaction : VXH::TransactionManager::Instance().Transactions) {
            if (transaction.Type == VXH::Transaction::TransactionType::SetStage) {
                const auto body =
                    Brackwyn::Common::RecordJson::Read<VXH::SetStageTransaction>(transaction.Body);
                // An unreadable body still takes its place in the list, so the comparison with the
                // expected ids fails instead of the transaction being passed over.
                stages.push_back(body ? body.value->ID : "unreadable");
            }
        }
        return stages;
    }
    const StageScriptable& Stage(int index) const { return *statics_->StageScriptables[index]; }
    bool Locked() const { return Home().mapLock->ActiveSelf(); }
    // Needs both the button's interactable state and its running animator. A locked stage passes
    // the negative check as soon as one of the two is off.
    bool Playable() const {
        return Home().PlayButton->Interactable() &&
               Home().PlayButton->GetComponent<engine::Animator>()->Enabled();
    }
};

TEST_F(UI_HomeScreenTest, StepsOntoUnlockedStagesChooseThemAndLockedOnesShowTheLock) {
    LoadMenu();
    ASSERT_EQ(Home().mapIndex, 0);
    struct Step {
        bool right;
        int shown;
        bool locked;
        const char* selected;
        std::vector<std::string> queued;
    };
    // The queued ids are the whole list so far, not what the step added. Stepping left from the
    // first stage or right from the last stays put and queues nothing. Stages 2 and 3 are locked,
    // so Stage2 stays selected while they are shown, and stepping back onto it queues it once more
    // although it was selected all along.
    for (const Step& step : std::vector<Step>{
             {false, 0, false, "Stage1", {}},
             {true, 1, false, "Stage2", {"Stage2"}},
             {true, 2, true, "Stage2", {"Stage2"}},
             {true, 3, true, "Stage2", {"Stage2"}},
             {true, 3, true, "Stage2", {"Stage2"}},
             {false, 2, true, "Stage2", {"Stage2"}},
             {false, 1, false, "Stage2", {"Stage2", "Stage2"}},
             {false, 0, false, "Stage1", {"Stage2", "Stage2", "Stage1"}},
         }) {
        SCOPED_TRACE("a step " + std::string(step.right ? "right" : "left") + " to " +
                     std::to_string(step.shown));
        Home().DisplayMap(step.right);
        EXPECT_EQ(Home().mapIndex, step.shown);
        EXPECT_EQ(Home().SelectedMap->sprite, Stage(step.shown).StageSprite);
        EXPECT_EQ(Home().MapTitle->texts, Stage(step.shown).Title);
        EXPECT_EQ(Locked(), step.locked);
        EXPECT_EQ(Playable(), !step.locked);
        EXPECT_EQ(Stats().SelectedStageID, step.selected);
        EXPECT_EQ(QueuedStages(), step.queued);
    }
}

TEST_F(UI_HomeScreenTest, TheArrowsOfTheLayoutStep) {
    LoadMenu();
    // Goes through the layout's own buttons, so this also checks that each arrow is wired to the
    // step in its direction.
    Tap("Screens/Home/RightArrow");
    EXPECT_EQ(Home().mapIndex, 1);
    Tap("Screens/Home/LeftArrow");
    EXPECT_EQ(Home().mapIndex, 0);
}

TEST_F(UI_HomeScreenTest, VersusOpensOnceTheFirstStagePassedWaveSix) {
    struct Case {
        const char* name;
        std::vector<VXH::StageData> stages;
        bool open;
    };
    // Wave 6 itself is not enough; 7 is the first value that opens versus. A profile without
    // stages keeps it locked and also logs an error.
    for (const Case& test : std::vector<Case>{{"wave 6", {VXH::StageData("Stage1", 6)}, false},
                                              {"wave 7", {VXH::StageData("Stage1", 7)}, true},
                                              {"no stages", {}, false}}) {
        SCOPED_TRACE(test.name);
        // Must exist before LoadMenu, since the error is logged while the menu loads. A new
        // capture for each case keeps an earlier case's message out of the check.
        engine::LogCapture log;
        VXH::CollectiveProfile player = ReturningPlayer();
        player.ProfileStats.Stages = test.stages;
        LoadMenu(player);
        EXPECT_EQ(Home().PvpPlayButton->Interactable(), test.open);
        EXPECT_EQ(Home().PvpLock->ActiveSelf(), !test.open);
        // Checked in both directions: the error has to be absent when the profile has stages.
        EXPECT_EQ(log.Contains(engine::LogLevel::Error, "no stages"), test.stages.empty());
    }
}

// Look-ups the catalogues cannot answer show their first entry and say so.
TEST_F(UI_HomeScreenTest, AStageOrCarTheGameLacksShowsTheFirstOne) {
    struct Case {
        const char* name;
        std::function<void(VXH::ProfileStats&)> change;
        const char* error;
    };
    for (const Case& test : std::vector<Case>{
             {"unknown stage", [](VXH::ProfileStats& stats) { stats.SelectedStageID = "Nowhere"; },
              "no stage \"Nowhere\""},
             {"unknown car", [](VXH::ProfileStats& stats) { stats.EquippedCar->ID = "Ghost"; },
              "no car \"Ghost\""},
             {"no car", [](VXH::ProfileStats& stats) { stats.EquippedCar.reset(); }, "no car \"\""}}) {
        SCOPED_TRACE(test.name);
        engine::LogCapture log;
        VXH::CollectiveProfile player = ReturningPlayer();
        test.change(player.ProfileStats);
        LoadMenu(player);
        EXPECT_EQ(Home().mapIndex, 0);
        EXPECT_EQ(Home().SelectedMap->sprite, Stage(0).StageSprite);
        // Stage and car are both checked in each case, so a failed look-up of one must not disturb
        // the other.
        EXPECT_EQ(Home().SelectedCar->sprite, statics_->CarsSciptable->TotalCars.front()->UIDisplay);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, test.error));
    }
}

TEST_F(UI_HomeScreenTest, TheCarButtonOpensTheGarage) {
    LoadMenu();
    Tap("Screens/Home/SelectedCarButton");
    // The garage tab is reached by a slide, so the check waits for its full length and two frames
    // more.
    RunFor(UI_Navigation::kSlideSeconds + 2 * kFrame);
    EXPECT_EQ(Navigation().CurrentScreenIndex(), UI_Navigation::GarageTab);
    EXPECT_TRUE(TabScreen(UI_Navigation::GarageTab).ActiveSelf());
}

// Play brings the curtain down, and a second later the scene of the player's progress loads.
TEST_F(UI_HomeScreenTest, PlayLoadsTheTutorialTheVersusOrTheWaveScene) {
    struct Case {
        int tutorialStage;
        TutorialType tutorial;
        bool lobbyReady;
        int scene;
    };
    // The tutorial scene needs both stage 0 and the long tutorial, and then wins even over a ready
    // lobby. In the other cases the lobby decides: ready gives the versus scene, otherwise the
    // wave scene. At stage 1 the long type no longer matters.
    for (const Case& test : std::vector<Case>{
             {0, TutorialType::LongTutorial, false, GameStatics::TutorialScene},
             {0, TutorialType::LongTutorial, true, GameStatics::TutorialScene},
             {0, TutorialType::ShortTutorial, false, GameStatics::GameScene},
             {0, TutorialType::None, true, GameStatics::PVPScene},
             {1, TutorialType::LongTutorial, false, GameStatics::GameScene},
             {3, TutorialType::LongTutorial, true, GameStatics::PVPScene},
         }) {
        SCOPED_TRACE("tutorial stage " + std::to_string(test.tutorialStage) + ", type " +
                     std::to_string(static_cast<int>(test.tutorial)) +
                     (test.lobbyReady ? ", lobby ready" : ""));
        VXH::CollectiveProfile player = ReturningPlayer();
        player.ProfileStats.ActiveTutorialStage = test.tutorialStage;
        LoadMenu(player);
        // Installing the profile refreshes its player record, which sets the type; the record's own
        // value is what the scene move reads.
        VXH::VXHProfile::LocalPlayer()->PlayerInfo.TutorialType = test.tutorial;
        Menu().PvpLobby->isReady = test.lobbyReady;
        // The curtain's count runs on through the cases, so only the difference tells what this
        // press did.
        const int curtains = curtain_->shown;
        // Marks that no scene has been loaded; without it the previous case's scene would still be
        // here and fail the checks made before the move.
        loadedScene = -1;

        Tap("Screens/Home/PlayButton");
        Tap("Screens/Home/PlayButton");
        EXPECT_EQ(curtain_->shown, curtains + 1) << "a second press does nothing";
        // A full delay passes with the curtain still coming down, which shows that the delay does
        // not start with the press.
        RunFor(UI_HomeScreen::kSceneMoveDelay);
        EXPECT_EQ(loadedScene, -1) << "nothing leaves before the curtain is down";
        curtain_->LetSceneLoad();
        // The delay counts from LetSceneLoad. This stops two frames short of its end, and the next
        // run goes two frames past it, so the load has to fall within that window.
        RunFor(UI_HomeScreen::kSceneMoveDelay - 2 * kFrame);
        EXPECT_EQ(loadedScene, -1);
        RunFor(4 * kFrame);
        EXPECT_EQ(loadedScene, test.scene);
    }
}

}  // namespace
