/*
 * Drives a level's drop manager through kills and gold drops, then checks what was credited, what
 * lies in the pools and what is left of the wave's budgets. A test that kills starts a match
 * first, then sets chances and budgets, and seeds the loot rolls last if it needs particular ones.
 * That order matters because a kill reads the shared tables, stage and budgets as they stand and
 * takes its rolls in sequence. The last two tests look at the manager itself: its tally of picked
 * items and its hold on the static drop request.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "modes/drops/GoldStack.h"
#include "modes/drops/HealthDrop.h"
#include "modes/drops/InGameItem.h"
#include "modes/tests/drops/DropsScene.h"

namespace {

using engine::Vec3;
using ItemCredit = std::pair<const Item*, int>;

class LevelDropsTest : public modes::testing::DropsSceneTest {
protected:
    // The wave rules start the wave, which fills the drop budgets from it.
    void StartWave(int drops, int hearts) {
        // Both figures must be in place before the raise, since the handler copies them into the
        // budgets at that moment. The handler is added on each call, so a test calls this once,
        // after StartMatch.
        wave_.numOfDrops = drops;
        wave_.numOfHearts = hearts;
        mode_->OnWaveStart.Add(drops_, &IDropStats::ResetWaveValues);
        mode_->OnWaveStart.Raise();
    }
};

// The twelve rolls split as 0 to 3 for the first kill, 4 and 5 for the second, 6 to 9 for the
// third, and 10 and 11 for the fourth. The second kill fails its drop roll and so takes no table
// or item roll. The fourth passes its drop roll, so only the spent budget can explain why it gives
// nothing.
TEST_F(LevelDropsTest, ChanceDropsSpendTheWaveBudgetAndAResourceCountsItsModifierOnce) {
    StartMatch();
    tables_.ResourceTableChance = kRolls;  // every drop takes the resources, with no third roll
    StartWave(2, 0);
    // Each kill: the drop roll, for a drop the table and item rolls, then the heart roll.
    SeedLootFor(12,
                [](const std::vector<int>& r) { return r[0] < 15 && r[4] >= 15 && r[6] < 15 && r[10] < 15; });

    for (int kill = 0; kill < 4; ++kill) {
        Kill({6.0f + static_cast<float>(kill), 0.0f, 0.0f});
    }

    EXPECT_EQ(statics_.creditedItems, (std::vector<ItemCredit>{{scrap_, 3}, {scrap_, 3}}))
        << "items on the first and third kill only; the fourth finds the budget spent";
    EXPECT_EQ(drops_->numOfDrops, 0);
    const std::vector<InGameItem*> items = Out<InGameItem>(pools_->ItemDropPooler);
    ASSERT_EQ(items.size(), 2u);
    // The kills stand at x = 6, 7, 8 and 9, so the positions tell which of them paid: 6 is the
    // first and 8 the third.
    EXPECT_EQ(items[0]->Owner().Position(), (Vec3{6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(items[1]->Owner().Position(), (Vec3{8.0f, 0.0f, 0.0f}));
    EXPECT_EQ(items[1]->ItemObj, scrap_);
    EXPECT_EQ(items[1]->Amount, 3);
    ASSERT_EQ(drops_->PickedItems.size(), 1u);
    // Both credits of 3 share one slot and add up to 6; a modifier applied again on the way into
    // the tally would give another sum.
    EXPECT_EQ(drops_->PickedItems[0].ReturnAmount(scrap_->Level), 6);
}

// Forced drops leave the item budget at 3, while hearts are still paid from theirs: 5 less 3
// leaves 2. With a heart chance of 100 the checks don't hang on particular rolls, and the seed
// just makes the run repeatable.
TEST_F(LevelDropsTest, ForcedDropsLeaveTheBudgetAndEachRollsForAHeart) {
    StartMatch();
    stage_.healthDropChance = 100.0f;
    tables_.ResourceTableChance = kRolls;
    StartWave(3, 5);
    IGameStatics::SeedLootRandom(1);

    for (int drop = 0; drop < 3; ++drop) {
        Kill({}, true);
    }

    EXPECT_EQ(statics_.creditedItems.size(), 3u);
    EXPECT_EQ(drops_->numOfDrops, 3);
    EXPECT_EQ(statics_.recordedHearts, 3);
    EXPECT_EQ(drops_->numOfHeartsToDrop, 2);
    EXPECT_EQ(Out<HealthDrop>(pools_->HealthDropPooler).size(), 3u);
}

TEST_F(LevelDropsTest, ATableRollAboveTheThresholdTakesTheRarityTableOfAThirdRoll) {
    StartMatch();
    tables_.ResourceTableChance = 80;
    // Both budgets are zero, which a forced drop's item ignores.
    StartWave(0, 0);
    // The two rolls sit on either side of the threshold: 80 still takes the resources, 81 goes on
    // to a rarity table.
    for (const int tableRoll : {80, 81}) {
        SCOPED_TRACE(tableRoll);
        statics_.creditedItems.clear();
        // A forced drop: the drop roll, the table roll, the item roll, then the rarity roll if any.
        const std::vector<int> r = SeedLootFor(
            4, [tableRoll](const std::vector<int>& rolls) { return rolls[1] == tableRoll && rolls[2] > 0; });
        // The item roll is drawn before the rarity roll but used after it: r[3] picks the table,
        // then r[2] picks the item in it.
        const Item* expected = tableRoll <= 80 ? resources_->RequestItem(r[2])
                                               : tables_.RequestItemTable(r[3])->RequestItem(r[2]);

        Kill({}, true);

        ASSERT_EQ(statics_.creditedItems.size(), 1u);
        EXPECT_EQ(statics_.creditedItems[0].first, expected);
        // Guards against both branches giving the same item, which would let the check above pass
        // whichever table was used.
        EXPECT_EQ(statics_.creditedItems[0].first == scrap_, tableRoll == 80);
    }
}

// The item budget is zero, so a kill takes no table or item roll and the heart rolls fall at 1 and
// 3. Both pass, which leaves the heart budget of 1 as the reason the second kill gives none.
TEST_F(LevelDropsTest, AHeartLandsOnTheGroundWhileTheWaveHasHeartsLeft) {
    StartMatch();
    StartWave(0, 1);
    // Two kills, each a drop roll and a heart roll; both heart rolls under the chance of 2.
    SeedLootFor(4, [](const std::vector<int>& r) { return r[1] < 2 && r[3] < 2; });

    Kill({3.0f, 4.0f, 0.0f});
    Kill({3.0f, 4.0f, 0.0f});

    const std::vector<HealthDrop*> hearts = Out<HealthDrop>(pools_->HealthDropPooler);
    ASSERT_EQ(hearts.size(), 1u);
    // The kill was at a height of 4, but the heart lies at height 0 under it.
    EXPECT_EQ(hearts[0]->Owner().Position(), (Vec3{3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(statics_.recordedHearts, 1);
    EXPECT_EQ(drops_->numOfHeartsToDrop, 0);
    EXPECT_TRUE(statics_.creditedItems.empty());
}

TEST_F(LevelDropsTest, GoldIsCreditedStackByStackAsItDropsWhileTheGameRuns) {
    StartMatch(false);
    drops_->DropGold({2.0f, 0.0f, 1.0f}, 2);
    EXPECT_EQ(Out<GoldStack>(pools_->GoldDropPooler).size(), 2u) << "shown before the start";
    EXPECT_TRUE(statics_.creditedGold.empty()) << "but credited to nobody";

    mode_->gameStarted = true;
    drops_->DropGold({2.0f, 0.0f, 1.0f}, 3);

    const std::vector<GoldStack*> stacks = Out<GoldStack>(pools_->GoldDropPooler);
    // The two stacks from before the start are still out, so three more make five, and index 4 is
    // the last one dropped. Just the later three are credited, at 5 each, for 15 in all.
    ASSERT_EQ(stacks.size(), 5u);
    EXPECT_EQ(stacks[4]->Owner().Position(), (Vec3{2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(statics_.creditedGold, (std::vector<int>{5, 5, 5}));
    EXPECT_EQ(match_->CollectedGold, 15);
}

TEST_F(LevelDropsTest, BeforeTheStartADropIsShownButOnlyItsHeartIsRecorded) {
    StartMatch(false);
    stage_.healthDropChance = 100.0f;
    StartWave(0, 1);

    Kill({}, true);

    EXPECT_EQ(Out<InGameItem>(pools_->ItemDropPooler).size(), 1u);
    EXPECT_TRUE(statics_.creditedItems.empty());
    EXPECT_TRUE(drops_->PickedItems.empty());
    EXPECT_EQ(statics_.recordedHearts, 1);
}

// The gun goes in as 1 and 2 at its first level, then 1 at the next, so its one slot holds 3 and 1
// under two levels. The scrap added in between must not split that slot.
TEST_F(LevelDropsTest, PickedItemsKeepOneSlotAnItemWithItsAmountsByLevel) {
    auto& drops = engine::SceneObject::Create("Drops").AddComponent<LevelDrops>();
    Item& gun = *content_->FindAsset<Item>("Weapons/FastMachineGun");
    const int level = gun.Level;

    drops.AddPickedItem(gun, 1);
    drops.AddPickedItem(*scrap_, 3);
    drops.AddPickedItem(gun, 2);
    gun.Level = level + 1;
    drops.AddPickedItem(gun, 1);
    // The level was changed on the content's own asset, so it is put back.
    gun.Level = level;

    ASSERT_EQ(drops.PickedItems.size(), 2u);
    const VXH::InventorySlot& slot = drops.PickedItems[0];
    EXPECT_EQ(slot.item, &gun);
    EXPECT_EQ(slot.ID, catalogue_->GetId(gun));
    EXPECT_EQ(slot.ReturnAmount(level), 3);
    EXPECT_EQ(slot.ReturnAmount(level + 1), 1);
    EXPECT_EQ(slot.Amount.size(), 2u);
    EXPECT_EQ(drops.PickedItems[1].ReturnAmount(scrap_->Level), 3);
}

// The request is static and outlives a manager, so a handler left behind would be called for an
// object that is gone. Both ways of going are tried, destroying the owner and unloading its scene,
// each with a frame run before the check.
TEST_F(LevelDropsTest, TheDropRequestReachesOnlyTheLiveManagerAndNothingOnceItOrItsSceneGoes) {
    IDropStats::OnEnemyDeathDrop.Add(
        std::function<void(Vec3, Rarity, std::string, bool)>([](Vec3, Rarity, const std::string&, bool) {}));
    StartMatch();
    EXPECT_EQ(IDropStats::OnEnemyDeathDrop.Count(), 1u) << "Init keeps only the manager's own handler";

    engine::Destroy(drops_->Owner());
    RunFor(kFrameSeconds);
    EXPECT_TRUE(IDropStats::OnEnemyDeathDrop.Empty());

    engine::Scene& wave = engine_->CreateScene("Wave");
    // The new scene is made active first so that the manager's object is created in it and goes
    // when it is unloaded.
    engine_->SetActiveScene(wave);
    engine::SceneObject::Create("Drops").AddComponent<LevelDrops>().Init();
    EXPECT_EQ(IDropStats::OnEnemyDeathDrop.Count(), 1u);
    engine_->UnloadScene(wave);
    RunFor(kFrameSeconds);
    EXPECT_TRUE(IDropStats::OnEnemyDeathDrop.Empty());
}

}  // namespace
