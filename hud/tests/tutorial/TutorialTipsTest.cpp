/*
 * Runs the tutorial's tips on the pack's in-run interface and checks what a tip shows, what ends
 * it and what the game goes on with. The fixture puts a tutorial root in place of the match's
 * interface, lends it the existing controls, markers and power-up screen, and adds a game mode
 * that notes the calls it gets. A tip that is shown binds its end to an event, such as the
 * continue button, a pedal or a touch of the stick, and unbinds it when it ends, which is why
 * listener counts are checked beside visibility. The revive tests build the tutorial's own revive
 * screen on the pack's widgets, with a tip for each death. The last test needs no match and only
 * loads a broken template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "engine/core/Time.h"
#include "engine/ui/TouchControls.h"
#include "hud/HudContent.h"
#include "hud/tests/InRunMatch.h"
#include "hud/tutorial/InGameTutorial.h"
#include "hud/tutorial/PVEUITutorialManager.h"
#include "hud/tutorial/TutorialReviveMenuUIScript.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "testkit/PackLoading.h"
#include "testkit/StandInStageRecords.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using hud::testing::InRunMatchTest;

// The game mode as the tips' ends go on with it.
class TutorialMode : public testkit::StandInGameMode, public ITutorialRules {
public:
    // Kept in the order of the calls and compared as a whole, so a call too many fails a test just
    // as a missing one does.
    std::vector<std::string> calls;

    // These overrides only note their names; nothing of the round is really started or ended.
    void StartGame() override { calls.emplace_back("StartGame"); }
    void CompleteEndRoundFunction() override { calls.emplace_back("CompleteEndRoundFunction"); }
    void ContinueBossWaveStart() override { calls.emplace_back("ContinueBossWaveStart"); }
};

// The pack's in-run interface whose controls, markers and power-up screen the tutorial root takes
// over, with the pack's tip overlay and the aiming stick and special button canvases of their own.
class TutorialTipsTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        // The match starts with its own interface. The tutorial's root and mode take its place at
        // the end of this set-up, when all their parts are there.
        StartMatch();
        SceneObject& object = SceneObject::Create("TutorialInterface");
        tutorialRoot = &object.AddComponent<PVEUITutorialManager>();
        // These are the pack's own objects, not copies, so an event a test raises on the controls
        // reaches the tip that listens to it.
        tutorialRoot->GameControlsScript = root->GameControlsScript;
        tutorialRoot->EnemyMarkerCanvas = root->EnemyMarkerCanvas;
        tutorialRoot->powerupScreenCanvas = root->powerupScreenCanvas;
        choice = tutorialRoot->PowerupChoice();
        ASSERT_NE(choice, nullptr) << "the interface has its power-up screen";
        tips = Instantiate("Interface/TutorialTips").GetComponent<InGameTutorial>();
        tutorialRoot->tutorial = tips;
        // The overlay starts hidden, so Showing() is false until a tip turns it on.
        tips->Owner().SetActive(false);
        tutorialRoot->ShootingAnalogCanvas = CanvasAt("AimingStick", {700.0f, -300.0f});
        tutorialRoot->SpecialAttackButtonCanvas = CanvasAt("SpecialButton", {800.0f, -100.0f});
        // The thumb is a child of the stick's canvas, and the aiming loop moves it by its anchored
        // position.
        SceneObject& thumb = SceneObject::Create("Thumb", &tutorialRoot->ShootingAnalogCanvas->Owner());
        tutorialRoot->ShootingAnalogThumb = thumb.AddComponent<engine::RectTransform>();
        tutorialRoot->ShootingAnalogScript =
            tutorialRoot->ShootingAnalogCanvas->Owner().AddComponent<engine::VirtualJoystick>();
        SceneObject& rules = SceneObject::Create("Rules");
        tutorialMode = &rules.AddComponent<TutorialMode>();
        tutorialMode->gameStarted = true;
        match->GameModeManager = tutorialMode;
        match->UserInterfaceManager = tutorialRoot;
    }

    void TearDown() override {
        // The language is static and would carry over into the next test.
        ILanguageSelector::SetCurrentLanguage(Language::English);
        InRunMatchTest::TearDown();
    }

    engine::Canvas& CanvasAt(const std::string& name, const Vec2& position) {
        SceneObject& object = SceneObject::Create(name);
        auto& canvas = object.AddComponent<engine::Canvas>();
        // A tip raises its canvas to 5 to bring it forward; 1 is the order the tests expect back
        // when the tip has ended.
        canvas.sortingOrder = 1;
        object.AddComponent<engine::RectTransform>().anchoredPosition = position;
        return canvas;
    }

    bool Showing() const { return tips->Owner().ActiveSelf(); }
    // A count above zero after a tip has ended would mean that its end is still bound and would
    // run again on the next press.
    std::size_t ContinueListeners() const { return tips->ContinueButton->onClick.ListenerCount(); }
    // Runs the button's listeners directly, within the call and wherever the button lies, so
    // effects can be checked with no time run.
    void PressContinue() const { tips->ContinueButton->onClick.Invoke(); }
    // Lets the tip's text and fades settle.
    void Settle() { RunFor(0.5); }

    PVEUITutorialManager* tutorialRoot = nullptr;
    InGameTutorial* tips = nullptr;
    IPowerupChoiceScreen* choice = nullptr;  // the interface's own power-up screen
    TutorialMode* tutorialMode = nullptr;
    testkit::ScriptedPlayer player;
};

// Each tip with a continue button: its show binds the end, the continue press ends it and goes on.
struct ContinueTip {
    std::string name;
    std::function<void(InGameTutorial&)> show;
    std::vector<std::string> goesOn;  // what the game mode is asked at the end
    // Whether the screen behind is darkened. The shade then also catches touches; without it they
    // pass through to the game.
    bool shade;
    Vec2 box;
};

class ContinueTips : public TutorialTipsTest, public ::testing::WithParamInterface<ContinueTip> {};

TEST_P(ContinueTips, TheContinueButtonEndsTheTipAndGoesOn) {
    const ContinueTip& tip = GetParam();
    tip.show(*tips);
    Settle();
    EXPECT_TRUE(Showing());
    EXPECT_TRUE(tutorialRoot->ShowingAScreen) << "pausing is refused";
    EXPECT_TRUE(tips->ContinueButtonTransform->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(tips->TextBoxLayoutGroup->padding.bottom, -15.0f);
    // Exactly one: a second listener would end the tip twice and ask the game mode twice.
    EXPECT_EQ(ContinueListeners(), 1u);
    // The shade fades in, so its alpha is compared with a small tolerance once the fade has had
    // its 0.5 s.
    EXPECT_NEAR(tips->Shade->color.a, tip.shade ? 0.3f : 0.0f, 1e-4f);
    EXPECT_EQ(tips->Shade->raycastTarget, tip.shade);
    EXPECT_EQ(tips->TipBox->anchoredPosition, tip.box);

    PressContinue();
    Settle();
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(tutorialRoot->ShowingAScreen) << "pausing is allowed again";
    EXPECT_EQ(ContinueListeners(), 0u);
    // An empty list is a real expectation too: the automatic shooting tip ends without asking the
    // mode for anything.
    EXPECT_EQ(tutorialMode->calls, tip.goesOn);
}

// Boss and Store leave the game unshaded, the other two darken it. The names also serve as test
// names, so they have to be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Tips, ContinueTips,
    ::testing::Values(ContinueTip{"Intro",
                                  [](InGameTutorial& overlay) { overlay.InitializeTutorialIntro(); },
                                  {"StartGame"},
                                  true,
                                  {0, 0}},
                      ContinueTip{"AutomaticShooting",
                                  [](InGameTutorial& overlay) { overlay.AutomaticShootingTutorial(); },
                                  {},
                                  true,
                                  {0, 350}},
                      ContinueTip{"Boss",
                                  [](InGameTutorial& overlay) { overlay.BossTutorialNoPause(); },
                                  {"ContinueBossWaveStart"},
                                  false,
                                  {450, 0}},
                      ContinueTip{"Store",
                                  [](InGameTutorial& overlay) { overlay.GarageStoreTutorial(); },
                                  {"CompleteEndRoundFunction"},
                                  false,
                                  {0, 0}}),
    [](const auto& param) { return param.param.name; });

TEST_F(TutorialTipsTest, TheIntroWidensTheTextBoxAndTheAutomaticShootingTipFreesTheCar) {
    tips->InitializeTutorialIntro();
    Settle();
    EXPECT_FLOAT_EQ(tips->TextBoxLayoutGroup->padding.left, 80.0f);
    EXPECT_FALSE(tips->Arrow->Owner().ActiveSelf());
    // No time is run after this press, so the padding and the arrow must be put back by the end
    // itself and not by the fade that follows.
    PressContinue();
    EXPECT_FLOAT_EQ(tips->TextBoxLayoutGroup->padding.right, 35.0f);
    EXPECT_TRUE(tips->Arrow->Owner().ActiveSelf());

    // The car is held by hand first. Showing the tip must leave it held, and only the press may
    // let go of both the input and the attack.
    input->paused = true;
    car->CanAttack = false;
    tips->AutomaticShootingTutorial();
    Settle();
    EXPECT_TRUE(input->paused);
    PressContinue();
    EXPECT_FALSE(input->paused);
    EXPECT_TRUE(car->CanAttack);
}

TEST_F(TutorialTipsTest, EachTipShowsItsTextInTheCurrentLanguage) {
    const struct {
        std::function<void()> show;
        const char* english;
        const char* arabic;
    } cases[] = {
        {[this] { tips->AnalogTutorial(); }, "Drag the analog to aim and shoot",
         " اسحب لوحة التعيين واطلق النار"},
        {[this] { tips->BossTutorialNoPause(); },
         "At the end of each map you will encounter a boss! Good Luck!",
         "في نهاية كل منطقة يوجد زعيم، حظا موفق "},
        {[this] { tips->GarageStoreTutorial(); },
         "Congratulations!\nYou beat the mini-boss!.\nNow purchase something from the store.",
         "تهانينا! لقد تغلبت على الزعيم الصغير! الأن قم بشراء من المتجر"},
        {[this] { tips->ShowDeathTutorial("Try again", "حاول مجددا"); }, "Try again", "حاول مجددا"},
    };
    // Hindi stands for a language with no text of its own here: it falls back to English, and only
    // Arabic goes through the letter fixing.
    for (const Language language : {Language::English, Language::Hindi, Language::Arabic}) {
        ILanguageSelector::SetCurrentLanguage(language);
        for (const auto& c : cases) {
            // The tips are shown one over the other without being ended, so each has to replace
            // the text left by the one before.
            c.show();
            Settle();
            const std::string expected = language == Language::Arabic
                                             ? Brackwyn::Common::StringExtension::FixRtlLetters(c.arabic)
                                             : std::string(c.english);
            EXPECT_EQ(tips->TipText->text, expected) << c.english;
        }
    }
}

TEST_F(TutorialTipsTest, TheStoreTipWidensTheTextAndTheNextTipNarrowsIt) {
    auto& text = *tips->TipText->GetComponent<engine::RectTransform>();
    tips->GarageStoreTutorial();
    EXPECT_FLOAT_EQ(text.sizeDelta.x, 1000.0f);
    // The press alone narrows the text again, before another tip is shown. Both widths are read
    // with no time run, so they change at once and not in a fade.
    PressContinue();
    EXPECT_FLOAT_EQ(text.sizeDelta.x, 500.0f);
}

TEST_F(TutorialTipsTest, TheMarkerTipSlowsTheGameToAStandstillAndRestoresItWhenDismissed) {
    // The tip needs an enemy marker to point at, so an enemy is spawned and given 0.2 s for its
    // marker to appear.
    SpawnEnemy({0.0f, 0.5f, 60.0f});
    RunFor(0.2);
    ASSERT_FALSE(tutorialRoot->enemyMarkers.empty());
    auto& markers = *tutorialRoot->EnemyMarkerCanvas;
    // Read before the tip raises it to 5, to be compared when the tip has gone.
    const int ownOrder = markers.sortingOrder;
    match->onExitedScreen.Add(static_cast<ITutorialUIManager*>(tutorialRoot),
                              &ITutorialUIManager::ShowMarkerTutorial);
    match->onExitedScreen.Raise();
    // The handler takes itself off during the first raise, so this second one reaches nobody and
    // no second tip is started.
    match->onExitedScreen.Raise();
    EXPECT_EQ(markers.sortingOrder, 5);
    EXPECT_EQ(match->onExitedScreen.Count(), 0u) << "it runs once";
    // 0.15 s lies before the delay of 0.2 s and the 0.1 s that follows takes the time past it, so
    // the tip must appear between the two checks.
    RunFor(0.15);
    EXPECT_FALSE(Showing()) << "0.2 s of real time first";
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    RunFor(0.1);
    EXPECT_TRUE(Showing());
    // The slow-down and the way back have to run on real time: once the scale is 0, game time
    // stands still and a return measured in it would never end.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);

    PressContinue();
    RunFor(0.6);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(markers.sortingOrder, ownOrder);
    EXPECT_EQ(ContinueListeners(), 0u);
}

TEST_F(TutorialTipsTest, WithoutAMarkerThereIsNoSlowDownAndNoTip) {
    tutorialRoot->ShowMarkerTutorial();
    // 1 s is well past both the delay and the slow-down, so a tip that merely came late would be
    // seen.
    RunFor(1.0);
    EXPECT_FALSE(Showing());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TutorialTipsTest, TouchingTheStickStopsTheAimingLoopAndNoThumbResetFiresAfter) {
    engine::RectTransform& thumb = *tutorialRoot->ShootingAnalogThumb;
    tutorialRoot->ShowAnalogTutorialNoPause();
    EXPECT_EQ(tutorialRoot->ShootingAnalogCanvas->sortingOrder, 5);
    EXPECT_TRUE(tips->AnimatingAnalog);
    EXPECT_TRUE(tips->FingerHolderTransform->Owner().ActiveSelf());
    // Press and drag: the thumb is on its way to the drag's end.
    RunFor(2.1);
    EXPECT_EQ(thumb.anchoredPosition, InGameTutorial::kAimingDrag);
    // The finger lets go; the thumb's reset is pending.
    RunFor(0.05);
    // The touch has to cancel the pending reset as well as the loop, or the thumb would jump back
    // under the player's finger.
    tutorialRoot->ShootingAnalogScript->onTouchStart.Raise();
    thumb.anchoredPosition = Vec2{40.0f, 0.0f};  // the player drags it
    // 3 s is longer than the press and drag at the start, so a step of the loop that was still
    // running would have moved the thumb by now.
    RunFor(3.0);
    EXPECT_EQ(thumb.anchoredPosition, (Vec2{40.0f, 0.0f})) << "nothing moves the stick after the touch";
    EXPECT_FALSE(tips->AnimatingAnalog);
    EXPECT_FALSE(Showing());
    EXPECT_FALSE(tips->FingerHolderTransform->Owner().ActiveSelf());
    EXPECT_EQ(tutorialRoot->ShootingAnalogCanvas->sortingOrder, 1);
    // The touch listener is gone too, so later touches of the stick do not end the tip again.
    EXPECT_EQ(tutorialRoot->ShootingAnalogScript->onTouchStart.Count(), 0u);
}

TEST_F(TutorialTipsTest, TheDrivingTipEndsOnThePedalAndTheSpecialTipOnTheSpecialButton) {
    tips->DrivingTutorial();
    EXPECT_TRUE(Showing());
    controls->ReversingButton->onPress.Raise();
    EXPECT_FALSE(Showing());
    // The tip listens to both pedals and either one ends it. The sum of 0 shows that the pedal
    // which was not pressed has been let go as well.
    EXPECT_EQ(controls->DrivingButton->onPress.Count() + controls->ReversingButton->onPress.Count(), 0u);

    tutorialRoot->ShowSpecialAttackTutorialNoPause();
    EXPECT_EQ(tutorialRoot->SpecialAttackButtonCanvas->sortingOrder, 5);
    EXPECT_TRUE(Showing());
    // There is no continue button here, so using the special button is what ends the tip.
    EXPECT_FALSE(tips->ContinueButtonTransform->Owner().ActiveSelf());
    controls->specialAttackButton->onClick.Invoke();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(tutorialRoot->SpecialAttackButtonCanvas->sortingOrder, 1);
}

TEST_F(TutorialTipsTest, ThePowerupTipShowsOnTheFilledChoiceAndEndsOnThePick) {
    // The template argument names the interface because the handler is a member of it, while
    // `tips` points to the concrete class.
    choice->OnFinishedPopulatingPowerups.Add<IInGameTutorial>(tips, &IInGameTutorial::PowerupTutorialNoPause);
    choice->OnFinishedPopulatingPowerups.Raise();
    EXPECT_TRUE(Showing());
    // The box stands at 0.3 of the overlay's size on both axes: an overlay of 1000 by 500 puts it
    // at (300, 150).
    EXPECT_EQ(tips->TipBox->anchoredPosition, 0.3f * tips->InGameTutorialTransform->Size());
    // Showing the tip takes its handler off, so a later filling of the choice does not bring it up
    // again.
    EXPECT_EQ(choice->OnFinishedPopulatingPowerups.Count(), 0u);
    choice->OnFinishedChoosingPowerup.Raise();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(choice->OnFinishedChoosingPowerup.Count(), 0u);
}

TEST_F(TutorialTipsTest, PausingIsRefusedWhileATipShows) {
    tips->DrivingTutorial();
    // A real tap at the button's place. The same tap pauses the match once the tip has ended,
    // which shows that this one was refused and did not simply miss.
    player.Tap(CentreOf("ControlsCanvas/GameControls/PauseButton"));
    RunFor(0.2);
    EXPECT_FALSE(match->isPaused);
    tips->EndDrivingTutorial();
    player.Tap(CentreOf("ControlsCanvas/GameControls/PauseButton"));
    RunFor(0.2);
    EXPECT_TRUE(match->isPaused) << "the button pauses once no tip shows";
}

// The tutorial's revive screen on the pack's revive widgets.
class TutorialReviveTest : public TutorialTipsTest {
protected:
    void SetUp() override {
        TutorialTipsTest::SetUp();
        const InGameReviveMenuUIScript& pack = *root->ReviveScript;
        SceneObject& object = SceneObject::Create("TutorialRevive");
        // The object stays inactive while its fields are filled and is activated afterwards, so
        // the screen starts with its widgets and texts in place.
        object.SetActive(false);
        revive = &object.AddComponent<TutorialReviveMenuUIScript>();
        // The widgets are shared with the pack's revive screen, so what the tutorial's screen
        // hides or writes is changed on the same objects.
        revive->reviveMenuCanvas = pack.reviveMenuCanvas;
        revive->reviveMenuHolder = pack.reviveMenuHolder;
        revive->reviveWithGemsButtonRect = pack.reviveWithGemsButtonRect;
        revive->reviveWithGemsButton = pack.reviveWithGemsButton;
        revive->reviveWithGemsPrice = pack.reviveWithGemsPrice;
        revive->reviveOrText = pack.reviveOrText;
        revive->reviveWithAdButtonRect = pack.reviveWithAdButtonRect;
        revive->reviveWithAdButton = pack.reviveWithAdButton;
        revive->reviveMenuContinueButton = pack.reviveMenuContinueButton;
        revive->reviveMenuContinueButtonText = pack.reviveMenuContinueButtonText;
        revive->ReviveMenuGoldAmount = pack.ReviveMenuGoldAmount;
        revive->ReviveMenuGemAmount = pack.ReviveMenuGemAmount;
        revive->reviveMenuTimerBar = pack.reviveMenuTimerBar;
        // Both lists have two texts in the same order, so the same death gives the same tip in
        // either language.
        revive->DeathTextEng = {"Keep driving!", "Use your special!"};
        revive->DeathTextAr = {"استمر في القيادة!", "استخدم هجومك المميز!"};
        object.SetActive(true);
        tutorialRoot->ReviveScript = revive;
        // With no gems at all, a revive can succeed only if it costs nothing.
        records.gems = 0;
    }

    // The car dies and the tutorial's rules hand it to the revive screen.
    void Die() {
        car->CheckingDeath = true;
        input->paused = true;
        revive->ShowReviveMenu();
        RunFor(0.5);
    }

    TutorialReviveMenuUIScript* revive = nullptr;
    testkit::StandInStageRecords records;
};

TEST_F(TutorialReviveTest, EveryDeathRevivesForFreeWithTheNextDeathTipAndNoCountdown) {
    // Three deaths for two texts: the first two take the entries at 0 and 1, and the third stays
    // at 1 instead of running past the end.
    const std::vector<std::string> expected = {"Keep driving!", "Use your special!", "Use your special!"};
    for (const std::string& text : expected) {
        Die();
        EXPECT_TRUE(revive->reviveMenuCanvas->Owner().ActiveInHierarchy());
        EXPECT_EQ(tips->TipText->text, text) << "the last text repeats once the list is used up";
        EXPECT_EQ(revive->reviveWithGemsPrice->text, "Free");
        EXPECT_FALSE(revive->reviveWithAdButtonRect->Owner().ActiveSelf()) << "no advertisement offer";
        EXPECT_FALSE(revive->reviveOrText->Owner().ActiveSelf());
        // 12 s is longer than the 10.75 s after which the ordinary revive offer ends in death, so
        // a countdown left running would show here.
        RunFor(12.0);
        EXPECT_FLOAT_EQ(revive->reviveMenuTimerBar->FillAmount(), 1.0f) << "no countdown runs out";
        EXPECT_TRUE(car->CheckingDeath) << "the screen waits for the player";

        // The free revive goes through the gems button, which is why the records below note it as
        // paid in gems with a price of 0.
        revive->reviveWithGemsButton->onClick.Invoke();
        RunFor(0.5);
        EXPECT_FALSE(car->CheckingDeath);
        EXPECT_FALSE(Showing()) << "the death tip ends with the revive";
    }
    // The count goes on past the length of the list; only the choice of text stops at the last
    // entry.
    EXPECT_EQ(revive->deathCount, 3);
    ASSERT_EQ(records.revives.size(), 3u);
    for (const auto& recorded : records.revives) {
        EXPECT_EQ(recorded.type, IStageRecords::ReviveType::Gems);
        EXPECT_EQ(recorded.price, 0);
    }
}

TEST_F(TutorialReviveTest, TheFreePriceAndTheDeathTipReadArabicInArabic) {
    ILanguageSelector::SetCurrentLanguage(Language::Arabic);
    // A first death, so the first Arabic text is the one expected.
    Die();
    EXPECT_EQ(revive->reviveWithGemsPrice->text, Brackwyn::Common::StringExtension::FixRtlLetters("مجاناً"));
    EXPECT_EQ(tips->TipText->text, Brackwyn::Common::StringExtension::FixRtlLetters("استمر في القيادة!"));
}

TEST(TutorialReviveContent, AnEmptyDeathTextListIsRejectedAtLoad) {
    engine::TypeRegistry registry;
    RegisterHudContent(registry);
    std::vector<engine::ContentError> errors;
    // Only the broken template is asked for, and its problems are collected in `errors`, so the
    // test can look at each entry.
    engine::Content::Load(testkit::SourcePath("hud/tests/pack"), registry, errors,
                          engine::LoadOptions{{"templates/BadTutorialRevive"}});
    // The file and the field must stand in the same entry; two errors that each name one of them
    // would not do.
    const auto named = std::find_if(errors.begin(), errors.end(), [](const engine::ContentError& error) {
        return error.file.find("NoArabicDeathTexts") != std::string::npos &&
               error.field.find("DeathTextAr") != std::string::npos;
    });
    EXPECT_NE(named, errors.end()) << "the load names the file and the empty list";
    // The English list must not be reported, so the error is about the empty list alone and not
    // about the template as a whole.
    EXPECT_TRUE(std::none_of(errors.begin(), errors.end(), [](const engine::ContentError& error) {
        return error.field.find("DeathTextEng") != std::string::npos;
    }));
}

}  // namespace
