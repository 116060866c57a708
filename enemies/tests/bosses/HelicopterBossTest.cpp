/*
 * Tests a helicopter boss that draws between a barrel drop and a burst of gun volleys, and that is
 * enraged when its health falls low. The fixture puts the vicinity flag up and the driving AI off,
 * fixes the random draw by seed and counts what an attack produced, from a bullet recorder and
 * from the barrel pools. Many tests seed, clear the cooldown timer, call Action and then let
 * RunAttack step the scene until the attack routine stops. A parameterised fixture repeats the
 * burst at other frame lengths, since the number of volleys depends on them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/bosses/HelicopterBossEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/ThrowableBox.h"
#include "engine/core/Random.h"

namespace enemies::testing {
namespace {

constexpr float kDamage = 30.0f;
constexpr float kCoolDown = 2.0f;
constexpr float kWindUp = 0.5f;
constexpr float kHealth = 1000.0f;

// A helicopter standing at the arena's middle with its driving AI off and the player reported
// within range, the user's car far away.
class HelicopterTest : public EnemySceneTest {
protected:
    explicit HelicopterTest(double frameSeconds = kPhysicsFrame) : EnemySceneTest(frameSeconds) {
        Match();
        Arena();
        bullets = &EnemyBullets();
        auto& heli = Kind<HeliBossEnemyScriptable>("Rotor", EnemyType::HeliBoss, "Enemies/Cars/Helicopter");
        heli.BaseDamage = kDamage;
        heli.healthMax = kHealth;
        heli.attackAnticipation = kWindUp;
        heli.attackCoolDown = kCoolDown;
        heli.CanRage = true;
        heli.BulletDelay = 0.25f;
        heli.BulletSpeed = 20.0f;
        heli.BulletDamageModifier = 0.5f;
        // Room for four waits of 0.25 s, 1.0 s in all, with a little to spare for waits rounded up
        // to whole frames, and too short for a fifth. The tests therefore expect four volleys.
        heli.AttackDuration = 1.1f;
        heli.ThrowableBarrelPooler = Template("Throwables/BarrelPool");
        heli.ThrowableFireBarrelPooler = Template("Throwables/FireBarrelPool");
        heli.FireBarrelDamageModifier = 0.5f;
        // Equal limits take the chance out of the number of barrels, so a drop gives exactly
        // three.
        heli.tarPoolSizeMin = 3;
        heli.tarPoolSizeMax = 3;
        heli.tarPoolArea = 6.0f;
        kind = &heli;
    }

    // Returns a helicopter that is past its ready delay and may attack by itself once its cooldown
    // runs out. After a death, a second call gives back the same object.
    HelicopterBossEnemy& Helicopter() {
        auto& heli = dynamic_cast<HelicopterBossEnemy&>(Ready(*kind, {0.0f, 0.5f, 0.0f}));
        heli.AIBehaviour->AIIsEnabled = false;
        heli.AIBehaviour->inVicinity = true;
        return heli;
    }

    // Seeds the engine's random source so that its next attack choice is the one asked for.
    static void SeedFor(bool barrels) {
        // Trying a seed uses up its first draw, so the matching seed is set once more before
        // returning. Nothing else may draw from this source between SeedFor and the attack's
        // choice, or the choice may no longer be the one asked for.
        for (std::uint32_t seed = 1;; ++seed) {
            engine::Random::Seed(seed);
            if (HelicopterBossEnemy::DrawGivesBarrels(engine::Random::Range(1.0f, 100.0f)) == barrels) {
                engine::Random::Seed(seed);
                return;
            }
        }
    }

    template <class Pool>
    static int Flying() {
        // The pool's instance may be null, which counts as no barrels.
        Pool* pool = Pool::Instance();
        return pool != nullptr ? static_cast<int>(pool->pool->GetAllActive().size()) : 0;
    }

    // Runs until the attack under way ends; the volleys it fired and the barrels it threw.
    struct Outcome {
        std::size_t shots = 0;
        int plain = 0;
        int fire = 0;
    };
    // Counts shots over the whole attack but barrels over its last step alone. The two barrel
    // counts are refreshed while the routine runs and left as they are at the check that finds it
    // stopped, so the difference is what that step added. Barrels still flying from an earlier
    // attack are thereby left out.
    Outcome RunAttack(const HelicopterBossEnemy& heli) {
        const std::size_t shotsBefore = bullets->shots.size();
        int plainBefore = Flying<ThrowableBarrelPoolerScript>();
        int fireBefore = Flying<ThrowableFireBarrelPoolerScript>();
        EXPECT_TRUE(RunUntil(
            [&] {
                if (!heli.actionRoutine.Running()) {
                    return true;
                }
                plainBefore = Flying<ThrowableBarrelPoolerScript>();
                fireBefore = Flying<ThrowableFireBarrelPoolerScript>();
                return false;
            },
            400));
        return {bullets->shots.size() - shotsBefore, Flying<ThrowableBarrelPoolerScript>() - plainBefore,
                Flying<ThrowableFireBarrelPoolerScript>() - fireBefore};
    }

    static void Hit(HelicopterBossEnemy& heli, float change) {
        heli.ChangeHealth(change, change < 0.0f ? DamageType::Bullet : DamageType::Healing, &heli, true);
    }

    HeliBossEnemyScriptable* kind = nullptr;
    RecordedBullets* bullets = nullptr;
};

TEST_F(HelicopterTest, ADrawOfFiftyOrLessDropsBarrelsAndAboveItStartsTheBulletHell) {
    EXPECT_TRUE(HelicopterBossEnemy::DrawGivesBarrels(1.0f));
    EXPECT_TRUE(HelicopterBossEnemy::DrawGivesBarrels(50.0f));
    EXPECT_FALSE(HelicopterBossEnemy::DrawGivesBarrels(51.0f));
    EXPECT_FALSE(HelicopterBossEnemy::DrawGivesBarrels(100.0f));

    HelicopterBossEnemy& heli = Helicopter();
    for (const bool barrels : {true, false}) {
        SeedFor(barrels);
        heli.ActionCoolDownTimer = 0.0f;
        heli.Action();
        EXPECT_TRUE(heli.attacking);
        EXPECT_EQ(heli.tarAttack, barrels);
        EXPECT_EQ(heli.shootingAttack, !barrels);
        const Outcome outcome = RunAttack(heli);
        EXPECT_EQ(outcome.plain, barrels ? 3 : 0) << "three barrels, from a minimum and maximum of 3";
        EXPECT_EQ(outcome.shots, barrels ? 0u : 4u * heli.normalShootingTransforms.size());
        EXPECT_FALSE(heli.attacking);
        EXPECT_NEAR(heli.ActionCoolDownTimer - engine::Time::GameTime(), kCoolDown, 1e-4f);
    }
}

TEST_F(HelicopterTest, TheFirstAttackWaitsOneAndAHalfCooldownsAndThenOnlyWhileThePlayerIsNear) {
    HelicopterBossEnemy& heli = Helicopter();
    // Helicopter returns after the ready delay has passed, so the delay is subtracted to get back
    // to the moment of the spawn. The first attack is due 3 s after that, 1.5 times the cooldown
    // of 2 s.
    const double spawned = engine::Time::GameTimeExact() - kind->readyDelay;
    ASSERT_TRUE(RunUntil([&heli] { return heli.attacking; }, 400));
    EXPECT_NEAR(engine::Time::GameTimeExact() - spawned, 1.5 * kCoolDown, 2.0 * kPhysicsFrame);
    ASSERT_TRUE(RunUntil([&heli] { return !heli.attacking; }, 400));
    heli.AIBehaviour->inVicinity = false;
    // Twice the cooldown, so the timer has run out and the vicinity flag alone holds the next
    // attack back.
    RunFor(2.0 * kCoolDown);
    EXPECT_FALSE(heli.attacking);
    heli.AIBehaviour->inVicinity = true;
    RunFor(2.0 * kPhysicsFrame);
    EXPECT_TRUE(heli.attacking);
}

TEST_F(HelicopterTest, ItIsEnragedWithinTheChangeThatTakesItBelowSixtyPercentAndAHealDoesNotCalmIt) {
    HelicopterBossEnemy& heli = Helicopter();
    // Invincibility would keep the hits from counting. From 1000 health they leave 610 and then
    // 590, either side of the limit of 600.
    heli.RemoveInvincibility();
    Hit(heli, -0.39f * kHealth);
    EXPECT_FALSE(heli.enraged) << "61 %";
    Hit(heli, -0.02f * kHealth);
    EXPECT_TRUE(heli.enraged) << "59 %";
    Hit(heli, 0.2f * kHealth);
    EXPECT_TRUE(heli.enraged) << "healed to 79 %";

    heli.KillCharacter();
    ASSERT_TRUE(RunUntil([&heli] { return !heli.Owner().Parent()->ActiveSelf(); }, 100));
    HelicopterBossEnemy& again = Helicopter();
    EXPECT_EQ(&again, &heli);
    EXPECT_FALSE(again.enraged) << "calm in its next life";
}

// Covers three of the four combinations. Rage needs both the asset's CanRage and the enraged
// state, and the last case shows that the state alone changes nothing. Each combination runs a
// barrel drop and then a bullet hell.
TEST_F(HelicopterTest, RageChangesTheAttacksOnlyWhereTheAssetLetsItRage) {
    struct Case {
        bool canRage;
        bool enraged;
        bool fireBarrels;
        bool enragedGuns;
    };
    HelicopterBossEnemy& heli = Helicopter();
    const float defaultSteering = heli.vehicleBehaviour->DefaultSteering();
    for (const Case& c : std::vector<Case>{
             {true, false, false, false}, {true, true, true, true}, {false, true, false, false}}) {
        kind->CanRage = c.canRage;
        heli.enraged = c.enraged;

        SeedFor(true);
        heli.ActionCoolDownTimer = 0.0f;
        heli.Action();
        const Outcome drop = RunAttack(heli);
        EXPECT_EQ(drop.fire, c.fireBarrels ? 3 : 0) << c.canRage << c.enraged;
        EXPECT_EQ(drop.plain, c.fireBarrels ? 0 : 3) << c.canRage << c.enraged;

        SeedFor(false);
        heli.ActionCoolDownTimer = 0.0f;
        heli.Action();
        EXPECT_FALSE(heli.canDrive);
        EXPECT_EQ(heli.canSteer, !c.enragedGuns);
        EXPECT_FLOAT_EQ(heli.vehicleBehaviour->Steering,
                        c.enragedGuns ? 0.5f * defaultSteering : defaultSteering);
        const Outcome hell = RunAttack(heli);
        const auto& guns = c.enragedGuns ? heli.enragedShootingTransforms : heli.normalShootingTransforms;
        ASSERT_EQ(hell.shots, 4u * guns.size()) << c.canRage << c.enraged;
        // The last shot recorded must come from the last gun in the list. Comparing it with the
        // gun's present position works because the helicopter is standing still.
        const RecordedBullets::Shot& last = bullets->shots.back();
        EXPECT_EQ(last.position, guns.back()->Position());
        EXPECT_NEAR(glm::dot(last.direction, guns.back()->Forward()), 1.0f, 1e-4f);
        EXPECT_FLOAT_EQ(last.damage, 0.5f * kDamage);
        EXPECT_FLOAT_EQ(last.lifeTime, HelicopterBossEnemy::kBulletLifetime);
        EXPECT_EQ(last.velocity, Vec3{0.0f});
        EXPECT_TRUE(heli.canDrive);
        EXPECT_TRUE(heli.canSteer);
        EXPECT_FLOAT_EQ(heli.vehicleBehaviour->Steering, defaultSteering);
    }
}

// The same object is used again after a death, so a steering limit or a driving flag left changed
// would carry over into its next life.
TEST_F(HelicopterTest, DeathInTheBulletHellGivesBackDrivingSteeringAndTheSteeringLimit) {
    HelicopterBossEnemy& heli = Helicopter();
    const float defaultSteering = heli.vehicleBehaviour->DefaultSteering();
    heli.enraged = true;
    SeedFor(false);
    heli.ActionCoolDownTimer = 0.0f;
    heli.Action();
    // Past the wind-up of 0.5 s by 0.1 s, which is inside the 1.1 s of shooting, so death
    // interrupts the burst with steering still taken away.
    RunFor(kWindUp + 0.1);
    ASSERT_TRUE(heli.shootingAttack);
    ASSERT_FALSE(heli.canSteer);

    heli.KillCharacter();
    ASSERT_TRUE(RunUntil([&heli] { return !heli.Owner().Parent()->ActiveSelf(); }, 100));
    EXPECT_FALSE(heli.actionRoutine.Running());
    EXPECT_FALSE(heli.shootingAttack);
    EXPECT_TRUE(heli.canDrive);
    EXPECT_TRUE(heli.canSteer);
    EXPECT_FLOAT_EQ(heli.vehicleBehaviour->Steering, defaultSteering);
}

// The bullet hell's budget runs down in frame-sized steps, so the frame length decides how many
// volleys fit.
struct VolleyCase {
    double frame;
    float duration;
    float delay;
    std::size_t volleys;
};

class HelicopterVolleyTest : public HelicopterTest, public ::testing::WithParamInterface<VolleyCase> {
protected:
    // GoogleTest sets the parameter before it builds the fixture, so GetParam can be used in the
    // constructor.
    HelicopterVolleyTest() : HelicopterTest(GetParam().frame) {}
};

TEST_P(HelicopterVolleyTest, TheBudgetAllowsItsVolleysForTheFrameLength) {
    const VolleyCase& c = GetParam();
    kind->AttackDuration = c.duration;
    kind->BulletDelay = c.delay;
    HelicopterBossEnemy& heli = Helicopter();
    SeedFor(false);
    heli.ActionCoolDownTimer = 0.0f;
    heli.Action();
    const Outcome outcome = RunAttack(heli);
    EXPECT_EQ(outcome.shots, c.volleys * heli.normalShootingTransforms.size());
}

// At 0.125 s a wait of 0.25 s takes two frames, and four waits fit into 1.0 s. At 0.4 s one frame
// covers the wait, and the budget falls from 1.0 to 0.6 to 0.2, each enough to start another
// volley, which makes three. A budget of 0.2 s is spent before the first wait of 0.25 s is over,
// so no volley comes.
INSTANTIATE_TEST_SUITE_P(FrameLengths, HelicopterVolleyTest,
                         ::testing::Values(VolleyCase{0.125, 1.0f, 0.25f, 4}, VolleyCase{0.4, 1.0f, 0.25f, 3},
                                           VolleyCase{0.02, 0.2f, 0.25f, 0}));

}  // namespace
}  // namespace enemies::testing
