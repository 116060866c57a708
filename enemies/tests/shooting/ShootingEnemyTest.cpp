/*
 * Drives a shooting enemy through its attack and compares the shots caught by a bullet recorder
 * with the configured timing, damage and aim. The fixture prepares the match, arena and audio,
 * ShooterKind fills in an asset, and Shooter turns that asset into a ready enemy with its driving
 * switched off. Tests then run the scene until the attack starts or ends. Further cases cover the
 * limits of the firing arc, which are worked out per pooled copy, and a biker's hands, which
 * follow the state of the attack.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "enemies/shooting/NewBikeEnemy.h"
#include "enemies/shooting/NewShootingEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/physics/RigidBody.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kWindUp = 0.4f;
constexpr float kInterval = 0.2f;
constexpr float kBaseDamage = 7.0f;

class ShootingTest : public EnemySceneTest {
protected:
    // Match comes first because Shooter later places the user's car through it. The recorder is
    // fetched before an enemy exists, so no shot is missed.
    ShootingTest() {
        Match();
        Arena();
        Instantiate("Audio/AudioManager");
        bullets = &EnemyBullets();
    }

    template <class Asset = ShootingEnemyScriptable>
    Asset& ShooterKind(float bulletAmount, std::string_view templateId = "Enemies/Cars/ShootingEnemy") {
        auto& kind = Kind<Asset>("Gunner", EnemyType::ShootingEnemy, templateId);
        kind.BaseDamage = kBaseDamage;
        kind.attackAnticipation = kWindUp;
        kind.shootingCooldown = 0.1f;
        kind.bulletIntervals = kInterval;
        kind.bulletAmount = bulletAmount;
        // Deliberately unlike the 30 that the burst test expects, so a shot that took its speed
        // from the asset would be noticed.
        kind.bulletSpeed = 99.0f;
        return kind;
    }

    // A ready shooter at the origin facing +z with the user's car 10 ahead, its AI held so that it
    // stands where it is, and told the car is in range.
    template <class Shooting = NewShootingEnemy>
    Shooting& Shooter(NormalEnemyScriptable& kind) {
        match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, 10.0f});
        // A cast to a reference throws when the template holds another class, so a wrong template
        // id fails here and not later on a null pointer.
        auto& enemy = dynamic_cast<Shooting&>(Ready(kind, {0.0f, 0.5f, 0.0f}));
        enemy.AIBehaviour->AIIsEnabled = false;
        enemy.AIBehaviour->inVicinity = true;
        return enemy;
    }

    // Matches the car's own audio source as well as the clip, so the same sound from another car
    // is not counted.
    int Bullet2PlayedBy(const NewCarClass& car) const {
        int played = 0;
        for (const engine::SoundRecord& sound : engine::NullAudioDevice::Get().History()) {
            played += sound.clip == "Bullet2" && sound.source == car.vehicleAudio ? 1 : 0;
        }
        return played;
    }

    RecordedBullets* bullets = nullptr;
};

// A shot is fired while the number already fired is below bulletAmount. With 2.5 the counts 0, 1
// and 2 all pass, which gives three shots; with 0 the first comparison already fails.
struct BurstCase {
    std::string name;
    float bulletAmount;
    int shots;
};

class Bursts : public ShootingTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, FireFromTheEndOfTheWindUpOneShotAnIntervalWhileTheCountIsBelowTheAmount) {
    const BurstCase& c = GetParam();
    NewShootingEnemy& enemy = Shooter(ShooterKind(c.bulletAmount));
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.attacking; }, 100));
    // Zero point for the times below. It is read in the frame where the attack is first seen, so
    // each of them may be off by about a frame.
    const double started = engine::Time::GameTimeExact();
    EXPECT_TRUE(enemy.PlayerEffects->ChargingUpEffect->ActiveSelf()) << "the glow first";
    EXPECT_FALSE(enemy.PlayerEffects->WarningSprite->Owner().ActiveSelf());
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.PlayerEffects->WarningSprite->Owner().ActiveSelf(); }, 100));
    // The wind-up of 0.4 s has three steps: the glow from the start, the warning sprite at 0.2 s
    // and its Shoot flag at 0.3 s. The first shot follows at 0.4 s.
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp * 0.5f, kPhysicsFrame + 1e-6);
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.PlayerEffects->WarningSprite->GetBool("Shoot"); }, 100));
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, kWindUp * 0.75f, kPhysicsFrame + 1e-6);

    std::size_t shotsSeen = 0;
    int flashedShots = 0;
    // The condition doubles as a probe run during the wait: whenever the number of shots has
    // grown, it looks at whether the muzzle flash is on in that same frame. Looking after the
    // burst would say nothing about single shots.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (bullets->shots.size() > shotsSeen) {
                shotsSeen = bullets->shots.size();
                flashedShots += enemy.muzzleFlashPrefab->ActiveSelf() ? 1 : 0;
            }
            return !enemy.attacking;
        },
        200));
    const double ended = engine::Time::GameTimeExact() - started;
    ASSERT_EQ(static_cast<int>(bullets->shots.size()), c.shots);
    for (int i = 0; i < c.shots; ++i) {
        const RecordedBullets::Shot& shot = bullets->shots[static_cast<std::size_t>(i)];
        // For three shots the expected times are 0.4, 0.6 and 0.8 s after the start.
        EXPECT_NEAR(shot.time - started, kWindUp + i * kInterval, kPhysicsFrame + 1e-6) << "shot " << i;
        EXPECT_EQ(shot.speed, 30.0f) << "not the asset's bullet speed";
        EXPECT_EQ(shot.lifeTime, 3.0f);
        EXPECT_EQ(shot.damage, kBaseDamage);
        EXPECT_EQ(shot.shooter, &enemy);
        EXPECT_LT(engine::Distance(shot.position, enemy.shootingPoint->Position()), 1e-3f);
    }
    // The last shot is followed by an interval too, so three shots end at 0.4 + 3 * 0.2 = 1.0 s
    // and an empty burst ends with the wind-up at 0.4 s.
    EXPECT_NEAR(ended, kWindUp + c.shots * kInterval, kPhysicsFrame + 1e-6);
    EXPECT_EQ(Bullet2PlayedBy(enemy), c.shots);
    EXPECT_EQ(flashedShots, c.shots) << "the flash is switched on with every shot";
    EXPECT_FALSE(enemy.PlayerEffects->ChargingUpEffect->ActiveSelf());
    EXPECT_FALSE(enemy.PlayerEffects->WarningSprite->Owner().ActiveSelf());
    // The cooldown of 0.1 s counts from the end of the burst, not from its start.
    EXPECT_NEAR(enemy.ActionCoolDownTimer, engine::Time::GameTime() + 0.1f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Amounts, Bursts,
                         ::testing::Values(BurstCase{"three", 3.0f, 3}, BurstCase{"two and a half", 2.5f, 3},
                                           BurstCase{"none", 0.0f, 0}),
                         engine::testing::CaseName{});

struct AimCase {
    std::string name;
    Vec3 velocity;  // the shooter's own, at the shot
};

class Aim : public ShootingTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(Aim, ShotsAddTheShootersOwnVelocityToTheWayToTheTarget) {
    const AimCase& c = GetParam();
    NewShootingEnemy& enemy = Shooter(ShooterKind(1.0f));
    engine::RigidBody& sphere = *Vehicle(enemy).physicsSphere;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Set again at each check, so that physics cannot slow or turn the shooter before it
            // fires.
            sphere.SetVelocity(c.velocity);
            return !bullets->shots.empty();
        },
        200));
    const RecordedBullets::Shot& shot = bullets->shots.front();
    // Uses the position recorded with the shot, since a moving shooter may have left it by now.
    const Vec3 toTarget = match->UserCar->Owner().Position() - shot.shooterPosition;
    EXPECT_LT(engine::Distance(shot.direction, engine::Normalize(toTarget + shot.velocity)), 1e-4f);
    // By the time it fires, a shooter moving along +x has drifted that way, so the line to the
    // target leans towards -x. A clearly positive x in the shot therefore has to come from the
    // added velocity.
    if (c.velocity.x > 0.0f) {
        EXPECT_GT(shot.direction.x, 0.1f) << "ahead of its sideways motion";
    } else {
        EXPECT_LT(engine::Distance(shot.direction, engine::Normalize(toTarget)), 1e-3f) << "straight at it";
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, Aim,
                         ::testing::Values(AimCase{"standing", Vec3{0.0f}},
                                           AimCase{"moving sideways", Vec3{8.0f, 0.0f, 0.0f}}),
                         engine::testing::CaseName{});

// Plain limits are put in ascending order. In the split case 300 is the same heading as 300 - 360
// = -60, and the larger value, 60, becomes the minimum, the reverse of the plain cases.
struct ArcCase {
    std::string name;
    float minAngle, maxAngle;
    bool split;
    float expectedMin, expectedMax;
};

class FiringArcs : public ShootingTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(FiringArcs, AreSortedIntoEachCopyAndLeaveTheSharedAssetAsItWas) {
    const ArcCase& c = GetParam();
    ShootingEnemyScriptable& kind = ShooterKind(1.0f);
    kind.minAngleLimit = c.minAngle;
    kind.maxAngleLimit = c.maxAngle;
    kind.splitAngles = c.split;
    EnemyPooler& pool = PoolOf(kind);
    // Fixes the number of copies first, so the loop below cannot pass by running over an empty
    // pool.
    ASSERT_EQ(pool.EnemyPool.size(), 2u);
    for (const engine::Ref<BaseEnemyClass>& copy : pool.EnemyPool) {
        const auto& shooter = dynamic_cast<const NewShootingEnemy&>(*copy);
        EXPECT_EQ(shooter.minAngleLimit, c.expectedMin);
        EXPECT_EQ(shooter.maxAngleLimit, c.expectedMax);
    }
    // Both copies read the same asset. Limits sorted in place would hand the second copy values
    // that had already been converted.
    EXPECT_EQ(kind.minAngleLimit, c.minAngle);
    EXPECT_EQ(kind.maxAngleLimit, c.maxAngle);
}

INSTANTIATE_TEST_SUITE_P(Arcs, FiringArcs,
                         ::testing::Values(ArcCase{"in order", -30.0f, 30.0f, false, -30.0f, 30.0f},
                                           ArcCase{"reversed", 30.0f, -30.0f, false, -30.0f, 30.0f},
                                           ArcCase{"split through zero", 300.0f, 60.0f, true, 60.0f, -60.0f}),
                         engine::testing::CaseName{});

TEST_F(ShootingTest, ABikersHandPointsAtTheTargetWhileItFiresAndRestsOnItsRestOtherwise) {
    auto& bike = Shooter<NewBikeEnemy>(ShooterKind<BikeEnemyScriptable>(2.0f, "Enemies/Cars/BikeEnemy"));
    const engine::LimbChain& moving = *bike.IKScriptMovingHand;
    const engine::LimbChain& resting = *bike.IKScriptRestingHand;
    EXPECT_EQ(resting.target.Get(), bike.handleHandLocation.Get());
    EXPECT_EQ(moving.target.Get(), bike.restingHandLocation.Get());
    // Setting a target does not move the hand by itself; a frame has to run before the tip can be
    // compared with it.
    RunFor(kPhysicsFrame);
    EXPECT_LT(engine::Distance(resting.tip->Position(), bike.handleHandLocation->Position()), 1e-3f)
        << "the hand on the handlebar";
    ASSERT_TRUE(RunUntil([&bike] { return bike.attacking; }, 100));
    // The targets are compared as objects, which shows the switch at once, without waiting for the
    // arm to get there.
    EXPECT_EQ(moving.target.Get(), &match->UserCar->Owner()) << "pointing through the burst";
    ASSERT_TRUE(RunUntil([&bike] { return !bike.attacking; }, 200));
    EXPECT_EQ(bullets->shots.size(), 2u);
    EXPECT_EQ(moving.target.Get(), bike.restingHandLocation.Get());
    RunFor(kPhysicsFrame);
    EXPECT_LT(engine::Distance(moving.tip->Position(), bike.restingHandLocation->Position()), 1e-3f);
}

}  // namespace
}  // namespace enemies::testing
