/*
 * Checks the comparison of stored and local progress against a real read from the backend. A
 * returning player is set up and loaded, the stored copy is read and found equal to the local one,
 * and then copies of the local one are changed to see which field names come back.
 */
#include "app/StoredProfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ReturningPlayer.h"
#include "app/tests/FreshDataFolder.h"
#include "profile/service/VXHProfile.h"

namespace {

using StoredProfileTest = apptest::FreshDataFolderTest;

TEST_F(StoredProfileTest, TheBackendsCopyAgreesWithTheLoadedProfileUntilOneSideMoves) {
    ASSERT_EQ(ReturningPlayer::SetUp(PackRecord()).outcome, ReturningPlayer::Outcome::SignedUp);
    StartUp();
    ASSERT_NE(VXH::VXHProfile::LocalPlayer(), nullptr);

    std::optional<StoredProfile> stored;
    bool answered = false;
    // The callback writes to locals by reference, so the test has to stay in scope until it has
    // run. The separate flag tells an answer of none from no answer yet.
    StoredProfile::Read([&](const std::optional<StoredProfile>& read) {
        stored = read;
        answered = true;
    });
    // The answer comes at a later dispatcher drain, so frames have to run before it can arrive.
    ASSERT_TRUE(RunFramesUntil([&] { return answered; }));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Gold, 2500);
    EXPECT_EQ(stored->Stages.size(), 4u);
    const StoredProfile local = StoredProfile::Of(VXH::VXHProfile::LocalPlayer()->ProfileStats);
    EXPECT_TRUE(stored->DifferencesFrom(local).empty());

    // Each field the summary compares is told apart by its name, a stage by any of its records' fields.
    const std::vector<std::pair<std::function<void(StoredProfile&)>, std::vector<std::string>>> changes = {
        {[](StoredProfile& p) { p.Gold += 1; }, {"Gold"}},
        {[](StoredProfile& p) { p.Gems -= 1; }, {"Gems"}},
        {[](StoredProfile& p) { p.XP += 10; }, {"XP"}},
        {[](StoredProfile& p) { p.Stages[0].HighestWave += 1; }, {"Stages"}},
        {[](StoredProfile& p) { p.Stages[1].Won = true; }, {"Stages"}},
        {[](StoredProfile& p) { p.Stages.pop_back(); }, {"Stages"}},
        {[](StoredProfile& p) { p.SelectedStageID = "Stage2"; }, {"SelectedStageID"}},
        {[](StoredProfile& p) { p.ActiveTutorialStage = 1; }, {"ActiveTutorialStage"}},
        {[](StoredProfile& p) {
             // Two changes at once: the names are expected in the order in which DifferencesFrom
             // lists its fields.
             p.Gold = 0;
             p.ActiveTutorialStage = 0;
         },
         {"Gold", "ActiveTutorialStage"}},
    };
    for (const auto& [change, expected] : changes) {
        // A fresh copy for each row keeps one change from showing up in the next row's
        // differences.
        StoredProfile moved = local;
        change(moved);
        EXPECT_EQ(stored->DifferencesFrom(moved), expected);
    }
}

}  // namespace
