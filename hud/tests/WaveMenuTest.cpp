/*
 * Drives the in-run wave menu over rounds that each test describes, and checks its bars, labels
 * and animations together with what they set off elsewhere: waves asked of the spawner, the extra
 * life given to the car, a stage unlocked by a win. A test calls Play first, which fills the
 * stage, starts the match and builds the bars. After that it writes the wave manager's round and
 * wave fields by hand and runs game time in steps, so that an animation is checked at a known
 * moment. The win cases are a parameterised suite on the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringExtension.h"
#include "engine/core/Log.h"
#include "hud/InGameWaveMenuUIScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/menus/ILanguageSelector.h"
#include "interfaces/modes/StageScriptable.h"
#include "modes/WaveManager.h"
#include "testkit/StandInStageRecords.h"

namespace hud::testing {
namespace {

class WaveMenuTest : public InRunMatchTest {
protected:
    // A stage of rounds with these many waves each, its HUD built as the wave mode's start does.
    void Play(const std::vector<int>& wavesPerRound) {
        // All waves point at the one `formation` member, so rounds differ only in their wave
        // count: {1, 4} gives a round of one wave and a round of four. The formation lives as long
        // as the fixture, and so do the pointers to it.
        for (const int count : wavesPerRound) {
            RoundFormations round;
            round.waves.assign(static_cast<std::size_t>(count), &formation);
            round.roundColor = engine::colors::Red;
            stage.StageRounds.push_back(round);
        }
        // The stage and the mode are on the match before StartMatch, and the bars are built last,
        // from the rounds pushed above.
        match->stage = &stage;
        waves = &match->Owner().AddComponent<WaveManager>();
        match->GameModeManager = waves;
        display = dynamic_cast<InGameWaveMenuUIScript*>(root->WaveMenu());
        ASSERT_NE(display, nullptr);
        StartMatch();
        display->InitializeWaveUI();
    }
    // The language is static state and outlives a test; without this the Arabic test would leave
    // the labels of later tests in Arabic.
    void TearDown() override { ILanguageSelector::ChangeLanguage(Language::English); }

    // Gives the x positions in child order, so a comparison with a list checks the dividers' order
    // as well as their places.
    std::vector<float> DividerXs(int round) const {
        std::vector<float> xs;
        for (engine::SceneObject* divider :
             display->roundUIBars[static_cast<std::size_t>(round)]->DividerHolder->Children()) {
            xs.push_back(divider->GetComponent<engine::RectTransform>()->anchoredPosition.x);
        }
        return xs;
    }

    EnemyFormations formation;
    StageScriptable stage;
    WaveManager* waves = nullptr;
    InGameWaveMenuUIScript* display = nullptr;
};

TEST_F(WaveMenuTest, EachRoundHasAHiddenBarSplitIntoItsWavesByDividers) {
    Play({1, 4});
    const float width = display->mainHolder->Size().x;
    ASSERT_EQ(display->roundUIBars.size(), 2u);
    EXPECT_TRUE(DividerXs(0).empty()) << "a round of one wave";
    // Four waves need three dividers, a quarter of the width apart around the centre. A width of
    // 400 gives 100, 0 and -100, the largest x first.
    EXPECT_EQ(DividerXs(1), (std::vector<float>{width / 4, 0.0f, -width / 4}));
    for (const auto& bar : display->roundUIBars) {
        EXPECT_FALSE(bar->Owner().ActiveSelf());
        EXPECT_EQ(bar->FillImage->FillAmount(), 0.0f);
        EXPECT_EQ(bar->FillImage->color, engine::colors::Red);
    }
    EXPECT_FALSE(display->mainHolder->Owner().ActiveSelf());

    display->ShowRoundBar(0);
    EXPECT_TRUE(display->roundUIBars[0]->Owner().ActiveSelf());
    display->ShowRoundBar(1);
    EXPECT_TRUE(display->roundUIBars[1]->Owner().ActiveSelf());
    EXPECT_FALSE(display->roundUIBars[0]->DividerHolder->ActiveSelf()) << "the previous round's dividers go";
}

TEST_F(WaveMenuTest, TheRoundLabelCountsFromOneAndPutsTheTotalFirstInArabic) {
    Play({2, 2, 2});
    LocalisedText& label = *display->RoundText;
    EXPECT_EQ(label.text->text, "Round: 1/3") << "written at the match's start";
    // The round is passed as an index from zero and the total as a count, so (1, 3) reads "2/3".
    display->UpdateRoundText(1, 3);
    EXPECT_EQ(label.text->text, "Round: 2/3");
    // The Arabic text is kept up to date in the second slot while English shows, so the language
    // change below needs no further UpdateRoundText to show it.
    EXPECT_EQ(label.texts[1], Brackwyn::Common::StringExtension::FixRtlLetters(" جولة: 3\\2"));
    ILanguageSelector::ChangeLanguage(Language::Arabic);
    EXPECT_EQ(label.text->text, label.texts[1]);
}

TEST_F(WaveMenuTest, TheCountDownEndsInTheBarsGlowAndTheGlowsEndInOneWave) {
    Play({4});
    RunFor(0.1);
    waves->currentWaveNumber = 2;
    waves->totalWaveCount = 4;
    ASSERT_TRUE(display->ShowFirstWaveAnimation());
    EXPECT_EQ(display->FirstWaveNumberHolder->text, "1");
    // 4.4 s falls just before the fades' end at 4.5 s and the next 0.2 s takes the time just past
    // it, so the two checks close in on the moment the wave is asked for.
    RunFor(4.4);  // the count-down's glow comes at 2.5 s, its fades end 2 s later
    EXPECT_TRUE(spawner->waveRequests.empty());
    RunFor(0.2);
    ASSERT_EQ(spawner->waveRequests.size(), 1u);
    EXPECT_EQ(spawner->waveRequests[0].second, EnemyCategory::Normal);
    EXPECT_TRUE(display->mainHolder->Owner().ActiveSelf());
    const float width = display->mainHolder->Size().x;
    EXPECT_EQ(display->CutWaveBarGlowMask->sizeDelta, (Vec2{width / 4, 50.0f}));
    // The mask is one wave wide and its offset grows with the current wave number, here 2. With a
    // width of 400 it is 100 wide and stands at -(100 * 2 + 200) = -400.
    EXPECT_EQ(display->CutWaveBarGlowMask->anchoredPosition, (Vec2{-(width / 4 * 2 + width / 2), 0.0f}));
    EXPECT_EQ(display->CutWaveBarGlowMaskFill->color.a, 0.0f);
    RunFor(3.0);
    EXPECT_EQ(spawner->waveRequests.size(), 1u) << "the count-down calls its wave once";

    display->ShowTransitionBetweenWavesAnimation();
    RunFor(1.5);
    EXPECT_EQ(spawner->waveRequests.size(), 1u) << "the transition calls none";
    EXPECT_TRUE(display->GreenArrowAnimation->ActiveSelf());
    EXPECT_EQ(display->roundUIBars[0]->FillImage->FillAmount(), 0.5f) << "two of four waves";
}

TEST_F(WaveMenuTest, ControlsHiddenAtARoundsEndComeBackFromTransparentWithTheNextCountDownsWave) {
    Play({1, 1});
    engine::CanvasGroup& group = *controls->InGameUI;
    engine::SceneObject& shootAndDrive = *controls->shootAndDriveControls;
    bool faded = false;
    // The callback comes only when the fade has ended: at 0.25 s of its 0.5 s the group is still
    // partly visible and the flag unset, at 0.55 s both have changed. Hiding the controls in it
    // leaves the state that the next count-down has to undo.
    root->FadeInGameUI(0.0f, 0.5f, [&] {
        faded = true;
        root->ShowShootAndDriveControls(false);
    });
    RunFor(0.25);
    EXPECT_FALSE(faded);
    EXPECT_GT(group.Alpha(), 0.0f);
    RunFor(0.3);
    EXPECT_TRUE(faded);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_FALSE(shootAndDrive.ActiveSelf());

    group.SetAlpha(0.6f);  // whatever the group shows, the controls come back from transparent
    ASSERT_TRUE(display->ShowFirstWaveAnimation());
    // The run stops on the frame that finds the wave asked for, so the alpha is read when the fade
    // back has barely begun. Starting from the 0.6 set above would fail the 0.2 bound.
    ASSERT_TRUE(RunUntil([this] { return !spawner->waveRequests.empty(); }, 200));
    EXPECT_TRUE(shootAndDrive.ActiveSelf());
    EXPECT_LT(group.Alpha(), 0.2f);
    RunFor(0.5);
    EXPECT_EQ(group.Alpha(), 1.0f);

    group.SetAlpha(0.6f);
    display->ShowFirstWaveAnimation();
    // 5 s outlasts the count-down's 4.5 s, so its wave has come by the time the alpha is read.
    RunFor(5.0);
    EXPECT_EQ(group.Alpha(), 0.6f) << "controls that show are left as they are";
}

TEST_F(WaveMenuTest, TheShakeFillsTheRoundsBarToItsClearedWavesAndANewRoundsFirstFillsTheLastOne) {
    Play({4, 2});
    // `round` and `wave` go to the manager; `bar` is the bar whose fill is checked, which differs
    // from `round` only when the round has no cleared wave yet.
    struct Case {
        int round;
        int wave;
        int bar;
        float fill;
    };
    // The fill is cleared waves over the round's own count: 1/4 and 3/4 in the first round, 1/2 in
    // the second. Round 1 at wave 0 means that the last wave of round 0 has just been cleared, so
    // bar 0 goes to 1.
    for (const Case& c :
         {Case{0, 1, 0, 0.25f}, Case{0, 3, 0, 0.75f}, Case{1, 0, 0, 1.0f}, Case{1, 1, 1, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.round) + "/" + std::to_string(c.wave));
        waves->roundNumber = c.round;
        waves->currentWaveNumber = c.wave;
        display->ShakeWaveBar();
        RunFor(0.35);
        EXPECT_FLOAT_EQ(display->roundUIBars[static_cast<std::size_t>(c.bar)]->FillImage->FillAmount(),
                        c.fill);
        EXPECT_EQ(display->mainHolder->Owner().LocalScale(), engine::Vec3{1.0f})
            << "the shake ends where it began";
    }
    display->ResetInitialWaveAnimations();
    EXPECT_EQ(display->WaveVignette->color.a, 0.5f);
    EXPECT_EQ(display->WaveBarGlowMask->color.a, 1.0f);
    EXPECT_FALSE(display->mainHolder->Owner().ActiveSelf());
}

TEST_F(WaveMenuTest, TheBarSlidesAwayByHalfTheControlsCanvasForTheBoss) {
    Play({1});
    // Only x may change in the slide, so y is kept from before it for the final comparison.
    const float y = display->mainHolder->anchoredPosition.y;
    display->AnimateBossHealthBar();
    RunFor(0.2);
    // The whole way is half the canvas width, so a quarter of it is half way: on a canvas 1000
    // wide the bar ends at -500 and must be past -250 by now.
    EXPECT_LT(display->mainHolder->anchoredPosition.x, -controls->gameCanvas->Size().x / 4)
        << "past half way at a fifth of the time";
    RunFor(0.6);
    EXPECT_EQ(display->mainHolder->anchoredPosition, (Vec2{-controls->gameCanvas->Size().x / 2, y}));
}

TEST_F(WaveMenuTest, TheGainedLifeIconComesInTheFirstRoundOnlyWithLivesHeldAndGivesTheLife) {
    struct Case {
        const char* name;
        int lives;
        int round;
        bool shown;
    };
    const Case cases[] = {
        {"first round, a life held", 1, 0, true},
        {"no life held", 0, 0, false},
        {"a later round", 1, 1, false},
    };
    Play({1, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own records, so lives set in one do not reach the next.
        testkit::StandInStageRecords records;
        records.extraLives = c.lives;
        waves->roundNumber = c.round;
        // The first case leaves the car with a life; unless it is taken off here, the later cases
        // would find HasExtraLife true.
        car->ApplyExtraLife(false);
        display->ShowFirstWaveAnimation();
        RunFor(1.0);
        EXPECT_EQ(display->GainedExtraLifeSpriteAnimation->ActiveSelf(), c.shown);
        RunFor(2.0);
        EXPECT_FALSE(display->GainedExtraLifeSpriteAnimation->ActiveSelf()) << "gone at its end";
        EXPECT_EQ(car->playerStats.HasExtraLife, c.shown);
        EXPECT_EQ(records.extraLives, c.lives) << "the life is spent only when used";
        // With the 3 s above this makes 6 s, longer than the count-down, so no animation runs on
        // into the next case.
        RunFor(3.0);
    }
}

// One win and its outcome. Of `error` only null or not null counts; its text is not compared with
// the log.
struct UnlockCase {
    const char* name;
    const char* target;
    bool alreadyUnlocked;
    bool unlocks;
    const char* error;
};

class WinUnlockTest : public WaveMenuTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(WinUnlockTest, AWinUnlocksAndSelectsANewStageOnlyAndEveryOtherGoesOnToTheGameOverAsWon) {
    const UnlockCase& c = GetParam();
    StageScriptable next;
    next.ID = "Stage2";
    next.Title = {"Harbour", "Harbour in Arabic"};
    next.StageSprite = "Stages/Harbour";
    // "Stage2" is the only stage in the list, so the target "Stage9" is looked up in vain and logs
    // the error.
    statics->StageScriptables = {&next};
    testkit::StandInStageRecords records;
    records.selectedStage = "Stage1";
    if (c.alreadyUnlocked) {
        records.UnlockStage("Stage2");
    }
    stage.ID = "Stage1";
    stage.Title = {"Docks", "Docks in Arabic"};
    stage.StageIDToUnlock = c.target;
    Play({1});
    // The capture starts after Play, so only what is logged from the win on is counted.
    engine::LogCapture log;
    ASSERT_TRUE(display->ShowWinGameAnimation());
    RunFor(3.2);  // the vignette's 0.5 s, then the win's check at 2.5 s
    EXPECT_EQ(display->CurrentLevelName->text->text, "Docks");
    EXPECT_EQ(waves->UnlockedLevel, c.unlocks);
    EXPECT_EQ(records.selectedStage, c.unlocks ? "Stage2" : "Stage1");
    EXPECT_EQ(records.IsStageUnlocked("Stage2"), c.unlocks || c.alreadyUnlocked);
    EXPECT_FALSE(records.IsStageUnlocked("Stage9"));
    EXPECT_EQ(display->UnlockLevelAnimation->ActiveSelf(), c.unlocks);
    // An unlock puts the game over off until its own animation has played: isGameOver is still
    // false at 3.2 s and true by 5.7 s. In the other cases it is already true at 3.2 s.
    if (c.unlocks) {
        EXPECT_EQ(display->UnlockedLevelName->text->text, "Harbour");
        EXPECT_EQ(display->UnlockedLevelSprite->sprite, "Stages/Harbour");
        EXPECT_FALSE(waves->isGameOver) << "the unlock plays first";
        RunFor(2.5);
    }
    EXPECT_TRUE(waves->isGameOver);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "No stage has the ID"), c.error != nullptr);
}

// The case names become part of the test names, so they have to be unique and keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wins, WinUnlockTest,
    ::testing::Values(UnlockCase{"no_target", "", false, false, nullptr},
                      UnlockCase{"already_unlocked", "Stage2", true, false, nullptr},
                      UnlockCase{"a_new_stage", "Stage2", false, true, nullptr},
                      UnlockCase{"a_target_no_stage_has", "Stage9", false, false, "error"}),
    [](const ::testing::TestParamInfo<UnlockCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hud::testing
