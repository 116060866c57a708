#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "hud/tests/screens/InRunOffers.h"

namespace hud::testing {
namespace {

// The revive offer

TEST_F(InRunOffersTest, TheRevivePriceIsFreeInTheTutorialsFirstStageAndDearerPastTheStagesBest) {
    StartAds();
    // The stage's best wave is 6, so wave 7 costs 50 while waves 6 and 2 cost 25: equalling the
    // best is not yet past it. Tutorial stage 0 goes before that rule, as wave 9 is free there. 30
    // gems cover 25 but not 50, 10 do not cover 25, and 0 gems cover a price of 0.
    const struct {
        const char* name;
        int tutorialStage;
        int wave;
        int gems;
        int price;
        std::string shown;
        bool affordable;
    } cases[] = {
        {"the tutorial's first stage", 0, 9, 0, 0, "Free", true},
        {"past the best wave", 3, 7, 30, 50, "50", false},
        {"at the best wave", 3, 6, 30, 25, "25", true},
        {"below the best wave", 3, 2, 10, 25, "25", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        records.activeTutorialStage = c.tutorialStage;
        records.gems = c.gems;
        waves->actualCurrentWaveNumber = c.wave;
        // The price is asked for directly and then read off the screen, where 0 appears as a word
        // instead of a number.
        EXPECT_EQ(revive->DecideReviveGemPrice(), c.price);
        revive->ShowReviveMenu();
        EXPECT_EQ(TextOf(std::string(kRevive) + "/GemsButton/Price"), c.shown);
        EXPECT_EQ(revive->reviveWithGemsPrice->color,
                  c.affordable ? engine::colors::White : revive->ReviveMenuUnableToPurchaseColor);
        EXPECT_EQ(TextOf(std::string(kRevive) + "/Gems"), std::to_string(c.gems));
        // Closes the screen, so that the next case opens it anew with its own gems and wave.
        revive->ResetReviveMenu();
    }
    // Back to the free price, the one that is shown as a word and so has a translation.
    records.activeTutorialStage = 0;
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    revive->ShowReviveMenu();
    EXPECT_EQ(TextOf(std::string(kRevive) + "/GemsButton/Price"), Arabic("مجاناً"));
}

TEST_F(InRunOffersTest, GivingUpIsLockedForASecondAndTheBarRunsOutIntoDeathAfterTenPointSevenFive) {
    StartAds();
    // The enemy has to be there before the screen opens, since the opening is what makes it
    // invincible.
    NewCarClass& enemy = SpawnEnemy({10.0f, 1.0f, 10.0f});
    Dying();
    revive->ShowReviveMenu();
    EXPECT_TRUE(waves->isRevived);
    EXPECT_TRUE(root->ShowingAScreen);
    EXPECT_TRUE(enemy.invincible) << "the enemies cannot be hurt meanwhile";
    SettleFor(0.2);  // the bounce
    EXPECT_EQ(revive->reviveMenuHolder->anchoredPosition, (Vec2{0.0f, 0.0f}));
    // The clock is read after the bounce, so the 10.75 s below count from here and not from the
    // opening.
    const double counting = engine::Time::GameTimeExact();
    SettleFor(0.5);
    // This tap comes 0.5 s into the count and must do nothing; 0.6 s later the lock of one second
    // is over and the button takes input.
    Tap(std::string(kRevive) + "/GiveUp");
    EXPECT_TRUE(Open(revive->reviveMenuCanvas.Get())) << "give-up is locked in the first second";
    EXPECT_TRUE(Audio().IsSounding("MusicalTimerCountdown"));
    SettleFor(0.6);
    EXPECT_TRUE(revive->reviveMenuContinueButton->IsInterActable());
    EXPECT_GT(revive->reviveMenuTimerBar->FillAmount(), 0.9f);

    // Nothing is tapped from here on: the bar running out is itself what kills the car.
    ASSERT_TRUE(Settle([this] { return Died(); }, 400));
    // The tolerance leaves room for time moving in whole frames.
    EXPECT_NEAR(engine::Time::GameTimeExact() - counting, 10.75, 0.06);
    // The end has to undo what the opening did: the screen closes, the sound stops, the enemy can
    // be hurt again and no screen counts as showing.
    EXPECT_FALSE(Open(revive->reviveMenuCanvas.Get()));
    EXPECT_FALSE(Audio().IsSounding("MusicalTimerCountdown"));
    EXPECT_FALSE(enemy.invincible);
    EXPECT_FALSE(root->ShowingAScreen);
}

TEST_F(InRunOffersTest, GemsRevivePayingThePriceOrAreRefusedWhileTheCountdownGoesOn) {
    const struct {
        const char* name;
        int gems;
    } cases[] = {{"enough gems", 30}, {"too few gems", 20}};
    StartAds();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 30 and 20 lie on either side of kPrice, so one case pays and the other is refused.
        const bool enough = c.gems >= InGameReviveMenuUIScript::kPrice;
        records.gems = c.gems;
        // The records are shared by the cases, so revives noted in one must not count in the next;
        // Dying likewise puts the car back after a revive.
        records.revives.clear();
        Dying();
        revive->ShowReviveMenu();
        SettleFor(1.5);
        engine::LogCapture log;
        Tap(std::string(kRevive) + "/GemsButton");
        SettleFor(0.2);
        EXPECT_EQ(Open(revive->reviveMenuCanvas.Get()), !enough);
        if (!enough) {
            EXPECT_TRUE(Heard("RefusePurchase"));
            EXPECT_TRUE(engine::Tweens::IsTweening(*revive->reviveWithGemsButtonRect)) << "the button shakes";
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not enough gems"));
            EXPECT_TRUE(engine::Tweens::IsTweening(*revive->reviveMenuTimerBar)) << "the countdown goes on";
            EXPECT_EQ(records.gems, c.gems);
            EXPECT_TRUE(records.revives.empty());
            // A refusal leaves the screen open with its countdown running, so the case has to
            // close it.
            revive->ResetReviveMenu();
            continue;
        }
        // A revive takes back all that Dying set: the health of 0.5, the pending death check and
        // the paused input.
        EXPECT_EQ(car->MainHealth, car->BaseMaxHealth);
        EXPECT_FALSE(input->paused);
        EXPECT_FALSE(car->CheckingDeath);
        EXPECT_FALSE(Audio().IsSounding("MusicalTimerCountdown"));
        EXPECT_EQ(records.gems, c.gems - InGameReviveMenuUIScript::kPrice);
        EXPECT_EQ(records.revives, (std::vector<testkit::StandInStageRecords::Revive>{
                                       {IStageRecords::ReviveType::Gems, InGameReviveMenuUIScript::kPrice}}));
    }
}

// The rewarded video, as the player leaves it.
struct VideoCase {
    const char* name;
    AdAnswers::Show show;
    bool revived;
};

class ReviveVideoTest : public InRunOffersTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(ReviveVideoTest, OnlyAVideoWatchedToTheRewardRevivesTheCar) {
    Network().SetAnswers(AdFormat::Rewarded, {true, 0.0, GetParam().show});
    StartAds();
    Dying();
    revive->ShowReviveMenu();
    SettleFor(0.5);
    ASSERT_TRUE(Widget(std::string(kRevive) + "/AdButton").ActiveInHierarchy());
    Tap(std::string(kRevive) + "/AdButton");
    // The tap stops the countdown at once, so the fill read here must be the same 0.3 s later,
    // whatever became of the video.
    const float stoppedAt = revive->reviveMenuTimerBar->FillAmount();
    SettleFor(0.3);
    // A video closed early or failing to show counts as giving up: the car dies and the countdown
    // is not taken up again.
    EXPECT_EQ(Died(), !GetParam().revived);
    EXPECT_FALSE(Open(revive->reviveMenuCanvas.Get())) << "the screen never waits for ever";
    EXPECT_EQ(revive->reviveMenuTimerBar->FillAmount(), stoppedAt) << "the bar stopped where it was";
    EXPECT_EQ(records.revives.size(), GetParam().revived ? 1u : 0u);
    if (GetParam().revived) {
        EXPECT_EQ(records.revives[0].type, IStageRecords::ReviveType::WatchAd);
        EXPECT_EQ(car->MainHealth, car->BaseMaxHealth);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ReviveVideoTest,
                         ::testing::Values(VideoCase{"Completed", AdAnswers::Show::Rewarded, true},
                                           VideoCase{"ClosedEarly", AdAnswers::Show::ClosedWithoutReward,
                                                     false},
                                           VideoCase{"Failed", AdAnswers::Show::FailsToShow, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(InRunOffersTest, WithNoVideoLoadedTheVideoOfferIsHidden) {
    // The first value makes rewarded videos fail to load, so the show outcome after it never comes
    // into play. StartAds still finishes, because it waits for the load requests and not for
    // loaded videos.
    Network().SetAnswers(AdFormat::Rewarded, {false, 0.0, AdAnswers::Show::Rewarded});
    StartAds();
    revive->ShowReviveMenu();
    EXPECT_FALSE(Widget(std::string(kRevive) + "/AdButton").ActiveInHierarchy());
    // The "Or" between the two offers goes with the video, as gems are then the one way to revive.
    EXPECT_FALSE(Widget(std::string(kRevive) + "/Or").ActiveInHierarchy());
    EXPECT_TRUE(Widget(std::string(kRevive) + "/GemsButton").ActiveInHierarchy());
}

// The extra-life offer

TEST_F(InRunOffersTest, TheExtraLifeOfferOpensOnlyWithTheGemsOrAnInterstitialAndItsHeaderSaysWhich) {
    // The screen opens with 100 gems, the price, or with a loaded interstitial; 99 gems are one
    // short. A loaded interstitial also decides the wording, which then speaks of the
    // advertisement first. In Arabic the two header halves change sides, because the sentence is
    // read from the right.
    const struct {
        const char* name;
        bool interstitial;
        int gems;
        Language language;
        bool opens;
        std::string left, right, countdown;
    } cases[] = {
        {"gems, no interstitial", false, 100, Language::English, true, "Purchase an", "with gems",
         "You will lose the extra life in...5"},
        {"gems, no interstitial, Arabic", false, 100, Language::Arabic, true, Arabic("بجواهر"),
         Arabic("اشتري"), Arabic("ستخسر الحياة الاضافية بعد5...")},
        {"an interstitial, few gems", true, 99, Language::English, true, "Watch an Ad to recieve an",
         "or purchase it with gems", "You will watch an AD in...5"},
        {"an interstitial, Arabic", true, 99, Language::Arabic, true, Arabic("أو اشتريها بجواهر"),
         Arabic("شاهد اعلان لتحصل على"), Arabic("ستشاهد اعلان بعد5...")},
        {"neither", false, 99, Language::English, false, "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset clears the request counts too. StartAds waits for exactly one load of each
        // kind it looks at, so requests left from the case before would keep it from succeeding.
        Network().Reset();
        Network().SetAnswers(AdFormat::RewardedInterstitial,
                             {c.interstitial, 0.0, AdAnswers::Show::Rewarded});
        // The manager of the case before is destroyed, with frames run for it to go, before
        // StartAds creates the next one.
        if (ads != nullptr) {
            engine::Destroy(ads->Owner());
            RunFor(0.1);
        }
        StartAds();
        ILanguageSelector::ChangeLanguage(c.language);
        records.gems = c.gems;
        // Showing the offer sets this flag, so it is cleared for each case to prove that the call
        // below sets it.
        waves->isGivenLife = false;
        extraLife->GivingExtraLife = true;
        extraLife->ShowExtraLifeMenu();
        EXPECT_TRUE(waves->isGivenLife);
        EXPECT_EQ(Open(extraLife->ExtraLifeMenuCanvas.Get()), c.opens);
        EXPECT_EQ(extraLife->GivingExtraLife, c.opens) << "the round goes on at once when it cannot open";
        if (c.opens) {
            // Long enough for the screen to come in and still within the countdown's first second,
            // so the text says 5.
            SettleFor(0.25);
            EXPECT_EQ(TextOf(std::string(kExtraLife) + "/LeftHeader"), c.left);
            EXPECT_EQ(TextOf(std::string(kExtraLife) + "/RightHeader"), c.right);
            EXPECT_EQ(TextOf(std::string(kExtraLife) + "/TimeText"), c.countdown);
            EXPECT_EQ(TextOf(std::string(kExtraLife) + "/GemsButton/Price"), "100");
            EXPECT_EQ(extraLife->ExtraLifeWithGemsPrice->color,
                      c.gems >= 100 ? engine::colors::White : extraLife->ExtraLifeMenuUnableToPurchaseColor);
            extraLife->ResetExtraLifeMenu();
        }
    }
}

TEST_F(InRunOffersTest, LeftAloneTheOfferCountsDownAndEndsInTheInterstitialsLifeOrInNone) {
    const struct {
        const char* name;
        bool interstitial;
        AdAnswers::Show show;
        bool life;
    } cases[] = {
        {"the interstitial watched", true, AdAnswers::Show::Rewarded, true},
        {"the interstitial closed early", true, AdAnswers::Show::ClosedWithoutReward, false},
        {"no interstitial", false, AdAnswers::Show::Rewarded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Network().Reset();
        Network().SetAnswers(AdFormat::RewardedInterstitial, {c.interstitial, 0.0, c.show});
        if (ads != nullptr) {
            engine::Destroy(ads->Owner());
            RunFor(0.1);
        }
        StartAds();
        // 100 gems let the screen open without an interstitial as well; no tap spends them here.
        records.gems = 100;
        records.extraLives = 0;
        records.extraLifeGains.clear();
        car->ApplyExtraLife(false);
        extraLife->GivingExtraLife = true;
        extraLife->ShowExtraLifeMenu();
        // 0.2 s for the screen to come in, then 2.5 s of the countdown: two whole seconds are gone
        // from 5, so it shows 3. The 2.6 s further down bring the count to 5.1 s, just past its
        // end.
        SettleFor(0.2 + 2.5);
        EXPECT_EQ(TextOf(std::string(kExtraLife) + "/TimeText"),
                  (c.interstitial ? "You will watch an AD in...3" : "You will lose the extra life in...3"));
        SettleFor(2.6);
        EXPECT_FALSE(Open(extraLife->ExtraLifeMenuCanvas.Get()));
        EXPECT_FALSE(Audio().IsSounding("MusicalTimerCountdown"));
        EXPECT_EQ(records.extraLives, c.life ? 1 : 0);
        // The life reaches the records first and the car later, when the gained-life animation
        // gives it. The round is held until then, so the car is checked only after this wait.
        ASSERT_TRUE(Settle([this] { return !extraLife->GivingExtraLife; })) << "the round is released";
        EXPECT_EQ(car->playerStats.HasExtraLife, c.life) << "the gained-life animation gave it";
        EXPECT_EQ(records.extraLifeGains.size(), c.life ? 1u : 0u);
        if (c.life) {
            // A life from the interstitial is noted with a price of 0.
            EXPECT_EQ(records.extraLifeGains[0], (testkit::StandInStageRecords::ExtraLifeGain{
                                                     IStageRecords::ExtraLifeType::WatchAd, 0}));
        }
    }
}

TEST_F(InRunOffersTest, GemsBuyTheLifeWhichTheGainedIconGivesAndSkippingLetsTheRoundGoOn) {
    StartAds();
    // 150 gems pay for one life at 100 and leave 50, too few for the second offer below.
    records.gems = 150;
    extraLife->GivingExtraLife = true;
    extraLife->ShowExtraLifeMenu();
    SettleFor(0.3);
    Tap(std::string(kExtraLife) + "/GemsButton");
    EXPECT_FALSE(Open(extraLife->ExtraLifeMenuCanvas.Get()));
    EXPECT_EQ(records.gems, 50);
    EXPECT_EQ(records.extraLives, 1);
    EXPECT_EQ(records.extraLifeGains, (std::vector<testkit::StandInStageRecords::ExtraLifeGain>{
                                          {IStageRecords::ExtraLifeType::Gems, 100}}));
    EXPECT_TRUE(root->WaveMenuScript->GainedExtraLifeSpriteAnimation->ActiveSelf());
    EXPECT_TRUE(extraLife->GivingExtraLife) << "until the icon's animation ends";
    ASSERT_TRUE(Settle([this] { return !extraLife->GivingExtraLife; }));
    EXPECT_TRUE(car->playerStats.HasExtraLife);

    // Too few gems with an interstitial to offer: refused, and the screen stays.
    engine::LogCapture log;
    // Only the car loses its life here. The records keep the one that was bought, so the 1 checked
    // after the skip shows that skipping adds none.
    car->ApplyExtraLife(false);
    extraLife->GivingExtraLife = true;
    extraLife->ShowExtraLifeMenu();
    SettleFor(0.3);
    Tap(std::string(kExtraLife) + "/GemsButton");
    EXPECT_TRUE(Open(extraLife->ExtraLifeMenuCanvas.Get()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not enough gems"));
    EXPECT_EQ(records.gems, 50);

    Tap(std::string(kExtraLife) + "/Skip");
    EXPECT_FALSE(Open(extraLife->ExtraLifeMenuCanvas.Get()));
    // A skip gives no life, so there is no animation to wait for and the round is released within
    // the tap.
    EXPECT_FALSE(extraLife->GivingExtraLife);
    EXPECT_EQ(records.extraLives, 1);
    // 6 s is longer than the countdown of 5, so a countdown that had survived the skip would have
    // ended in the interstitial and its life by now.
    SettleFor(6.0);
    EXPECT_FALSE(car->playerStats.HasExtraLife) << "no interstitial plays after a skip";
}

TEST_F(InRunOffersTest, AUsedLifeShowsItsMessageAndBringsTheCarBack) {
    records.extraLives = 1;
    car->ApplyExtraLife(true);
    Dying();
    // Because the car holds a life, the death check spends it instead of letting the car die. The
    // message starts within this call, while CheckingDeath is cleared only some frames later.
    waves->CheckDeath(*car, nullptr);
    EXPECT_TRUE(root->WaveMenuScript->UsedExtraLifeSpriteAnimation->ActiveSelf());
    ASSERT_TRUE(RunUntil([this] { return !car->CheckingDeath; }, 100));
    EXPECT_FALSE(Died());
    EXPECT_EQ(car->MainHealth, car->BaseMaxHealth);
    EXPECT_FALSE(car->playerStats.HasExtraLife);
    EXPECT_EQ(root->ExtraOverlayedText->text, "Extra life used");
    // This is where the count in the records drops: a life is taken from them when it is used, not
    // when the car receives it.
    EXPECT_EQ(records.extraLives, 0);
    EXPECT_FALSE(input->paused);
}

}  // namespace
}  // namespace hud::testing
