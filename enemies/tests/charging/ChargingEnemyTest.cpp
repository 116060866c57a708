/*
 * Checks how a charging enemy winds up, boosts and reacts to contacts. The first test lets the
 * enemy run its own attack; the contact tests call its contact step directly with a hand-made
 * collision, so no real crash has to be staged. Two separate pieces of state matter throughout:
 * the attacking flag, which an impact clears at once, and the charge routine, which runs on to its
 * end and holds back the next attack until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/charging/ChargingEnemyClass.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kBaseDamage = 20.0f;
constexpr float kBumpModifier = 1.5f;
constexpr float kWindUp = 0.4f;
constexpr float kCoolDown = 0.2f;

class ChargingTest : public EnemySceneTest {
protected:
    // A ready charger at the origin facing +z, the user's car `distance` ahead of it and hittable.
    ChargingEnemyClass& Charger(float distance = 12.0f) {
        // Sets up the match and the arena as well, so call it once in a test, before anything else
        // that needs the scene.
        Match();
        Arena();
        auto& kind =
            Kind<ChargingEnemyScriptable>("Ram", EnemyType::ChargingEnemy, "Enemies/Cars/ChargingEnemy");
        kind.BaseDamage = kBaseDamage;
        kind.BumpingDamageModifier = kBumpModifier;
        kind.attackAnticipation = kWindUp;
        kind.chargeCoolDown = kCoolDown;
        kind.shakeSpeed = 50.0f;
        kind.shakeAmount = 0.05f;
        // Closest vicinity within 14 units.
        kind.TargetDistanceRange = 40.0f;
        // The distance decides whether an attack starts by itself: 12 units is within the closest
        // vicinity of 14, while the 30 that the contact tests pass is outside it.
        match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, distance});
        match->UserCar->RemoveInvincibility();
        return dynamic_cast<ChargingEnemyClass&>(Ready(kind, {0.0f, 0.5f, 0.0f}));
    }

    static bool ChargingUp(const ChargingEnemyClass& enemy) {
        return enemy.PlayerEffects->ChargingUpEffect->ActiveSelf();
    }
};

TEST_F(ChargingTest, AChargerTremblesThroughItsWindUpWithARaisedLimitThenRamsBoostedAndBlind) {
    ChargingEnemyClass& enemy = Charger();
    auto& vehicle = Vehicle(enemy);
    const float defaultSpeed = vehicle.DefaultMaxSpeed();
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.attacking; }, 100));
    const double started = engine::Time::GameTimeExact();
    EXPECT_TRUE(ChargingUp(enemy));
    // The limit goes up by 10 as soon as the wind-up begins, although the boost comes only at its
    // end.
    EXPECT_FLOAT_EQ(vehicle.MaxSpeed, defaultSpeed + 10.0f);
    EXPECT_FALSE(vehicle.IsBoosting());
    float widestTremble = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Keeps the widest sideways offset seen, because a trembling body may be near its
            // middle in any single frame.
            widestTremble = std::max(widestTremble, std::abs(enemy.baseTransform->LocalPosition().x));
            return vehicle.IsBoosting();
        },
        100));
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp, kPhysicsFrame + 1e-6);
    EXPECT_GT(widestTremble, 0.01f);
    EXPECT_EQ(enemy.baseTransform->LocalPosition(), enemy.baseTransformDefaultPosition) << "back at rest";
    EXPECT_FALSE(ChargingUp(enemy));
    EXPECT_TRUE(enemy.AIBehaviour->IgnoreObstacles);
}

enum class Other { UserCar, Wall };

// One contact and its expected outcome. The damage figures are positive amounts lost, and 0 means
// that no hit is expected.
struct ContactCase {
    std::string name;
    Other other;
    bool boosting;
    float userDamage;  // what the user's car takes
    float selfDamage;  // what the charger takes
    bool impact;       // the effect shows and the attack ends
};

class ChargeContacts : public ChargingTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ChargeContacts, HurtTheUserAndTheChargerAndEndTheCharge) {
    const ContactCase& c = GetParam();
    ChargingEnemyClass& enemy = Charger(30.0f);
    std::vector<float> userHits;
    // The listener holds references to the local list and the enemy, so no hit may reach the car
    // after this test body ends. Damage arrives as a negative health change, which is why the sign
    // is turned round below.
    match->UserCar->callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&userHits, &enemy](float value, DamageType type, NewCarClass* hitter) {
            EXPECT_EQ(type, DamageType::Bumping);
            EXPECT_EQ(hitter, &enemy);
            userHits.push_back(value);
        }));
    // Puts the charger into an attack without its routine. The far-off timer keeps a real attack
    // from starting and makes a restart easy to see, since an impact must pull it back to now plus
    // 0.2 s.
    enemy.attacking = true;
    enemy.ActionCoolDownTimer = 1000.0f;
    if (c.boosting) {
        Vehicle(enemy).Boost();
    }
    engine::Collider* collider = nullptr;
    if (c.other == Other::UserCar) {
        collider = match->UserCar->Owner().GetComponent<engine::BoxCollider>();
    } else {
        collider = Obstacle({6.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f}).GetComponent<engine::BoxCollider>();
    }
    const float healthBefore = enemy.Health();
    // No frame runs between this call and the checks, so what they read is the work of this one
    // contact.
    enemy.ContactStep(engine::Collision{collider, nullptr, nullptr, {}});

    const float userTaken = userHits.empty() ? 0.0f : -userHits.front();
    EXPECT_NEAR(userTaken, c.userDamage, 1e-4f);
    EXPECT_LE(userHits.size(), 1u);
    EXPECT_NEAR(healthBefore - enemy.Health(), c.selfDamage, 1e-4f);
    EXPECT_EQ(!enemy.attacking, c.impact);
    EXPECT_EQ(Vehicle(enemy).IsBoosting(), c.boosting && !c.impact);
    if (c.impact) {
        EXPECT_NEAR(enemy.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f) << "restarted";
        // For the wall, which spans x from 5 to 7, a charger at (0, 0.5, 0) would give (5, 0.5,
        // 0).
        const Vec3 nearest = collider->ClosestPointOnBounds(enemy.Owner().Position());
        bool placed = false;
        for (const VFXScript* effect : pools->VFXPoolers.at("vehicleHit1")->VFXPoolList->GetAllActive()) {
            // Other effects of the same pool may be active too, so one at the right spot is
            // enough.
            placed = placed || engine::Distance(effect->Owner().Position(), nearest) < 1e-4f;
        }
        EXPECT_TRUE(placed) << "the impact shows where the other collider's bounds come nearest";
    }
}

// Boosted bump damage is 20 x 1.5 = 30.
INSTANTIATE_TEST_SUITE_P(
    PlayerOrWall, ChargeContacts,
    ::testing::Values(ContactCase{"the user's car while boosting", Other::UserCar, true, 30.0f, 10.0f, true},
                      ContactCase{"the user's car while not boosting", Other::UserCar, false, 6.0f, 10.0f,
                                  true},
                      ContactCase{"a wall while boosting", Other::Wall, true, 0.0f, 20.0f, true},
                      ContactCase{"a wall while not boosting", Other::Wall, false, 0.0f, 0.0f, false}),
    engine::testing::CaseName{});

enum class Phase { WindUp, Charge };

struct ImpactCase {
    std::string name;
    Phase phase;  // when the impact comes
};

class ImpactDuringACharge : public ChargingTest, public ::testing::WithParamInterface<ImpactCase> {};

TEST_P(ImpactDuringACharge, EndsTheAttackAtOnceButNoNewChargeStartsUntilTheFirstHasRunOut) {
    const ImpactCase& c = GetParam();
    ChargingEnemyClass& enemy = Charger(30.0f);
    // Contacts come from the test alone.
    enemy.AIBehaviour->AIIsEnabled = false;
    // Set by hand because the car is 30 units away, too far for the attack to start by itself.
    enemy.AIBehaviour->closestVicinity = true;
    auto& vehicle = Vehicle(enemy);
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.attacking; }, 100));
    // Keeps a handle to this charge, as the enemy's own field is given a new one when the next
    // charge starts.
    const engine::SequenceHandle first = enemy.chargeRoutine;
    const double started = engine::Time::GameTimeExact();
    if (c.phase == Phase::Charge) {
        ASSERT_TRUE(RunUntil([&vehicle] { return vehicle.IsBoosting(); }, 100));
    } else {
        // Half of the wind-up is 0.2 s, so the impact comes while the boost is still 0.2 s away.
        RunFor(kWindUp / 2.0f);
    }
    vehicle.Boost();  // any boost state: a contact with the user's car always ends the attack
    enemy.ContactStep(
        engine::Collision{match->UserCar->Owner().GetComponent<engine::BoxCollider>(), nullptr, nullptr, {}});
    EXPECT_FALSE(enemy.attacking);
    EXPECT_FALSE(ChargingUp(enemy));
    EXPECT_FLOAT_EQ(vehicle.MaxSpeed, vehicle.DefaultMaxSpeed());
    EXPECT_FALSE(vehicle.IsBoosting());
    EXPECT_NEAR(enemy.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);

    if (c.phase == Phase::WindUp) {
        ASSERT_TRUE(RunUntil([&vehicle] { return vehicle.IsBoosting(); }, 100)) << "the charge still follows";
        // The time is counted from the start of the attack: the impact neither stops nor delays
        // the routine, and the boost still comes at 0.4 s.
        EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp, kPhysicsFrame + 1e-6);
        EXPECT_TRUE(enemy.AIBehaviour->IgnoreObstacles);
    }
    // Well past the cooldown, the first charge still runs, and nothing else winds up.
    bool woundUpAgain = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Only frames in which the first charge still runs count, because the next attack may
            // begin in the very frame in which it ends.
            woundUpAgain = woundUpAgain || (first.Running() && (enemy.attacking || ChargingUp(enemy)));
            return !first.Running();
        },
        400));
    EXPECT_FALSE(woundUpAgain);
    // The cooldown of 0.2 s is over long before this, so it is the running routine that holds the
    // next attack back.
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp + ChargingEnemyClass::kChargeSeconds,
                kPhysicsFrame + 1e-6);
    EXPECT_FALSE(vehicle.IsBoosting());
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.attacking; }, 100)) << "and then the next charge comes";
    // A different handle shows that this is a new routine and not the first one carrying on.
    EXPECT_FALSE(enemy.chargeRoutine == first);
}

INSTANTIATE_TEST_SUITE_P(Phases, ImpactDuringACharge,
                         ::testing::Values(ImpactCase{"in the wind-up", Phase::WindUp},
                                           ImpactCase{"in the charge", Phase::Charge}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
