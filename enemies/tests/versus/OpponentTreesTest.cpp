/*
 * Runs three behaviour trees through the same headless match, one 0.02 s step at a time, and
 * judges each by what its car did. Before a step the loop sets the car's health and, at intervals,
 * readies its special; after the step it samples the special, the driver's target and the escape
 * flag. The totals are then compared with the flags of the case, and a last test checks the asset
 * list against the same trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "enemies/tests/versus/VersusScene.h"
#include "enemies/versus/OpponentBehaviours.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr double kMatchSeconds = 60.0;
constexpr double kSpecialEvery = 10.0;  // the special is made ready this often
constexpr int kFiringFrames = 3;        // a ready special is fired within these frames
constexpr float kTouch = 2.5f;          // a pickup this near is taken, as its trigger takes it

// A false `collects` or `hunts` leaves that behaviour unchecked, but `fleesWhenLow` is compared
// both ways: a tree marked false must not escape in the sampled low-health time.
struct TreeCase {
    std::string name;
    std::string tree;
    bool collects;      // reaches both pickups
    bool hunts;         // comes close to a car it targets
    bool fleesWhenLow;  // escapes while its health is low
};

class AuthoredTrees : public VersusSceneTest, public ::testing::WithParamInterface<TreeCase> {};

// The opponent among the user's car and one more car, with a power-up and a special pickup out, for
// 60 s of game time: its special is made ready every 10 s, and between 20 s and 40 s its health is
// low.
TEST_P(AuthoredTrees, PickTargetsAndPickupsReachThemAndFireTheSpecialWhenReady) {
    const TreeCase& c = GetParam();
    Match();
    Car("User", Vec3{25.0f, 0.5f, 25.0f});
    Car("Rival", Vec3{-30.0f, 0.5f, -20.0f});
    PlayerAIScript& bot = Opponent("Bot", Vec3{0.0f, 0.5f, 0.0f}, c.tree);
    NewPlayerCar& car = *bot.AIOwnerScript;
    CountingSpecial& special = Special(car);
    IPVPPickup* pickups[] = {&PickupAt(Pickups::Powerup, 0, Vec3{20.0f, 0.5f, -15.0f}),
                             &PickupAt(Pickups::Special, 0, Vec3{-15.0f, 0.5f, 20.0f})};
    versus->pickupCounts = {{static_cast<int>(Pickups::Powerup), 1}, {static_cast<int>(Pickups::Special), 1}};

    std::set<std::string> targeted;
    float nearestToACarTarget = std::numeric_limits<float>::max();
    int collected = 0;
    bool escapedWhileLow = false;
    int readyFrame = -1;
    int firedLate = 0;
    int readied = 0;
    // Rounded rather than cast, since 0.02 has no exact binary form and a quotient just under 3000
    // would lose a frame. The special comes to every 500 frames, so it is readied six times.
    const int frames = static_cast<int>(std::lround(kMatchSeconds / kPhysicsFrame));
    const int specialFrames = static_cast<int>(std::lround(kSpecialEvery / kPhysicsFrame));
    for (int frame = 1; frame <= frames; ++frame) {
        const double time = frame * kPhysicsFrame;
        // Written again before every step, so damage cannot build up; the low value here is 20 of
        // 100.
        car.MainHealth = time >= 20.0 && time < 40.0 ? 0.2f * car.BaseMaxHealth : car.BaseMaxHealth;
        if (frame % specialFrames == 0) {
            car.SpecialAttackReady = true;
            readyFrame = frame;
            ++readied;
        }
        RunFor(kPhysicsFrame);

        // Readied at frame 500, the special is late if still ready after the step of frame 503,
        // and clearing `readyFrame` counts that once. The one readied at frame 3000 has a single
        // step left to fire in, or `shots` falls short of `readied`.
        if (readyFrame >= 0 && !car.SpecialAttackReady) {
            readyFrame = -1;
        } else if (readyFrame >= 0 && frame - readyFrame >= kFiringFrames) {
            ++firedLate;
            readyFrame = -1;
        }
        if (const SceneObject* target = bot.movementTarget.Get()) {
            targeted.insert(target->Name());
            if (bot.MovementTargetType == TargetTypes::Player) {
                nearestToACarTarget = std::min(nearestToACarTarget,
                                               engine::Distance(target->Position(), bot.Owner().Position()));
            }
        }
        for (IPVPPickup* pickup : pickups) {
            if (!pickup->Collected &&
                engine::Distance(pickup->Owner().Position(), bot.Owner().Position()) < kTouch) {
                pickup->Collected = true;
                pickup->Owner().SetActive(false);
                // The keys 1 and 2 must equal the int values of Powerup and Special used to fill
                // the counts, and `pickups[0]` must stay the power-up, or the wrong count is
                // cleared.
                versus->pickupCounts[pickup == pickups[0] ? 1 : 2] = 0;
                ++collected;
            }
        }
        escapedWhileLow = escapedWhileLow || (time > 20.5 && time < 40.0 && bot.Escaping);
    }

    EXPECT_EQ(special.shots, readied) << "every readiness fired";
    EXPECT_EQ(firedLate, 0);
    EXPECT_FALSE(targeted.empty());
    if (c.collects) {
        EXPECT_EQ(collected, 2) << "targets seen: " << targeted.size();
    }
    if (c.hunts) {
        EXPECT_TRUE(targeted.contains("User") || targeted.contains("Rival"));
        // The distance starts at the largest float, so a tree that never targeted a car fails here
        // too.
        EXPECT_LT(nearestToACarTarget, 12.0f);
    }
    EXPECT_EQ(escapedWhileLow, c.fleesWhenLow);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AuthoredTrees,
    ::testing::Values(TreeCase{"the hunter", "Opponents/Hunter", false, true, false},
                      TreeCase{"the collector", "Opponents/Collector", true, true, false},
                      TreeCase{"the cautious one", "Opponents/Cautious", false, true, true}),
    engine::testing::CaseName{});

TEST_F(VersusSceneTest, TheVersusModeDrawsFromTheThreeAuthoredTrees) {
    const auto* list = content_->FindAsset<OpponentBehaviours>("Opponents/OpponentBehaviours");
    ASSERT_NE(list, nullptr);
    // A set drops order and repeats: a missing or extra tree is caught, one listed twice is not.
    std::set<std::string> trees;
    for (const auto& tree : list->AIBehaviourList) {
        trees.insert(tree->AssetId());
    }
    EXPECT_EQ(trees,
              (std::set<std::string>{"Opponents/Hunter", "Opponents/Collector", "Opponents/Cautious"}));
}

}  // namespace
}  // namespace enemies::testing
