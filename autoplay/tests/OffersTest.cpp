/*
 * Checks how the running autopilot answers the offers made during a run. The fixture starts it
 * after the base set-up, so it is already at work when a test opens the revive or extra life menu.
 * Each test sets up the ads first, and the purse where it matters, then opens the offer, waits
 * with Settle for it to end and reads the outcome from the records.
 */
#include <gtest/gtest.h>

#include <vector>

#include "autoplay/Autopilot.h"
#include "hud/tests/screens/InRunOffers.h"

namespace {

using hud::testing::InRunOffersTest;
using platform::AdAnswers;
using platform::AdFormat;

class AutopilotOffersTest : public InRunOffersTest {
protected:
    void SetUp() override {
        InRunOffersTest::SetUp();
        Autopilot::Start();
    }
};

TEST_F(AutopilotOffersTest, TheReviveIsTakenByTheVideoWhenThereIsOne) {
    StartAds();
    Dying();
    revive->ShowReviveMenu();
    // A closed canvas doesn't tell a revive from a death, so the checks below look at both the car
    // and the recorded revive.
    ASSERT_TRUE(Settle([this] { return !Open(revive->reviveMenuCanvas.Get()); }, 40));
    EXPECT_FALSE(Died());
    EXPECT_EQ(records.revives.size(), 1u);
    EXPECT_EQ(records.revives[0].type, IStageRecords::ReviveType::WatchAd);
}

TEST_F(AutopilotOffersTest, WithoutAVideoTheReviveIsGivenUpOnceThatWakes) {
    Network().SetAnswers(AdFormat::Rewarded, {false, 0.0, AdAnswers::Show::Rewarded});
    StartAds();
    // One gem short, 24 against a price of 25, closes the way by gems too and leaves only the
    // give-up.
    records.gems = InGameReviveMenuUIScript::kPrice - 1;
    Dying();
    revive->ShowReviveMenu();
    const double opened = engine::Time::GameTimeExact();
    ASSERT_TRUE(Settle([this] { return Died(); }, 100));
    EXPECT_GT(engine::Time::GameTimeExact() - opened, InGameReviveMenuUIScript::kGiveUpLockSeconds);
    EXPECT_LT(engine::Time::GameTimeExact() - opened, 2.0) << "well before the bar runs out";
    EXPECT_TRUE(records.revives.empty());
}

// Without a video the purse decides: the gems when it holds the price (25, the stage's best wave not
// passed), else the give-up.
TEST_F(AutopilotOffersTest, WithoutAVideoTheReviveIsBoughtWithGemsWhenThePurseHoldsThePrice) {
    Network().SetAnswers(AdFormat::Rewarded, {false, 0.0, AdAnswers::Show::Rewarded});
    StartAds();
    records.gems = InGameReviveMenuUIScript::kPrice;
    Dying();
    revive->ShowReviveMenu();
    ASSERT_TRUE(Settle([this] { return !Open(revive->reviveMenuCanvas.Get()); }, 100));
    EXPECT_FALSE(Died());
    // The purse held exactly the price, so paying it leaves nothing.
    EXPECT_EQ(records.gems, 0);
    EXPECT_EQ(records.revives, (std::vector<testkit::StandInStageRecords::Revive>{
                                   {IStageRecords::ReviveType::Gems, InGameReviveMenuUIScript::kPrice}}));
}

TEST_F(AutopilotOffersTest, TheExtraLifeIsSkipped) {
    StartAds();
    records.gems = 100;
    // Set by hand before the menu opens; were it still false, the wait below would end at once.
    extraLife->GivingExtraLife = true;
    extraLife->ShowExtraLifeMenu();
    ASSERT_TRUE(Settle([this] { return !extraLife->GivingExtraLife; }, 40));
    EXPECT_EQ(records.gems, 100);
    EXPECT_EQ(records.extraLives, 0);
}

}  // namespace
