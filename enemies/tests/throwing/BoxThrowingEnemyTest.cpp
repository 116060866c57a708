/*
 * Follows an enemy that winds up, then drops a falling box on the user's car. The fixture places
 * that car 15 units from the origin and fills in the enemy's settings, including the box pool's
 * template. Tests make a ready thrower, switch off its driving and watch its animation flags,
 * playback speed and cooldown while the engine runs. They cover a full throw, a death during the
 * wind-up and the sharing of one box pool between throwers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "enemies/throwing/BoxThrowingEnemy.h"

namespace enemies::testing {
namespace {

constexpr float kWindUp = 2.0f;
constexpr float kCoolDown = 1.0f;
constexpr float kDamage = 25.0f;

class BoxThrowingTest : public EnemySceneTest {
protected:
    BoxThrowingTest() {
        Match();
        Arena();
        match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, 15.0f});
        match->UserCar->RemoveInvincibility();
        auto& lifter = Kind<ForkliftThrowingEnemyScriptable>("Lifter", EnemyType::Forklift,
                                                             "Enemies/Cars/BoxThrowingEnemy");
        lifter.BaseDamage = kDamage;
        lifter.attackAnticipation = kWindUp;
        lifter.ActionCooldown = kCoolDown;
        lifter.ExplosionRadius = 4.0f;
        lifter.BoxPooler = Template("Throwables/FallingBoxPool");
        kind = &lifter;
    }

    // A ready thrower at the origin that stands where it is.
    BoxThrowingEnemy& Thrower() {
        // Casting to a reference throws if the kind yields another enemy type, so a wrong template
        // fails here and not in a later check.
        auto& enemy = dynamic_cast<BoxThrowingEnemy&>(Ready(*kind, {0.0f, 0.5f, 0.0f}));
        // With its AI off the thrower stays put, yet it still attacks, as the tests below rely on.
        enemy.AIBehaviour->AIIsEnabled = false;
        return enemy;
    }

    static float Speed(const BoxThrowingEnemy& enemy) {
        return enemy.BoxThrowingAnimation->GetFloat("AnimationSpeed");
    }
    static bool Flag(const BoxThrowingEnemy& enemy, const char* name) {
        return enemy.BoxThrowingAnimation->GetBool(name);
    }
    static bool ChargingUp(const BoxThrowingEnemy& enemy) {
        return enemy.PlayerEffects->ChargingUpEffect->ActiveSelf();
    }

    ForkliftThrowingEnemyScriptable* kind = nullptr;
};

TEST_F(BoxThrowingTest, AThrowStretchesTheWindUpOverItsLengthAndDropsABoxThatHurtsTheUsersCar) {
    BoxThrowingEnemy& thrower = Thrower();
    std::vector<float> hits;
    match->UserCar->callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&hits, &thrower](float value, DamageType, NewCarClass* hitter) {
            EXPECT_EQ(hitter, &thrower);
            hits.push_back(value);
        }));
    ASSERT_TRUE(RunUntil([&thrower] { return thrower.attacking; }, 50)) << "ready and off cooldown: at once";
    EXPECT_TRUE(ChargingUp(thrower));
    EXPECT_TRUE(Flag(thrower, "ChargingAttack"));
    ASSERT_TRUE(RunUntil(
        [&thrower] { return thrower.BoxThrowingAnimation->IsInState(BoxThrowingEnemy::kWindUpState); }, 10));
    // The speed is read one physics frame after the state is first seen. The wind-up is timed from
    // here too, and the two-frame tolerance below absorbs the offset.
    RunFor(kPhysicsFrame);
    const double windUp = engine::Time::GameTimeExact();
    // Half speed over a wind-up of 2 s plays 1 s of animation: the playback is slowed to fill
    // attackAnticipation.
    EXPECT_FLOAT_EQ(Speed(thrower), 0.5f);
    ASSERT_TRUE(RunUntil([&thrower] { return Flag(thrower, "Shooting"); }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - windUp, kWindUp, 2.0 * kPhysicsFrame + 1e-6);
    EXPECT_FLOAT_EQ(Speed(thrower), 1.0f);
    EXPECT_FALSE(Flag(thrower, "ChargingAttack"));

    ASSERT_TRUE(RunUntil([&thrower] { return !thrower.attacking; }, 100));
    EXPECT_FALSE(Flag(thrower, "Shooting"));
    EXPECT_FALSE(ChargingUp(thrower));
    // ActionCoolDownTimer holds the game time at which the thrower may act again, not the time
    // remaining. Here that is now plus 1 s.
    EXPECT_NEAR(thrower.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);
    ASSERT_TRUE(RunUntil([&hits] { return !hits.empty(); }, 300)) << "the box dropped at the event bursts";
    // Comparing the whole list also checks that the car has been hit just once by then.
    EXPECT_EQ(hits, std::vector<float>{-kDamage});
}

TEST_F(BoxThrowingTest, DeathMidThrowClearsTheFlagsAndTheEffectAndRestartsTheCooldown) {
    BoxThrowingEnemy& thrower = Thrower();
    ASSERT_TRUE(RunUntil(
        [&thrower] { return thrower.BoxThrowingAnimation->IsInState(BoxThrowingEnemy::kWindUpState); }, 50));
    // Half a second into a wind-up of 2 s the box has not been dropped yet, so the death
    // interrupts the charging phase.
    RunFor(0.5);
    ASSERT_FLOAT_EQ(Speed(thrower), 0.5f);
    thrower.KillCharacter();
    SceneObject& root = *thrower.Owner().Parent();
    // The root switching off marks the end of the death, and the clean-up is checked after that.
    ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 100));
    EXPECT_FALSE(thrower.attacking);
    EXPECT_FALSE(thrower.actionRoutine);
    EXPECT_FALSE(Flag(thrower, "ChargingAttack"));
    EXPECT_FALSE(Flag(thrower, "Shooting"));
    EXPECT_FLOAT_EQ(Speed(thrower), 1.0f);
    EXPECT_FALSE(ChargingUp(thrower));
    // The cooldown counts from the death, but the clock is read only once the root is off, so the
    // tolerance allows for the time in between.
    EXPECT_NEAR(thrower.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 0.25f) << "from its death";
}

TEST_F(BoxThrowingTest, EveryThrowerOfASceneSharesOneFallingBoxPool) {
    // Three throwers are generated from one kind, each with the same BoxPooler template, so a pool
    // made per thrower would be counted as 3.
    kind->amountToGenerate = 3;
    PoolOf(*kind);
    int boxPools = 0;
    for (const SceneObject* child : pools->Owner().Children()) {
        boxPools += child->GetComponent<FallingBoxPoolerScript>() != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boxPools, 1);
    EXPECT_NE(FallingBoxPoolerScript::Instance(), nullptr);
}

}  // namespace
}  // namespace enemies::testing
