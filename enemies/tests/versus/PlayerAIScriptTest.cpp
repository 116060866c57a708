/*
 * Checks an opponent's driver piece by piece: its setup, the listeners it keeps on car events, its
 * escape flag, its health average and its steering. The fixture starts a match with one bot whose
 * tree is already running, so tests that choose targets by hand disable the tree first. Listener
 * checks compare an event's count before and after an action, which leaves room for listeners held
 * by others.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/tests/versus/VersusScene.h"
#include "engine/core/Engine.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

class DriverTest : public VersusSceneTest {
protected:
    // Match has to come first, because Opponent lists the new car with the spawner that Match
    // creates.
    DriverTest() {
        Match();
        bot = &Opponent("Bot", Vec3{0.0f, 0.5f, 0.0f}, "Opponents/Hunter");
    }

    NewPlayerCar& Self() const { return *bot->AIOwnerScript; }

    PlayerAIScript* bot = nullptr;
};

TEST_F(DriverTest, SetUpBindsTheTreesOwnerAndLooksFurtherAheadThanAnEnemy) {
    // The cast gives null for a missing variable as well as for one of another type, so the
    // assertion below covers both.
    const auto* owner = dynamic_cast<const SharedPlayerAIScript*>(
        bot->BehaviourTree->FindVariable(PlayerAIScript::kTreeOwner));
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(owner->Value.Get(), bot);
    EXPECT_EQ(bot->AIOwnerScript.Get(), bot->GetComponent<NewPlayerCar>());
    EXPECT_EQ(bot->driveCooldown, 0.25f);
    EXPECT_EQ(bot->rotateCooldown, 0.25f);
    EXPECT_EQ(bot->MinRayDistance, 8.0f);
    EXPECT_TRUE(bot->BehaviourTree->IsRunning()) << "Initialize starts the tree";
    EXPECT_EQ(bot->targetScript.Get(), nullptr) << "no attack target of its own";
}

TEST_F(DriverTest, OnlyTheCurrentCarTargetIsWatchedForItsDeath) {
    NewPlayerCar& first = Car("First", Vec3{20.0f, 0.5f, 0.0f});
    NewPlayerCar& second = Car("Second", Vec3{-20.0f, 0.5f, 0.0f});
    const std::size_t firstBefore = first.CallOnDeath.Count();
    const std::size_t secondBefore = second.CallOnDeath.Count();
    bot->BehaviourTree->DisableBehaviour();

    // Three picks of the same car must add one listener, not three; a surplus one would outlive
    // the switch to the second car.
    for (int pick = 0; pick < 3; ++pick) {
        bot->SetMovementTarget(&first.Owner(), TargetTypes::Player);
    }
    EXPECT_EQ(first.CallOnDeath.Count(), firstBefore + 1) << "picked again and again, watched once";
    bot->SetMovementTarget(&second.Owner(), TargetTypes::Player);
    EXPECT_EQ(first.CallOnDeath.Count(), firstBefore) << "the old target is no longer watched";

    first.CallOnDeath.Raise();
    EXPECT_EQ(bot->movementTarget.Get(), &second.Owner()) << "an old target's death drops nothing";
    second.CallOnDeath.Raise();
    EXPECT_EQ(bot->movementTarget.Get(), nullptr);
    EXPECT_EQ(bot->MovementTargetType, TargetTypes::None);
    EXPECT_EQ(second.CallOnDeath.Count(), secondBefore);

    SceneObject& pickup = PickupAt(Pickups::Health, 0, Vec3{5.0f, 0.5f, 0.0f}).Owner();
    // The second car is watched again first, so the next call has to remove a live watch and not
    // merely add none.
    bot->SetMovementTarget(&second.Owner(), TargetTypes::Player);
    bot->SetMovementTarget(&pickup, TargetTypes::Pickup);
    EXPECT_EQ(second.CallOnDeath.Count(), secondBefore) << "a pickup target is not watched";
}

TEST_F(DriverTest, DyingDropsTheTargetAndItsWatchButNotTheEscape) {
    NewPlayerCar& target = Car("Target", Vec3{20.0f, 0.5f, 0.0f});
    const std::size_t before = target.CallOnDeath.Count();
    bot->BehaviourTree->DisableBehaviour();
    bot->SetMovementTarget(&target.Owner(), TargetTypes::Player);
    // Set by hand so that its survival shows: death clears the target but leaves this flag as it
    // was.
    bot->Escaping = true;
    Self().CallOnDeath.Raise();
    EXPECT_EQ(bot->movementTarget.Get(), nullptr);
    EXPECT_EQ(target.CallOnDeath.Count(), before);
    EXPECT_TRUE(bot->Escaping);
}

TEST_F(DriverTest, BecomingStuckEndsTheEscapeAndGettingFreeDoesNotRestoreIt) {
    bot->Escaping = true;
    bot->SetObstacleCollisionStatus(true);
    EXPECT_FALSE(bot->Escaping);
    // No frame runs between the calls, so the flag shows their direct effect and not a decision of
    // the tree.
    bot->SetObstacleCollisionStatus(false);
    EXPECT_FALSE(bot->Escaping);
}

TEST_F(DriverTest, ARespawnStartsTheTreeAnew) {
    // The fixture leaves the tree running, so without this stop the check below would pass even if
    // the respawn did nothing.
    bot->BehaviourTree->DisableBehaviour();
    Self().callOnRespawn.Raise();
    EXPECT_TRUE(bot->BehaviourTree->IsRunning());
}

TEST_F(DriverTest, TheAverageHealthInRangeIsMinusOneForNobody) {
    EXPECT_EQ(bot->CalculateAverageHealth(), -1.0f);
    // The list is filled after the empty case has been checked. Car sets current and maximum
    // health to the same value, so (40 + 70) / 2 = 55 shows that plain health is averaged;
    // fractions of the maximum would give 1.
    auto& range = Weapon(Self()).EnemiesInsideRange;
    range.emplace_back(&Car("A", Vec3{10.0f, 0.5f, 0.0f}, 40.0f));
    range.emplace_back(&Car("B", Vec3{-10.0f, 0.5f, 0.0f}, 70.0f));
    EXPECT_EQ(bot->CalculateAverageHealth(), 55.0f);
}

TEST_F(DriverTest, TheHitListenerOfATreeLeavesTheCarWithTheTree) {
    const std::size_t listening = Self().callOnHit.Count();
    // The tree is already running, so this second enabling must not add another hit listener.
    bot->BehaviourTree->EnableBehaviour();
    RunFor(0.1);
    EXPECT_EQ(Self().callOnHit.Count(), listening) << "woken once for the loaded tree";
    engine_->Destroy(*bot->BehaviourTree);
    RunFor(0.02);
    // Compared with less-than because other listeners may stay on the car; the frame run after
    // Destroy lets the removal take effect before the count.
    EXPECT_LT(Self().callOnHit.Count(), listening) << "the hunter's hit check leaves with its tree";
}

struct TurnCase {
    std::string name;
    bool escaping;
    int turn;  // +1 right, -1 left
};

class Turns : public DriverTest, public ::testing::WithParamInterface<TurnCase> {};

// With the tree disabled, the target and the escape flag stay as the test sets them. The bot
// stands at the origin unrotated and the point lies 30 along +X, so one frame must give +1, and -1
// for the same point while escaping. The point is a bare object without a car, hence the Pickup
// type, which needs no death watch.
TEST_P(Turns, FollowThePathOrMirrorItWhileEscaping) {
    const TurnCase& c = GetParam();
    bot->BehaviourTree->DisableBehaviour();
    bot->IgnoreObstacles = true;
    bot->Escaping = c.escaping;
    SceneObject& right = SceneObject::Create("Point");
    right.SetPosition(Vec3{30.0f, 0.5f, 0.0f});
    bot->SetMovementTarget(&right, TargetTypes::Pickup);
    RunFor(0.02);
    EXPECT_EQ(bot->newDirection, c.turn);
}

INSTANTIATE_TEST_SUITE_P(Table, Turns,
                         ::testing::Values(TurnCase{"a target to the right turns it right", false, 1},
                                           TurnCase{"escaping turns it away", true, -1}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
