// The prices and rewards the game and the backend both work out: the upgrade step's gold and
// resources, and the mission-set reward with the next round's price.

#include <gtest/gtest.h>

#include "common/rules/StatFormulas.h"

namespace Brackwyn::Common::Rules {
namespace {

TEST(EconomyFormulasTest, UpgradeStepCosts) {
    const struct {
        float next;
        float current;
        int gold;
        int resources;
    } cases[] = {
        {106.0f, 103.0f, 75, 3},  // a gain of 3 with the defaults
        {12.0f, 12.0f, 0, 1},     // no gain still takes a resource
        {10.2f, 10.0f, 5, 2},     // 5.0000048 and 1.1000001 round up
        {10.0f, 12.0f, -50, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GoldCost(c.next, c.current, 25.0f), c.gold) << c.next << " from " << c.current;
        EXPECT_EQ(ResourceCost(c.next, c.current, 0.5f), c.resources) << c.next << " from " << c.current;
    }
}

// With the defaults (0.6, 10) rounds 1 to 4 give 10, 16, 22 and 28 gems, all of them a hair above the
// whole number in single precision, and the next rounds cost 6, 10, 14 and 17.
TEST(EconomyFormulasTest, MissionSetRewardAndNextRound) {
    const struct {
        int round;
        int baseSetReward;
        float modifier;
        int reward;
        int nextRound;
    } cases[] = {
        {1, 10, 0.6f, 10, 6},  {2, 10, 0.6f, 16, 10}, {3, 10, 0.6f, 22, 14},
        {4, 10, 0.6f, 28, 17}, {1, 5, 0.5f, 7, 5},  // 6.5 rounds up
        {1, 0, 0.6f, 4, 3},
    };
    for (const auto& c : cases) {
        const int reward = MissionSetReward(c.round, c.baseSetReward, c.modifier);
        EXPECT_EQ(reward, c.reward) << "round " << c.round;
        EXPECT_EQ(NextMissionRoundPrice(reward), c.nextRound) << "round " << c.round;
    }
}

TEST(EconomyFormulasTest, ReviveGemPrice) {
    const struct {
        int tutorialStage;
        int wave;
        int highestWave;
        int price;
    } cases[] = {{0, 9, 2, 0}, {-1, 9, 2, 0}, {1, 3, 2, 50}, {3, 2, 2, 25}, {3, 0, 5, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReviveGemPrice(c.tutorialStage, c.wave, c.highestWave), c.price)
            << c.tutorialStage << " " << c.wave << " " << c.highestWave;
    }
}

TEST(EconomyFormulasTest, AProductsGemsAndItsPriceInWholeDollars) {
    const struct {
        float multiplier;
        int amount;
        int gems;
    } products[] = {{1.0f, 80, 80}, {1.1f, 450, 495}, {1.25f, 1000, 1250}, {1.5f, 15, 23}, {1.01f, 10, 11}};
    for (const auto& p : products) {
        EXPECT_EQ(ProductGems(p.multiplier, p.amount), p.gems) << p.multiplier << " x " << p.amount;
    }
    const struct {
        float price;
        int dollars;
    } prices[] = {{0.99f, 1}, {4.99f, 5}, {2.5f, 2}, {3.5f, 4}, {19.99f, 20}};
    for (const auto& p : prices) {
        EXPECT_EQ(PurchaseDollars(p.price), p.dollars) << p.price;
    }
}

}  // namespace
}  // namespace Brackwyn::Common::Rules
