/*
 * Drives the level-up choice of power-ups inside a running match, from the loot table through the
 * spinning cards to the press that closes it. A test first calls PowerUps to build the table and
 * the manager that draws from it, then LevelUp to open the choice, then RunUntilReady to let the
 * cards settle. Results are read from three places that must agree: the screen's slots and IDs,
 * the manager's behaviours with their remaining stacks, and the flags on the wave manager and the
 * UI root. The last test needs none of this and checks the small icon alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hud/PowerUpScreenUI.h"
#include "hud/SmallPowerupIconScript.h"
#include "hud/tests/InRunMatch.h"
#include "interfaces/modes/PowerUp.h"
#include "modes/WaveManager.h"
#include "modes/powerups/PowerUpManager.h"
#include "modes/powerups/PowerupLootTableScriptable.h"

namespace hud::testing {
namespace {

// The pack's stat power-ups, none conflicting with another unless a test says so.
const char* const kPowerUps[] = {"MatchPowerups/IncreaseDamage", "MatchPowerups/IncreaseHealth",
                                 "MatchPowerups/IncreaseAttackSpeed", "MatchPowerups/IncreaseBullets",
                                 "MatchPowerups/Bounce"};

class PowerUpScreenTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        // A fixed seed makes the loot draws repeat from run to run; it is set before the match
        // starts.
        IGameStatics::SeedLootRandom(11);
        waves = &match->Owner().AddComponent<WaveManager>();
        match->GameModeManager = waves;
        StartMatch();
        screen = root->powerUpScreen.Get();
        ASSERT_NE(screen, nullptr);
        // The sound is sampled inside the event because it has stopped by the time RunUntilReady
        // returns, so a later look could not tell that it was still playing at this moment.
        screen->OnFinishedPopulatingPowerups.Add([this] {
            ++populated;
            spinningAtPopulated = Audio().IsSounding("RoulleteSpin");
        });
    }

    // The match's power-ups: the first `count` of the list, equally likely.
    void PowerUps(std::size_t count) {
        // The fixture owns the table and hands the manager a pointer to it, so table_ has to live
        // as long as that manager draws from it.
        table_ = std::make_unique<PowerupLootTableScriptable>();
        table_->lootTableName = "Test table";
        for (std::size_t i = 0; i < count; ++i) {
            PowerUp& powerUp = *content_->FindAsset<PowerUp>(kPowerUps[i]);
            // Cleared on the same asset that Data(i) returns, so a test can put its own conflicts
            // there afterwards.
            powerUp.conflictList.clear();
            table_->PowerupList.emplace_back(&powerUp);
            // The whole-number chances add up to 100, with the remainder spread over the first
            // entries: 3 power-ups get 34, 33 and 33, and 5 get 20 each.
            table_->chanceValue.push_back(static_cast<int>(100 / count + (i < 100 % count ? 1 : 0)));
        }
        manager = &match->Owner().AddComponent<PowerUpManager>();
        manager->ScriptablePowerUpList = table_.get();
        match->PowerUpManager = manager;
        // Runs after the table is assigned. Index i of manager->powerupList then stands for the
        // same power-up as Data(i), which the retirement test relies on.
        manager->InitializePowerManager();
    }
    PowerUp& Data(std::size_t i) const { return *content_->FindAsset<PowerUp>(kPowerUps[i]); }

    // A level-up's choice, as the wave rules open it; records when each card is first shown.
    void LevelUp() {
        // Both flags are raised by hand here, so that the tests can see the closing of the choice
        // clear them.
        waves->leveling = true;
        root->ShowingAScreen = true;
        // -1 marks a card not shown yet; Watch overwrites negative entries alone, so the first
        // time a card is seen stays.
        shownAt.assign(screen->powerUpSlots.size(), -1.0);
        ASSERT_TRUE(root->InitialPowerupMenuAnimation(*waves));
    }
    void Watch() {
        for (std::size_t i = 0; i < shownAt.size(); ++i) {
            if (shownAt[i] < 0.0 && screen->powerUpSlots[i]->Owner().ActiveSelf()) {
                shownAt[i] = engine::Time::GameTimeExact();
            }
        }
    }
    // Watch is polled from the wait's condition, so shownAt is no finer than one frame.
    // `populated` keeps its value between choices: set it to 0 before opening another, or this
    // wait is met by the earlier choice.
    bool RunUntilReady() {
        return RunUntil(
            [this] {
                Watch();
                return populated > 0;
            },
            200);
    }
    // An empty slot holds -1 and is left out; the IDs that remain keep the order of the slots.
    std::vector<int> ShownIDs() const {
        std::vector<int> ids;
        for (int id : screen->currentPowerIDs) {
            if (id >= 0) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    PowerUpUIObject& Card(std::size_t i) const { return *screen->powerUpSlots[i]; }
    bool Open() const { return root->powerupScreenCanvas->Owner().ActiveSelf(); }

    // These three are borrowed, not owned. `manager` stays null until PowerUps has run.
    WaveManager* waves = nullptr;
    PowerUpManager* manager = nullptr;
    PowerUpScreenUI* screen = nullptr;
    int populated = 0;
    bool spinningAtPopulated = false;
    std::vector<double> shownAt;
    std::unique_ptr<PowerupLootTableScriptable> table_;
};

TEST_F(PowerUpScreenTest, ThreeCardsFillApartSettleThenTakeOnePickThatClosesTheChoice) {
    PowerUps(5);
    LevelUp();
    // A click on a settled card while the others still spin is refused: nothing is picked and the
    // choice stays open.
    ASSERT_TRUE(RunUntil(
        [this] {
            Watch();
            return Card(0).powerUpButton->Interactable();
        },
        60));
    // The first card's button already takes clicks while the screen as a whole is not ready, which
    // is the gap the early click goes into.
    ASSERT_FALSE(screen->ready);
    // A pick lowers allowedStack by one, so an unchanged number shows that the click picked
    // nothing.
    const int stackBeforeEarlyClick = Card(0).currentPowerUp->allowedStack;
    Card(0).powerUpButton->Press();
    EXPECT_TRUE(waves->leveling);
    EXPECT_TRUE(Open());
    EXPECT_EQ(Card(0).currentPowerUp->allowedStack, stackBeforeEarlyClick);
    ASSERT_TRUE(RunUntilReady());

    const std::vector<int> ids = ShownIDs();
    ASSERT_EQ(ids.size(), 3u);
    // A set drops duplicates, so a size of 3 means three different power-ups.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
    // The tolerance is one frame of 0.05 s and a little for rounding, because the times come from
    // polling.
    EXPECT_NEAR(shownAt[1] - shownAt[0], 0.2, 0.051);
    EXPECT_NEAR(shownAt[2] - shownAt[1], 0.2, 0.051);
    EXPECT_TRUE(screen->ready);
    EXPECT_TRUE(spinningAtPopulated);
    EXPECT_FALSE(Audio().IsSounding("RoulleteSpin"));
    RunFor(0.5);
    EXPECT_EQ(populated, 1);

    // The reference is bound before the press, so the check below does not depend on what the card
    // holds once the choice is closed.
    PowerUpBehaviour& picked = *Card(1).currentPowerUp;
    const int stackBefore = picked.allowedStack;
    Card(1).powerUpButton->Press();
    EXPECT_EQ(picked.allowedStack, stackBefore - 1);
    EXPECT_FALSE(waves->leveling);
    EXPECT_FALSE(root->ShowingAScreen);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(screen->ready);
    EXPECT_EQ(screen->readyCount, 0);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(Card(i).Owner().ActiveSelf());
        // A listener left behind would be called again when this button is pressed in the next
        // choice.
        EXPECT_EQ(Card(i).powerUpButton->onClick.ListenerCount(), 0u);
    }
}

TEST_F(PowerUpScreenTest, OnlyTheDrawnPowerUpsOwnConflictListKeepsItOffTheCards) {
    struct Case {
        const char* name;
        bool shownListsDrawn;  // the power-up on card 0 names the other one
        bool drawnListsShown;  // the other one names the power-up on card 0
        bool offered;
    };
    const Case cases[] = {
        {"no conflict", false, false, true},
        {"the shown one lists the drawn one", true, false, true},
        {"the drawn one lists the shown one", false, true, false},
    };
    // With two power-ups and one of them on card 0, the other is the sole candidate, so the result
    // does not depend on the random draw.
    PowerUps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both lists are written in each round, so no conflict carries over from the case before.
        Data(0).conflictList = c.shownListsDrawn ? std::vector<int>{Data(1).powerUpID} : std::vector<int>{};
        Data(1).conflictList = c.drawnListsShown ? std::vector<int>{Data(0).powerUpID} : std::vector<int>{};
        screen->currentPowerIDs = {Data(0).powerUpID, -1, -1};
        const PowerUpBehaviour* drawn = screen->FindAvailablePowerUp();
        EXPECT_EQ(drawn != nullptr && drawn->PowerupData == &Data(1), c.offered);
        // The check above would also pass if a refused draw returned the shown power-up again;
        // this one demands null.
        EXPECT_EQ(drawn == nullptr, !c.offered);
    }
}

TEST_F(PowerUpScreenTest, ThePickOfTheLastAllowedStackRetiresItFromTheNextRoll) {
    PowerUps(3);
    // Three power-ups for three cards put this one on a card for certain, and a single pick uses
    // up its last stack.
    manager->powerupList[2]->allowedStack = 1;
    LevelUp();
    ASSERT_TRUE(RunUntilReady());
    const int retiring = Data(2).powerUpID;
    const auto slot = std::find(screen->currentPowerIDs.begin(), screen->currentPowerIDs.end(), retiring);
    ASSERT_NE(slot, screen->currentPowerIDs.end());
    Card(static_cast<std::size_t>(slot - screen->currentPowerIDs.begin())).powerUpButton->Press();
    EXPECT_TRUE(manager->powerupList[2]->chosen);

    populated = 0;
    LevelUp();
    ASSERT_TRUE(RunUntilReady());
    const std::vector<int> ids = ShownIDs();
    // Two of the three power-ups can still be drawn, so one card stays empty.
    EXPECT_EQ(ids.size(), 2u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), retiring), 0);
}

TEST_F(PowerUpScreenTest, AShortTableFillsWhatItCanAndAnEmptyOneClosesWithoutAPick) {
    struct Case {
        const char* name;
        std::size_t powerUps;
        bool retireAll;
        std::size_t cards;
    };
    const Case cases[] = {
        {"two for three cards", 2, false, 2},
        {"none left to draw", 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PowerUps(c.powerUps);
        if (c.retireAll) {
            // Marks them as the pick of a last stack does, which leaves nothing to draw.
            for (const auto& behaviour : manager->powerupList) {
                behaviour->chosen = true;
            }
        }
        populated = 0;
        LevelUp();
        ASSERT_TRUE(RunUntilReady());
        EXPECT_EQ(ShownIDs().size(), c.cards);
        EXPECT_FALSE(Card(2).Owner().ActiveSelf());
        // The populated event comes even when no card was filled, which is what ends the wait
        // above; by then the choice has closed itself.
        if (c.cards == 0) {
            EXPECT_FALSE(waves->leveling);
            EXPECT_FALSE(root->ShowingAScreen);
            EXPECT_FALSE(Open());
            continue;
        }
        EXPECT_TRUE(screen->ready);
        Card(c.cards - 1).powerUpButton->Press();
        EXPECT_FALSE(waves->leveling);
    }
}

TEST_F(PowerUpScreenTest, TheSmallIconCountsItsSecondGrant) {
    engine::SceneObject& object = Instantiate("Interface/SmallPowerupIcon");
    auto& icon = *object.GetComponent<SmallPowerupIconScript>();
    icon.InitializeIcon("Powerups/SmallBomb");
    EXPECT_EQ(icon.PowerupSprite->sprite, "Powerups/SmallBomb");
    EXPECT_EQ(icon.PowerupCount, 1);
    EXPECT_EQ(icon.PowerupCountText->text, "");
    EXPECT_EQ(icon.PowerupCountTextOutline->text, "");

    icon.Increment();
    EXPECT_EQ(icon.PowerupCount, 2);
    EXPECT_EQ(icon.PowerupCountText->text, "x2");
    EXPECT_EQ(icon.PowerupCountTextOutline->text, "x2");
    EXPECT_TRUE(icon.PowerupIconAnimation->GetBool("Increment"));
    // Increment raises the animator's flag, and it has to drop again by itself within this second.
    RunFor(1.0);
    EXPECT_FALSE(icon.PowerupIconAnimation->GetBool("Increment"));
}

}  // namespace
}  // namespace hud::testing
