// The wave-mode game over on the interface template, its tally played by the pack's timelines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "hud/PVEGameOverScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/profile/Item.h"
#include "interfaces/profile/RarityColorsScriptable.h"
#include "modes/Drops.h"
#include "modes/WaveManager.h"
#include "testkit/StandInLevelingSystem.h"
#include "testkit/StandInStageRecords.h"

namespace hud::testing {
namespace {

// The run's picked-up items, as the stage's drop manager keeps them.
class StageDrops : public IDropStats {
public:
    void DropGold(const Vec3& /*pos*/, int /*amount*/) override {}
};

class GameOverTest : public InRunMatchTest {
protected:
    // The levelling, drops, stage and mode are set on the match before StartMatch, and the screen
    // is taken from the root only afterwards.
    void SetUp() override {
        InRunMatchTest::SetUp();
        levels = &match->Owner().AddComponent<testkit::StandInLevelingSystem>();
        match->LevelSystem = levels;
        drops = &match->Owner().AddComponent<StageDrops>();
        match->drops = drops;
        stage.ID = "Stage1";
        match->stage = &stage;
        waves = &match->Owner().AddComponent<WaveManager>();
        match->GameModeManager = waves;
        StartMatch();
        screen = root->WaveGameOver();
        ASSERT_NE(screen, nullptr);
    }

    // The run's end as the wave mode shows it, with `xp` of experience; the levelling is refreshed as
    // the match's start refreshes it.
    void Show(int xp, bool won = false, bool highscore = false) {
        // The experience has to be set before the levelling is refreshed and the screen shown,
        // because the level rewards are worked out and paid during the show, before any frame
        // runs.
        match->localCollectedXP = xp;
        levels->HasLeveledUp();
        root->ShowWaveGameOver(won, "Stages/DocksEnd", waves->actualCurrentWaveNumber, highscore);
    }
    // Runs until the tally has released the return button.
    void Finish() {
        // Waits on the button and not on FinishedLeveling, because a skipped tally releases the
        // button and leaves that flag false. The limit turns a tally that hangs into a failure.
        ASSERT_TRUE(RunUntil([this] { return screen->gameOverReturnButton->IsInterActable(); }, 400));
    }

    // Returns null while no entry has the icon, so a test can poll for an entry that the tally
    // adds later.
    GameOverRewardItemScript* Entry(const std::string& sprite) const {
        for (const auto& entry : screen->gameOverRewardedItemsList) {
            if (entry->HasIcon(sprite)) {
                return entry.Get();
            }
        }
        return nullptr;
    }
    // The first text is the English one and the second the Arabic one.
    static std::string English(const GameOverRewardItemScript& entry) { return entry.rewardAmount->texts[0]; }
    // An entry is in the list before it is revealed; only its inner transform is switched on by
    // the reveal.
    static bool Revealed(const GameOverRewardItemScript& entry) { return entry.itemTransform->ActiveSelf(); }

    // Takes the reports of runs in tests that build no records of their own. Tests that loop over
    // several runs build one for each pass and read that instead.
    testkit::StandInStageRecords records;
    testkit::StandInLevelingSystem* levels = nullptr;
    StageDrops* drops = nullptr;
    StageScriptable stage;
    WaveManager* waves = nullptr;
    PVEGameOverScript* screen = nullptr;
};

// Follows the tally frame by frame. With 500 experience the car passes two level starts, so 20 and
// 30 gems are paid at once, while the entries on the screen catch up one level at a time.
TEST_F(GameOverTest, TwoLevelsGainedPayTheirGemsFirstAndThenGrowTheGemAndLevelEntriesOneByOne) {
    levels->gemBase = 10;  // level 2 pays 20, level 3 pays 30
    Show(500);
    EXPECT_EQ(statics->walletGems, 50) << "paid before the tally";
    EXPECT_EQ(screen->LevelRewardList, (std::vector<int>{20, 30}));
    EXPECT_EQ(screen->LevelAmount, 2);
    EXPECT_EQ(levels->total, 500);
    EXPECT_EQ(screen->currentLevelValue->text, "Lv. 1");
    // At the start only the experience entry exists; the gem and level entries appear when the
    // first level is tallied.
    ASSERT_EQ(screen->gameOverRewardedItemsList.size(), 1u);
    EXPECT_EQ(English(*screen->gameOverRewardedItemsList[0]), " 500 ") << "the run's whole experience";
    EXPECT_TRUE(screen->gameOverCanvas->Owner().ActiveSelf());
    EXPECT_FALSE(screen->gameOverReturnButton->IsInterActable());

    std::vector<int> gemAmounts;
    std::vector<std::string> levelTexts;
    std::vector<std::string> levelValues;
    // Keeps a value only when it differs from the last one kept, so the list holds the order of
    // the changes and not one entry per frame.
    const auto noteChange = [](auto& seen, const auto& now) {
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
    };
    // The predicate does the sampling as well as the waiting, so values that show only for a short
    // time between two levels are caught too.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (const GameOverRewardItemScript* gems = Entry(root->GemCurrencySprite)) {
                noteChange(gemAmounts, gems->rewardedAmount);
            }
            if (const GameOverRewardItemScript* level = Entry(root->LevelUpSprite)) {
                noteChange(levelTexts, English(*level));
            }
            noteChange(levelValues, screen->currentLevelValue->text);
            return screen->FinishedLeveling;
        },
        400));
    // The first level makes the entry with 20, and the second adds 30 to it for 50. A reward added
    // twice or in one lump would give a different list.
    EXPECT_EQ(gemAmounts, (std::vector<int>{20, 50}));
    EXPECT_EQ(levelTexts, (std::vector<std::string>{" 1  Lv.", " 2  Lv."}));
    EXPECT_EQ(levelValues, (std::vector<std::string>{"Lv. 1", "Lv. 2", "Lv. 3"}));
    // Level 3 begins at 480 experience and takes another 480, so a total of 500 fills 20 of 480.
    EXPECT_FLOAT_EQ(screen->levelBarFill->FillAmount(), 20.0f / 480.0f) << "into level 3";
    for (const auto& entry : screen->gameOverRewardedItemsList) {
        EXPECT_TRUE(Revealed(*entry));
    }
    EXPECT_TRUE(screen->gameOverReturnButton->IsInterActable());
    RunFor(0.5);
    EXPECT_EQ(screen->gameOverReturnButtonText->color, engine::colors::White) << "faded in over 0.5 s";
    EXPECT_FALSE(screen->skipGameOverScreenButton->Owner().ActiveSelf());
    EXPECT_EQ(statics->walletGems, 50) << "the tally pays nothing more";

    // Captured only now, so an error logged during the tally itself could not satisfy this check.
    const engine::LogCapture log;
    screen->AnimateLevel();
    screen->AnimateLevel();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PVEGameOverScript]::AnimateLevel"));
}

// With no experience, gold, gems or items there is nothing to list, yet the screen must still go
// through its stages and release the return button.
TEST_F(GameOverTest, AnEmptyRunShowsAnEmptyListNoLevelUpAndThenTheReturnButton) {
    Show(0);
    EXPECT_TRUE(screen->gameOverRewardedItemsList.empty());
    EXPECT_EQ(screen->LevelAmount, 0);
    bool leveledUp = false;
    // The flag is remembered across frames, because the animator parameter could be raised and
    // cleared again before the button is released.
    ASSERT_TRUE(RunUntil(
        [&] {
            leveledUp = leveledUp || screen->gameOverAnimation->GetBool("ShowLevelUp");
            return screen->gameOverReturnButton->IsInterActable();
        },
        400));
    EXPECT_FALSE(leveledUp);
    EXPECT_TRUE(screen->showedItems);
    EXPECT_TRUE(screen->FinishedLeveling);
    EXPECT_EQ(screen->levelBarFill->FillAmount(), 0.0f);
    EXPECT_TRUE(screen->gameOverRewardedItemsList.empty());
    EXPECT_EQ(statics->walletGems, 0);
}

// Covers every kind of gain that can be listed before the tally starts. The 120 experience stays
// below the 160 at which level 2 begins, so no level entry mixes in.
TEST_F(GameOverTest, TheRewardListShowsEachGainInOrderWithItemsByKindAndTheirRarityGlow) {
    RarityColorsScriptable colours;
    // The colours are looked up by rarity, so the Uncommon laser gets the second one, yellow.
    colours.rarityColors = {engine::colors::White, engine::colors::Yellow, engine::colors::Red};
    Drops catalogue;
    catalogue.RarityColors = &colours;
    statics->catalogue = &catalogue;
    const auto item = [](const char* name, ItemType type, Rarity quality) {
        auto made = std::make_unique<Item>();
        made->itemName = name;
        made->itemNameArb = std::string(name) + " in Arabic";
        made->Type = type;
        made->Quality = quality;
        made->UIDisplay = std::string("Items/") + name;
        made->Level = type == ItemType::Resource ? 0 : 1;
        return made;
    };
    // The scrap is Rare but a resource, so it shows that a resource gets neither a name nor a glow
    // whatever its rarity. The Common armour shows that a named item of the lowest rarity does not
    // glow either.
    const auto scrap = item("Scrap", ItemType::Resource, Rarity::Rare);
    const auto basic = item("Basic Armour", ItemType::Armor, Rarity::Common);
    const auto laser = item("Laser", ItemType::Damage, Rarity::Uncommon);
    drops->PickedItems = {VXH::InventorySlot(*scrap, 4, "Scrap"), VXH::InventorySlot(*basic, 1, "Basic"),
                          VXH::InventorySlot(*laser, 2, "Laser")};
    // The unlock entry takes its texts from the title of the stage that the current stage's
    // StageIDToUnlock names, found among the known stages.
    StageScriptable next;
    next.ID = "Stage2";
    next.Title = {"Harbour", "Harbour in Arabic"};
    statics->StageScriptables = {&next};
    stage.StageIDToUnlock = "Stage2";
    waves->UnlockedLevel = true;
    match->CollectedGold = 30;
    match->CollectedGems = 7;
    Show(120);

    struct Expected {
        std::string icon;
        std::string english;
        std::string name;  // an item's English name
        bool glows;
    };
    // The order is experience, unlocked stage, gold, gems, then the items as they were picked up.
    // A resource shows its bare amount, while other items show name and count, as in Laser x2.
    const std::vector<Expected> expected = {
        {root->XPSprite, " 120 ", "", false},
        {root->LevelUnlockSprite, "Harbour", "", false},
        {root->GoldCurrencySprite, " 30 ", "", false},
        {root->GemCurrencySprite, " 7 ", "", false},
        {"Items/Scrap", " 4 ", "", false},
        {"Items/Basic Armour", " Basic Armour x1 ", "Basic Armour", false},
        {"Items/Laser", " Laser x2 ", "Laser", true},
    };
    ASSERT_EQ(screen->gameOverRewardedItemsList.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const GameOverRewardItemScript& entry = *screen->gameOverRewardedItemsList[i];
        SCOPED_TRACE(expected[i].icon);
        EXPECT_EQ(entry.rewardSprite->sprite, expected[i].icon);
        EXPECT_EQ(English(entry), expected[i].english);
        EXPECT_EQ(entry.rewardName, expected[i].name);
        EXPECT_EQ(entry.sparkleEffect->Owner().ActiveSelf(), expected[i].glows);
        EXPECT_FALSE(Revealed(entry)) << "hidden until revealed";
    }
    EXPECT_EQ(screen->gameOverRewardedItemsList[1]->rewardAmount->texts[1], "Harbour in Arabic");
    EXPECT_EQ(screen->gameOverRewardedItemsList[6]->sparkleEffect->color, engine::colors::Yellow);
    EXPECT_EQ(screen->customizableEndSprites[0]->sprite, "Stages/DocksEnd");
    EXPECT_EQ(screen->customizableEndSprites[1]->sprite, "Stages/DocksEnd");

    // The opening's event starts the reveal at 0.5 s; an entry every 0.2 s from then.
    RunFor(0.5);
    EXPECT_TRUE(Revealed(*screen->gameOverRewardedItemsList[0]));
    EXPECT_FALSE(Revealed(*screen->gameOverRewardedItemsList[1]));
    const engine::LogCapture log;
    // The reveal is already running, so a second start is refused with an error and the entries
    // keep their pace.
    screen->RewardScreenAnimation();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PVEGameOverScript]::RewardScreenAnimation"));
    // The seventh entry comes six steps of 0.2 s after the first, which is 1.2 s later.
    RunFor(1.2);
    EXPECT_TRUE(Revealed(*screen->gameOverRewardedItemsList[6]));
}

// A skip must bring the entries, level and bar to the values the full tally would have reached,
// whatever part of it has already played.
TEST_F(GameOverTest, ASkipInTheSecondOfThreeLevelsShowsTheTallysEndAtOnceButNoRecord) {
    match->CollectedGems = 5;  // level rewards 10, 15 and 20 at the gem base 5
    Show(1000, true, true);
    ASSERT_EQ(screen->LevelAmount, 3);
    // The reward text 15 belongs to the second level, so the skip falls after the first level's
    // gems were added and before the second's.
    ASSERT_TRUE(RunUntil([this] { return screen->levelRewardAmount->text == "15"; }, 400));
    // This 15 is the 5 collected gems plus the first level's 10; that it equals the second level's
    // reward is a coincidence.
    ASSERT_EQ(Entry(root->GemCurrencySprite)->rewardedAmount, 15) << "the first level's gems are in";
    screen->skipGameOverScreenButton->onClick.Invoke();

    const GameOverRewardItemScript* gems = Entry(root->GemCurrencySprite);
    const GameOverRewardItemScript* level = Entry(root->LevelUpSprite);
    ASSERT_TRUE(gems != nullptr && level != nullptr);
    EXPECT_EQ(gems->rewardedAmount, 10 + 15 + 20 + 5);
    EXPECT_EQ(level->rewardedAmount, 3);
    EXPECT_EQ(English(*level), " 3  Lv.");
    EXPECT_EQ(screen->currentLevelValue->text, "Lv. 4");
    // Level 4 begins at 960 and takes 640, so 1000 experience leaves 40 of 640.
    EXPECT_FLOAT_EQ(screen->levelBarFill->FillAmount(), 40.0f / 640.0f);
    for (const auto& entry : screen->gameOverRewardedItemsList) {
        EXPECT_TRUE(Revealed(*entry));
    }
    EXPECT_TRUE(screen->gameOverReturnButton->IsInterActable());
    EXPECT_FALSE(screen->skipGameOverScreenButton->Owner().ActiveSelf());
    // The flag belongs to the tally that ran to its end, so code that waits for a finished screen
    // after a skip cannot rely on it.
    EXPECT_FALSE(screen->FinishedLeveling);

    // Long enough for a leftover step of the stopped tally to show itself by adding to the entries
    // again.
    RunFor(5.0);
    EXPECT_EQ(gems->rewardedAmount, 50) << "the stopped tally adds nothing later";
    EXPECT_EQ(level->rewardedAmount, 3);
    EXPECT_FALSE(screen->gameOverAnimation->GetBool("ShowNewRecord")) << "a skip shows no record";
    // Only the level rewards 10, 15 and 20 reach the wallet here. The 5 collected gems count in
    // the entry but are not paid by showing the screen.
    EXPECT_EQ(statics->walletGems, 45);
}

// The wave mode takes the stage's picture and the record through its own match manager, which this
// match's stand-in is not; here the screen gets the wave reached.
TEST_F(GameOverTest, TheWaveModesGameOverShowsTheScreenWithTheWaveReachedHalfARealSecondLater) {
    waves->totalWaveCount = 10;
    waves->actualCurrentWaveNumber = 4;
    waves->CallGameOver(false);
    // The two checks stand on either side of the half second: 0.45 s is too early and 0.55 s is
    // past it.
    RunFor(0.45);
    EXPECT_FALSE(screen->gameOverCanvas->Owner().ActiveSelf());
    RunFor(0.1);
    EXPECT_TRUE(screen->gameOverCanvas->Owner().ActiveSelf());
    // The wave number counts from zero inside the manager, so 4 is shown to the player as 5.
    EXPECT_EQ(screen->currentWaveValue->text, "5");
    EXPECT_EQ(records.finishedRuns, std::vector<bool>{false});
}

// No frame runs between the show and the checks, so the reports must have been made by the show
// itself.
TEST_F(GameOverTest, TheRunIsSettledAndItsStageTransactionClosedBeforeTheTally) {
    for (const bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        testkit::StandInStageRecords run;
        // Both passes use the same screen, so the entries of the pass before are removed first.
        screen->gameOverRewardedItemsList.clear();
        waves->actualCurrentWaveNumber = 6;
        // Damage is kept as a negative fraction, and the tracker gets its size with the fraction
        // cut off: -1234.75 becomes 1234.
        match->localInflictedDamage = -1234.75f;
        Show(90, won);
        EXPECT_EQ(run.finishedRuns, std::vector<bool>{won});
        EXPECT_EQ(run.experience, 90);
        // The tracker gets the manager's own number, 6, and not the number raised by one that the
        // screen shows.
        EXPECT_EQ(run.trackers["Survive_Waves"], 6);
        EXPECT_EQ(run.trackers["Deal_Damage"], 1234);
        EXPECT_TRUE(root->ShowingAScreen);
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

TEST_F(GameOverTest, OnlyTheTutorialsFirstStageLiftsTheRunToTheSecondLevelAndTheTutorialMovesOn) {
    // In stage 0 a run of 40 is lifted to 160, where level 2 begins, while 200 is already past it
    // and stays. Stage 1 moves on without a lift, and stage 3 changes nothing.
    struct Case {
        int stage;
        int xp;
        int shownXP;
        int nextStage;
    };
    for (const Case& c :
         {Case{0, 40, 160, 1}, Case{0, 200, 200, 1}, Case{1, 40, 40, 2}, Case{3, 40, 40, 3}}) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + ", " + std::to_string(c.xp) + " experience");
        testkit::StandInStageRecords run;
        // Set before the show, which reads the stage to decide on the lift and then moves it
        // forward.
        run.tutorialStage = c.stage;
        screen->gameOverRewardedItemsList.clear();
        Show(c.xp);
        EXPECT_EQ(match->localCollectedXP, c.shownXP);
        EXPECT_EQ(run.experience, c.shownXP) << "the stage transaction has the lifted experience";
        EXPECT_EQ(run.tutorialStage, c.nextStage);
    }
}

TEST_F(GameOverTest, TheFirstFinishedRunIsRecordedAndToldOnceAndEveryReturnGoesToTheMenu) {
    for (int run = 0; run < 2; ++run) {
        Show(0);
        // The skip releases the return button at once, so the click that follows does not have to
        // wait for the tally.
        screen->skipGameOverScreenButton->onClick.Invoke();
        screen->gameOverReturnButton->onClick.Invoke();
    }
    EXPECT_EQ(records.flags, std::vector<std::string>{"FinishedFirstRun"});
    const auto told = records.EventsNamed("FinishedFirstRun");
    ASSERT_EQ(told.size(), 1u);
    // The sinks are bit flags, and the comparison is exact, so an event sent to a further sink
    // would fail as well.
    EXPECT_EQ(told[0].sinks, IStageRecords::Backend | IStageRecords::Social | IStageRecords::Attribution);
    EXPECT_EQ(match->restarts, 2);
}

// When a level needs nothing, any experience would pay for one level after another without end.
// The steps must stop with an error and grant neither levels nor gems.
TEST_F(GameOverTest, ALevelStepThatNeedsNoExperienceEndsTheStepsWithAnErrorAndTheTallyStillEnds) {
    levels->xpBase = 0;  // every next level begins at 0
    // The capture has to begin before the show, since the error is logged while the level bar is
    // set up.
    const engine::LogCapture log;
    Show(100);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[PVEGameOverScript]::InitializeLevelBar"));
    EXPECT_EQ(screen->LevelAmount, 0);
    EXPECT_TRUE(screen->LevelRewardList.empty());
    EXPECT_EQ(statics->walletGems, 0);
    Finish();
    EXPECT_TRUE(screen->FinishedLeveling);
}

}  // namespace
}  // namespace hud::testing
