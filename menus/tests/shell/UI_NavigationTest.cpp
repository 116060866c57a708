/*
 * Drives the menu's navigation bar the way a player would and checks where it comes to rest. Each
 * test starts from a loaded menu on the Home tab, taps a tab or button, runs enough frames for the
 * animation to end, and then usually calls ExpectSettledOn, which gathers the conditions of a menu
 * at rest. Checks made right after a tap, before any frame runs, cover what must change at once.
 * Waits are built from the durations the menu classes publish plus a frame or two, so they follow
 * when those durations change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Extensions.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"
#include "menus/screens/UI_GarageScreen.h"
#include "menus/screens/UI_Leaderboard.h"
#include "menus/screens/UI_MapsScreen.h"
#include "menus/screens/UI_Options.h"
#include "menus/tests/shell/MenuFixture.h"

namespace {

using menus::testing::MenuTest;

constexpr int kStore = UI_Navigation::StoreTab;
constexpr int kHome = UI_Navigation::HomeTab;
constexpr int kGarage = UI_Navigation::GarageTab;
constexpr int kMissions = UI_Navigation::MissionsTab;
constexpr double kSlide = UI_Navigation::kSlideSeconds;

class UI_NavigationTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        LoadMenu();
    }

    void TapTab(int index) { Tap(Navigation().Button(index)->Owner()); }
    // Every tab screen that is active, in tab order.
    std::vector<int> ActiveTabs() const {
        // The loop relies on Store being the lowest tab index and Missions the highest; a tab
        // outside that range would go unnoticed.
        std::vector<int> active;
        for (int index = kStore; index <= kMissions; ++index) {
            if (TabScreen(index).ActiveSelf()) {
                active.push_back(index);
            }
        }
        return active;
    }
    bool ToggleOn(int index) const { return Navigation().Button(index)->thisToggle->IsOn(); }
    bool Blocked() const { return Navigation().ScreenBlocker->ActiveSelf(); }
    // Where the tab's screen sits across the screen.
    float ScreenX(int index) const { return Navigation().Button(index)->RectScreen->anchoredPosition.x; }
    // The current tab, with the others idle: one screen shown at rest and the blocker off.
    void ExpectSettledOn(int index) const {
        EXPECT_EQ(Navigation().CurrentScreenIndex(), index);
        // Comparing the whole list also catches an old screen that was left active beside the new
        // one.
        EXPECT_EQ(ActiveTabs(), std::vector<int>{index});
        EXPECT_FLOAT_EQ(ScreenX(index), 0.0f);
        EXPECT_TRUE(ToggleOn(index));
        EXPECT_FALSE(Blocked());
        EXPECT_TRUE(Navigation().CanPress);
    }
};

TEST_F(UI_NavigationTest, TheMenuOpensOnHomeWithThePlayersNameAndItsCurrenciesCountedUp) {
    ExpectSettledOn(kHome);
    EXPECT_EQ(Navigation().NameText->text, "Tester");
    // The amounts count up from the moment the menu opens, so the test waits until they have
    // reached the returning player's 100 gold and 20 gems.
    RunFor(4.0);
    EXPECT_EQ(Navigation().GoldText->text, "100");
    EXPECT_EQ(Navigation().GemText->text, "20");
}

// Menu code reads the player's items through the garage; they are only current in the asset that the
// game statics rebuild at each profile load.
TEST_F(UI_NavigationTest, TheGarageReadsTheCataloguesTheGameStaticsKeepCurrent) {
    const UI_GarageScreen& garage = *Menu().GarageScreen;
    EXPECT_EQ(garage.PlayerInventory.Get(), content_->FindAsset<Inventory>("Catalogues/Inventory"));
    EXPECT_EQ(garage.CarsSciptable.Get(), statics_->CarsSciptable.Get());
}

TEST_F(UI_NavigationTest, ANewTabSlidesInFromItsSideWhileTheOldOneLeavesByTheOther) {
    const float width = engine::Screen::Size().x;
    // Each pair starts where the previous one ended, beginning from Home, so the pairs cannot be
    // reordered freely. They cover neighbours, longer jumps and both directions.
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{kHome, kStore},
                                                                   {kStore, kMissions},
                                                                   {kMissions, kStore},
                                                                   {kStore, kGarage},
                                                                   {kGarage, kHome}}) {
        SCOPED_TRACE("from tab " + std::to_string(from) + " to " + std::to_string(to));
        // Multiplying by side lets one set of checks serve both directions. From Store to Missions
        // side is 1: the new screen starts at +width and the old one moves to negative x. From
        // Missions to Store side is -1: the new one starts at -width and the old one moves to
        // positive x.
        const float side = from < to ? 1.0f : -1.0f;
        TapTab(to);
        EXPECT_FLOAT_EQ(ScreenX(to), side * width);
        EXPECT_TRUE(Blocked());
        EXPECT_FALSE(Navigation().CanPress);
        RunFor(kSlide / 2);
        EXPECT_EQ(ActiveTabs().size(), 2u);
        EXPECT_LT(side * ScreenX(from), 0.0f) << "the old screen leaves by the other side";
        EXPECT_GT(side * ScreenX(to), 0.0f);
        // The two extra frames absorb the rounding in RunFor and give the slide's end a frame in
        // which to run.
        RunFor(kSlide / 2 + 2 * kFrame);
        ExpectSettledOn(to);
    }
}

TEST_F(UI_NavigationTest, TheCurrentTabIgnoresItsOwnTap) {
    TapTab(kHome);
    // The blocker would come on in the same call if a slide had started.
    EXPECT_FALSE(Blocked());
    RunFor(kSlide);
    ExpectSettledOn(kHome);
}

TEST_F(UI_NavigationTest, ATabTappedDuringASlideIsIgnoredAndWorksAfterwards) {
    TapTab(kGarage);
    // Two frames in, the slide is still under way. The second tap is dropped and not queued: after
    // the full slide time the menu rests on Garage, and Missions opens only when it is tapped
    // again.
    RunFrames(2);
    TapTab(kMissions);
    EXPECT_FALSE(ToggleOn(kMissions)) << "the toggle group stays with the tab being opened";
    EXPECT_TRUE(ToggleOn(kGarage));
    RunFor(kSlide + 2 * kFrame);
    ExpectSettledOn(kGarage);

    TapTab(kMissions);
    RunFor(kSlide + 2 * kFrame);
    ExpectSettledOn(kMissions);
}

TEST_F(UI_NavigationTest, TheGoldCounterTheGiftAndTheOffersOpenTheStore) {
    for (const char* button : {"Header/Gold", "Screens/Home/GiftButton", "Screens/Home/OffersButton"}) {
        SCOPED_TRACE(button);
        Tap(button);
        RunFor(kSlide + 2 * kFrame);
        ExpectSettledOn(kStore);
        // Going back to Home gives the next button the same starting point.
        TapTab(kHome);
        RunFor(kSlide + 2 * kFrame);
        ExpectSettledOn(kHome);
    }
}

TEST_F(UI_NavigationTest, ATabClosesAnOpenLeaderboard) {
    Tap("Screens/Home/LeaderboardButton");
    EXPECT_TRUE(Menu().Leaderboard->ThisObject->ActiveSelf());
    // With the leaderboard open no tab screen is active at all, so the list is empty.
    EXPECT_EQ(ActiveTabs(), std::vector<int>{}) << "the leaderboard takes the tab's place";

    TapTab(kGarage);
    // The leaderboard closes within the tap itself; only the slide to Garage needs frames.
    EXPECT_FALSE(Menu().Leaderboard->ThisObject->ActiveSelf());
    RunFor(kSlide + 2 * kFrame);
    ExpectSettledOn(kGarage);
}

TEST_F(UI_NavigationTest, ATabClosesAnOpenStageSelectionThroughTheBackButton) {
    Tap("Screens/Home/SelectedMapButton");
    ASSERT_TRUE(Menu().MapsScreen->Owner().ActiveSelf());
    EXPECT_TRUE(Navigation().BackButton->Owner().ActiveSelf());
    EXPECT_FALSE(Navigation().XPHolder->ActiveSelf());

    TapTab(kStore);
    // The stage selection leaves over its own exit time, unlike the leaderboard. That wait must
    // also be enough for Store to settle. The back button and the XP holder swap places: one shows
    // exactly while the other is hidden.
    RunFor(UI_MapsScreen::kExitSeconds + 2 * kFrame);
    EXPECT_FALSE(Menu().MapsScreen->Owner().ActiveSelf());
    EXPECT_FALSE(Navigation().BackButton->Owner().ActiveSelf());
    EXPECT_TRUE(Navigation().XPHolder->ActiveSelf());
    ExpectSettledOn(kStore);
}

TEST_F(UI_NavigationTest, APopUpOpenedAndClosedIsBackAtItsSizeInactive) {
    UI_Options& options = *Menu().Owner().FindChild("Options")->GetComponent<UI_Options>();
    // The size is taken before the first opening, as the animation changes sizeDelta itself. The
    // second round then also shows that the first one left nothing altered.
    const engine::Vec2 size = options.Holder->sizeDelta;
    for (const char* closer : {"Options/Backdrop", "Options/Box/BackButton"}) {
        SCOPED_TRACE(closer);
        Tap("Screens/Home/OptionsButton");
        RunFrames(1);
        EXPECT_LT(options.Holder->sizeDelta.x, size.x) << "the box grows as it opens";
        RunFor(UI_SubScreen::kOpenSeconds + kFrame);
        EXPECT_EQ(options.Holder->sizeDelta, size);
        EXPECT_FLOAT_EQ(options.Holder->anchoredPosition.y, 0.0f);
        EXPECT_FLOAT_EQ(options.Background->color.a, UI_SubScreen::kBackdropAlpha);
        EXPECT_TRUE(options.OptionsMenu->ActiveSelf());

        Tap(closer);
        RunFor(UI_SubScreen::kBackdropFadeOutSeconds + kFrame);
        EXPECT_FALSE(options.ThisObject->ActiveSelf());
        EXPECT_EQ(options.Holder->sizeDelta, size);
        EXPECT_EQ(options.Holder->anchoredPosition, (engine::Vec2{0.0f, 0.0f}));
        EXPECT_FLOAT_EQ(options.Background->color.a, 0.0f);
        // A listener left behind would run again at the next close, so each round must end with
        // none.
        EXPECT_EQ(options.OnHide.Count(), 0u);
    }
}

// The header counts from what the profile held, so a shortened amount on show never restarts it.
TEST_F(UI_NavigationTest, TheHeaderCountsFromTheProfilesOldAmount) {
    // The count that starts with the menu has to finish first, or it would mix with the first
    // change.
    RunFor(4.0);
    struct Case {
        const char* change;
        std::function<void(UI_Navigation&, VXH::ProfileStats&)> apply;
        std::int64_t from;
        std::int64_t to;
    };
    // The cases build on one another: gold goes 100, 150, 250,150, 251,150. UpdateGold and
    // UpdateGems take an amount away and change the profile themselves, so -50 adds 50.
    // UpdateCurrencies is called after the profile was raised and gets the amount granted, so the
    // count starts at 250,150 - 250,000 = 150.
    for (const Case& change : std::vector<Case>{
             {"gold taken -50", [](UI_Navigation&nav, VXH::ProfileStats&) { nav.UpdateGold(-50); }, 100, 150},
             {"gems taken 15", [](UI_Navigation&nav, VXH::ProfileStats&) { nav.UpdateGems(15); }, 20, 5},
             {"250,000 gold granted",
              [](UI_Navigation&nav, VXH::ProfileStats&stats) {
                  stats.Gold += 250'000;
                  nav.UpdateCurrencies(250'000, 0);
              },
              150, 250'150},
             {"1,000 more on a shortened amount",
              [](UI_Navigation&nav, VXH::ProfileStats&stats) {
                  stats.Gold += 1'000;
                  nav.UpdateCurrencies(1'000, 0);
              },
              250'150, 251'150}}) {
        SCOPED_TRACE(change.change);
        // The label decides which counter is checked, so a gem case must have "gems" in its name
        // and a gold case must not.
        const bool gems = std::string(change.change).find("gems") != std::string::npos;
        engine::Text& text = gems ? *Navigation().GemText : *Navigation().GoldText;
        change.apply(Navigation(), Stats());
        EXPECT_EQ(gems ? Stats().Gems : Stats().Gold, change.to);
        RunFrames(1);
        EXPECT_EQ(text.text, Brackwyn::Common::Extensions::ToKFormat(change.from))
            << "the first frame shows the start";
        RunFor(4.0);
        EXPECT_EQ(text.text, Brackwyn::Common::Extensions::ToKFormat(change.to));
    }
}

}  // namespace
