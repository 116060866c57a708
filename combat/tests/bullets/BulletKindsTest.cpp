/*
 * Checks what special bullets and an explosion do, by stepping a scene through time and reading
 * back hits, recorded shots, velocities and log errors. The shared fixture swaps the match's enemy
 * pool for one that records, so a bullet that fires smaller bullets leaves a list of arguments
 * behind. A test either changes a weapon's bullet, refreshes the weapon and shoots, or makes a
 * single bullet itself, in the order instantiate, launch, initialise. The growth of the pool is
 * tested apart, on a real pool. Tick counts and turn angles assume a step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/bullets/ExplodeyBulletScript.h"
#include "combat/bullets/ExplosionScript.h"
#include "combat/bullets/SmartBulletScript.h"
#include "combat/tests/WeaponScene.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

// The wave mode's enemy bullet pool, recording what it is asked to fire instead of firing it.
class RecordingEnemyPool : public EnemyBulletsPoolManager {
public:
    // The arguments of one call. ShootBullet fills it by position, so swapping two fields of the
    // same type would mix up the values without a compile error.
    struct Shot {
        Vec3 position;
        Vec3 direction;
        float speed;
        float damage;
        Vec3 velocity;
        float lifeTime;
        NewCarClass* owner;
    };
    std::vector<Shot> shots;

    void ShootBullet(const Vec3& spawnPosition, const Vec3& direction, float speed, float damage,
                     const Vec3& vehicleVelocity, float lifeTime, NewCarClass* enemyScript) override {
        // Nothing is passed on to the base class, so no small bullet enters the scene to hit a car
        // and disturb the hit counts.
        shots.push_back({spawnPosition, direction, speed, damage, vehicleVelocity, lifeTime, enemyScript});
    }
};

// A scene with an arena, a match and the recording pool in place. The two pointers are set anew
// for each test and own nothing.
class BulletKindsTest : public WeaponSceneTest {
protected:
    void SetUp() override {
        WeaponSceneTest::SetUp();
        Arena();
        Statics();
        match_ = &Match();
        enemyPool_ = &SceneObject::Create("EnemyBullets").AddComponent<RecordingEnemyPool>();
        // Match() has to run first, because the pool is hung on that match's pooling manager. If
        // the manager were of another type, the cast to a reference would throw std::bad_cast and
        // stop the test in its set-up.
        dynamic_cast<PVEPoolingManager&>(*match_->PoolingManager).enemyBulletsPooler = enemyPool_;
    }

    // An enemy that targets the player cars.
    NewPlayerCar& Enemy(float x, float z) {
        NewPlayerCar& enemy = Car(x, z, 0.0f, "Enemy");
        enemy.TargetLayer = Mask("Player");
        return enemy;
    }

    // A bullet of the template, launched from `position` along `direction` (it initialises itself next).
    template <class Bullet>
    Bullet& Launched(std::string_view bulletTemplate, const Vec3& position, const Vec3& direction) {
        // The template must carry a component of the asked type, as the pointer is dereferenced at
        // once. The bullet does not come from a weapon's pool, and the caller can still change it,
        // for example its FollowChance or its movement behaviour, before calling InitializeBullet.
        Bullet& bullet = *Instantiate(bulletTemplate).GetComponent<Bullet>();
        bullet.Launch(position, direction);
        return bullet;
    }

    testkit::StandInMatch* match_ = nullptr;
    RecordingEnemyPool* enemyPool_ = nullptr;
};

struct EnemyPoolCase {
    std::string name;
    int initialCount;
    std::size_t grownTo;  // after one more shot than the pool holds
};

// Built on the plain weapon scene, because BulletKindsTest would put the recording pool where the
// real one is needed.
class EnemyPoolGrowth : public WeaponSceneTest, public ::testing::WithParamInterface<EnemyPoolCase> {};

TEST_P(EnemyPoolGrowth, ADryEnemyPoolGrowsByHalfItsFirstSizeAndHandsOutTheFirstNewBullet) {
    const EnemyPoolCase& c = GetParam();
    Match();
    NewPlayerCar& enemy = Car(0, -20, 0, "Enemy");
    EnemyBulletsPoolManager& pool =
        SceneObject::Create("EnemyBullets").AddComponent<EnemyBulletsPoolManager>();
    pool.enemyBulletPrefab = Template("Bullets/EnemyBullet");
    pool.initialCount = c.initialCount;
    engine_->Tick();  // its first frame makes the bullets
    ASSERT_EQ(pool.enemyBulletPool.size(), static_cast<std::size_t>(c.initialCount));
    // Fires initialCount + 1 shots, told apart by their x. With 5 bullets, shots 0 to 4 empty the
    // pool and shot 5 makes it grow. No time passes in the loop, so no bullet's 5 s run out and
    // none comes back for reuse.
    for (int i = 0; i <= c.initialCount; ++i) {
        pool.ShootBullet(Vec3{static_cast<float>(i), 5.0f, 0.0f}, engine::axis::Forward, 10.0f, 1.0f,
                         Vec3{0.0f}, 5.0f, &enemy);
    }

    ASSERT_EQ(pool.enemyBulletPool.size(), c.grownTo);
    // Index initialCount is the first added bullet. Finding the last shot there, at x = 5 in the
    // first case, shows that the shot which caused the growth was also served by it and not
    // dropped.
    const BaseBulletScript& first = *pool.enemyBulletPool[static_cast<std::size_t>(c.initialCount)];
    EXPECT_TRUE(first.Owner().ActiveSelf());
    EXPECT_EQ(first.Owner().Position(), (Vec3{static_cast<float>(c.initialCount), 5.0f, 0.0f}));
    EXPECT_EQ(first.bulletOwner.Get(), &enemy);
}

// Half of 5 is 2 in whole numbers, giving 7. Half of 1 would be 0, so the second case pins the
// minimum growth of one bullet.
INSTANTIATE_TEST_SUITE_P(Sizes, EnemyPoolGrowth,
                         ::testing::Values(EnemyPoolCase{"five grow by two", 5, 7},
                                           EnemyPoolCase{"one still grows by one", 1, 2}),
                         engine::testing::CaseName{});

struct HomingCase {
    std::string name;
    float followChance;
    std::vector<float> carDistances;      // cars straight to the right of the muzzle
    // Empty when the bullet is expected to keep its launch direction.
    std::optional<std::size_t> followed;  // the index of the car it turns toward
};

class HomingTable : public BulletKindsTest, public ::testing::WithParamInterface<HomingCase> {};

TEST_P(HomingTable, AHomingBulletLooksForTheNearestCarWithinReachByChance) {
    const HomingCase& c = GetParam();
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/HomingGun"));
    // The chance is written to the weapon's own bullet before UpdateBullet, so that the bullets
    // fired afterwards carry it.
    dynamic_cast<SmartBulletScript&>(*weapon.currentBullet).FollowChance = c.followChance;
    weapon.UpdateBullet();
    std::vector<Hit> ignored;
    std::vector<NewPlayerCar*> cars;
    for (const float distance : c.carDistances) {
        cars.push_back(&Target(distance, 0.9f, ignored));
    }
    RunFor(0.1);
    for (int shot = 0; shot < 5; ++shot) {  // every shot rolls again
        // Waits one attack interval so that the weapon can fire again; back() is then taken as the
        // newest bullet in flight.
        RunFor(weapon.CurrentAttackSpeed());
        weapon.Shoot();
        SmartBulletScript& bullet = *Flying<SmartBulletScript>(weapon).back();
        if (c.followed) {
            EXPECT_EQ(bullet.target.Get(), cars[*c.followed]) << shot;
        } else {
            EXPECT_FALSE(bullet.target) << shot;
            // EXPECT_EQ allows no tolerance here, so even a slight steering correction during the
            // tick would fail.
            const Vec3 launched = bullet.speedVector;
            engine_->Tick();
            EXPECT_EQ(bullet.rBody->Velocity(), launched) << "it flies straight";
        }
    }
}

// In the second case the nearer car has index 1, so a bullet that took the first car in the list
// would fail. The distances 15 and 25 lie on either side of the reach of 20.
INSTANTIATE_TEST_SUITE_P(
    Chances, HomingTable,
    ::testing::Values(HomingCase{"a chance of 0 never looks", 0, {8}, std::nullopt},
                      HomingCase{"a chance of 100 always finds the nearest", 100, {15, 8}, 1},
                      HomingCase{"nothing within 20 units leaves it straight", 100, {25}, std::nullopt}),
    engine::testing::CaseName{});

struct TurnCase {
    std::string name;
    float angle;   // of the target from the bullet's forward, degrees
    float turned;  // degrees in one step: angle x clamp(angle / 12 + 15, 15, 40) x the step
};

class HomingTurnTable : public BulletKindsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(HomingTurnTable, AHomingBulletTurnsFasterTheFurtherItsTargetLies) {
    const TurnCase& c = GetParam();
    NewPlayerCar& shooter = ArmedCar("Weapons/HomingGun", 0, -30);
    std::vector<Hit> ignored;
    NewPlayerCar& target = Target(0, 0, ignored);
    RunFor(0.1);
    // The target 10 m along +z, the bullet's forward turned away from it by the angle.
    const Vec3 start = target.Owner().Position() - engine::axis::Forward * 10.0f;
    // Turning about the up axis keeps the bullet level with its target, so the whole angle is yaw.
    const Vec3 forward = engine::AngleAxis(c.angle, engine::axis::Up) * engine::axis::Forward;
    SmartBulletScript& bullet = Launched<SmartBulletScript>("Bullets/PlayerHomingBullet", start, forward);
    // A chance of 0 keeps InitializeBullet from picking a target. The test then sets one itself,
    // after initialisation, so that the angle alone decides the turn.
    bullet.FollowChance = 0;
    bullet.InitializeBullet(1.0f, 10.0f, Vec3{0.0f}, 5.0f, &shooter);
    bullet.target = target;

    engine_->Tick();

    // At 90 degrees the factor is 90 / 12 + 15 = 22.5, so one step turns 90 x 22.5 x 0.02 = 40.5
    // degrees. The speed must still be 10 afterwards: turning redirects the velocity and neither
    // adds to it nor takes from it.
    EXPECT_NEAR(engine::Angle(forward, bullet.Owner().Forward()), c.turned, 0.05f);
    EXPECT_NEAR(glm::length(bullet.rBody->Velocity()), 10.0f, 1e-3f);
}

// Straight behind, the factor is 180 / 12 + 15 = 30 and the step turns 108 degrees. An angle
// between two directions is at most 180, so the upper limit of 40 does not come into play.
INSTANTIATE_TEST_SUITE_P(Angles, HomingTurnTable,
                         ::testing::Values(TurnCase{"aligned at 15 a second", 0, 0},
                                           TurnCase{"at 90 degrees", 90, 90 * (90.0f / 12 + 15) * 0.02f},
                                           TurnCase{"behind it at 30 a second", 180, 180 * 30 * 0.02f}),
                         engine::testing::CaseName{});

struct BurstCase {
    std::string name;
    bool shortForm;  // launched with the bullet's own spawned-bullet values
    // Handed to the bullet by the long form alone; the short form has to arrive at 8 by itself. A
    // value below 1 also means that an error is expected.
    int count;
    bool hitsACar;
    std::vector<int> yaws;  // of the small bullets, degrees from the bullet's forward
    float damage, lifeTime, speed;
};

class BurstTable : public BulletKindsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTable, ABurstingBulletBurstsIntoARingOnlyWhenItsLifeRunsOut) {
    const BurstCase& c = GetParam();
    NewPlayerCar& enemy = Enemy(0, -20);
    std::vector<Hit> hits;
    NewPlayerCar& player = Car(0, 3);
    player.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&hits](float value, DamageType type, NewCarClass* hitter) {
            hits.emplace_back(value, type, hitter);
        }));
    RunFor(0.1);
    // At 20 units a second for 0.2 s the bullet covers about 4 units. Along +z that reaches the
    // car at z = 3; to the right it meets no car and its life runs out.
    const Vec3 forward = c.hitsACar ? engine::axis::Forward : engine::axis::Right;
    ExplodeyBulletScript& bullet =
        Launched<ExplodeyBulletScript>("Bullets/EnemyExplodeyBullet", Vec3{0.0f, 1.0f, 0.0f}, forward);
    if (c.shortForm) {
        // The small bullets' values are derived here: damage 10 x 0.5 = 5, life 0.2 x 0.75 = 0.15
        // s, and the speed of 20 is kept.
        bullet.InitializeBullet(10.0f, 20.0f, Vec3{0.0f}, 0.2f, &enemy);
    } else {
        bullet.InitializeBullet(10.0f, 20.0f, Vec3{0.0f}, 0.2f, &enemy, 4.0f, 1.0f, 15.0f, c.count);
    }
    EXPECT_EQ(bullet.BulletID, "ExplodeyEnemy");
    // Capturing starts after initialisation, so a count below 1 has to be reported when the bullet
    // ends, not when it is set up.
    const engine::LogCapture log;

    ASSERT_TRUE(RunUntil([&] { return !bullet.Owner().ActiveSelf(); }, 50));

    EXPECT_EQ(hits.size(), c.hitsACar ? 1u : 0u);
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "1 or more small bullets"), c.count < 1);
    // An ASSERT, because the loop below indexes the recorded shots by the expected count.
    ASSERT_EQ(enemyPool_->shots.size(), c.yaws.size());
    for (std::size_t k = 0; k < c.yaws.size(); ++k) {
        const RecordingEnemyPool::Shot& shot = enemyPool_->shots[k];
        // SignedAngle measures from -180 to 180, so the shot at 225 degrees reads -135 and is
        // lifted by 360. The margin of 1e-3 keeps a shot straight ahead that rounds to just below
        // zero from turning into 360.
        float yaw = engine::SignedAngle(forward, shot.direction, engine::axis::Up);
        yaw = yaw < -1e-3f ? yaw + 360.0f : yaw;
        EXPECT_NEAR(yaw, static_cast<float>(c.yaws[k]), 1e-3f) << k;
        EXPECT_NEAR(glm::distance(shot.position, bullet.Owner().Position()), 0.0f, 1e-4f);
        EXPECT_EQ(shot.velocity, Vec3{0.0f});
        EXPECT_EQ(shot.owner, &enemy);
        EXPECT_EQ(shot.damage, c.damage);
        EXPECT_EQ(shot.lifeTime, c.lifeTime);
        EXPECT_EQ(shot.speed, c.speed);
    }
}

// 360 / 7 is about 51.4 and is cut to 51, so that ring is not quite even: from its last shot at
// 306 degrees back to the first is a gap of 54.
INSTANTIATE_TEST_SUITE_P(
    Counts, BurstTable,
    ::testing::Values(
        BurstCase{"eight at 45 degrees", false, 8, false, {0, 45, 90, 135, 180, 225, 270, 315}, 4, 1, 15},
        BurstCase{"seven at whole 51 degrees", false, 7, false, {0, 51, 102, 153, 204, 255, 306}, 4, 1, 15},
        BurstCase{"its own values: eight of half the damage and three quarters of the life",
                  true,
                  8,
                  false,
                  {0, 45, 90, 135, 180, 225, 270, 315},
                  5,
                  0.15f,
                  20},
        BurstCase{"a hit does not burst", false, 8, true, {}, 4, 1, 15},
        BurstCase{"a count below 1 bursts nothing", false, 0, false, {}, 4, 1, 15}),
    engine::testing::CaseName{});

TEST_F(BulletKindsTest, ASpinningBulletHomesOnTheUserCarAndFiresFromItsTurningPointsEachDelay) {
    NewPlayerCar& enemy = Enemy(0, -30);
    NewPlayerCar& user = Car(20, 0);
    // The user's car must be known to the match before the bullet is initialised, since the target
    // is expected right after that call.
    match_->UserCar = user;
    RunFor(0.1);
    SpinnyShootyBullet& bullet = Launched<SpinnyShootyBullet>("Bullets/EnemySpinnyBullet",
                                                              Vec3{0.0f, 1.0f, 0.0f}, engine::axis::Forward);
    // The last five values are for what it fires: damage 2, life 1.5 s, speed 12, a delay of 0.2 s
    // between salvos, and points turning at 90 degrees a second.
    bullet.InitializeBullet(10.0f, 5.0f, Vec3{0.0f}, 3.0f, &enemy, 2.0f, 1.5f, 12.0f, 0.2f, 90.0f);
    EXPECT_EQ(bullet.target.Get(), &user) << "no chance roll";

    RunFor(0.5);

    // Each point fires once per salvo. A third salvo would be due at 0.6 s, after the run of 0.5 s
    // has ended.
    const std::size_t points = bullet.LargeBulletSpawntransforms.size();
    ASSERT_EQ(enemyPool_->shots.size(), 2 * points) << "at 0.2 and 0.4 s";
    for (const RecordingEnemyPool::Shot& shot : enemyPool_->shots) {
        EXPECT_EQ(shot.damage, 2.0f);
        EXPECT_EQ(shot.lifeTime, 1.5f);
        EXPECT_EQ(shot.speed, 12.0f);
        EXPECT_EQ(shot.owner, &enemy);
    }
    // Shots are recorded salvo by salvo, so indices 0 and `points` belong to the same turning
    // point, 0.2 s apart. The points alone turn 90 x 0.2 = 18 degrees in that time, well above the
    // bound of 5.
    const float turned = engine::SignedAngle(enemyPool_->shots[0].direction,
                                             enemyPool_->shots[points].direction, engine::axis::Up);
    EXPECT_GT(turned, 5.0f) << "its points turn at 90 degrees a second, and the bullet toward its target";
}

TEST_F(BulletKindsTest, ABoomerangFliesOutSlowingThenComesBackToBeCaughtAtHalfItsBaseDamage) {
    NewPlayerCar& owner = ArmedCar("Weapons/FastMachineGun");
    NormalWeaponScript& weapon = WeaponOf(owner);
    BaseBulletScript& original = *weapon.currentBullet;
    // The behaviour goes onto the weapon's own bullet, and UpdateBullet follows so that fired
    // bullets have it too. The fired bullet has its own behaviour, which is why the test fetches
    // `flight` from it and does not watch `boomerang`.
    BoomerangMovementBehaviour& boomerang = original.Owner().AddComponent<BoomerangMovementBehaviour>();
    boomerang.CustomAwake();
    boomerang.Distance = 10.0f;
    original.MovementBehaviour = boomerang;
    weapon.UpdateBullet();
    RunFor(0.1);
    weapon.Shoot();
    BaseBulletScript& bullet = *Flying(weapon).front();
    auto& flight = dynamic_cast<BoomerangMovementBehaviour&>(*bullet.MovementBehaviour);
    EXPECT_EQ(bullet.lifeTimeValue, 0.5f) << "Distance / 20";
    const float launchDamage = bullet.baseDamage;
    std::optional<Vec3> caughtAt;
    // The position is taken inside the callback, at the moment the bullet is switched off, so that
    // the check does not depend on where the object is later.
    bullet.CallOnDisable.Add(std::function<void()>([&] { caughtAt = bullet.Owner().Position(); }));

    std::vector<float> outboundSpeeds;
    // 25 steps of 0.02 s make up the outbound half second, and the tick after the loop is the one
    // that turns the bullet round.
    for (int step = 0; step < 25; ++step) {
        engine_->Tick();
        EXPECT_FALSE(flight.Returning) << step;
        outboundSpeeds.push_back(glm::length(bullet.rBody->Velocity()));
    }
    EXPECT_GT(outboundSpeeds[2], outboundSpeeds[12]);
    EXPECT_GT(outboundSpeeds[12], outboundSpeeds[22]) << "slowing to a stop";
    engine_->Tick();
    EXPECT_TRUE(flight.Returning) << "after half a second";
    EXPECT_EQ(flight.Target.Get(), &owner);
    // The halving changes baseDamage itself, so repeating it on each returning tick would soon
    // wear the damage away. The check after the catch guards against that.
    EXPECT_EQ(bullet.baseDamage, launchDamage * 0.5f);

    ASSERT_TRUE(RunUntil([&] { return caughtAt.has_value(); }, 200));
    EXPECT_LT(glm::distance(*caughtAt, owner.Owner().Position()), 1.0f) << "caught within a unit";
    EXPECT_EQ(bullet.baseDamage, launchDamage * 0.5f) << "halved once";
}

TEST_F(BulletKindsTest, AReturningBoomerangWithoutATargetIsReportedAndKilled) {
    NewPlayerCar& owner = ArmedCar("Weapons/FastMachineGun");
    BaseBulletScript& bullet =
        Launched<BaseBulletScript>("Bullets/PlayerBullet", Vec3{0.0f, 1.0f, 5.0f}, engine::axis::Forward);
    BoomerangMovementBehaviour& boomerang = bullet.Owner().AddComponent<BoomerangMovementBehaviour>();
    boomerang.CustomAwake();
    boomerang.Distance = 10.0f;
    bullet.MovementBehaviour = boomerang;
    bullet.InitializeBullet(5.0f, 50.0f, Vec3{0.0f}, 1.0f, &owner);
    // Starts the return by hand, without the outbound flight. The target is cleared afterwards
    // because starting the return is what sets it to the owner.
    boomerang.ReturnBullet();
    boomerang.Target.Reset();
    const engine::LogCapture log;

    engine_->Tick();

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Returning bullet has no direction"));
    EXPECT_FALSE(bullet.Owner().ActiveSelf());
}

struct ExplosionCase {
    std::string name;
    bool owned;
};

class ExplosionTable : public BulletKindsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTable, AnExplosionHurtsEveryCarWithinOneAndAHalfRadiiOnceItsMarkerRunsOut) {
    NewPlayerCar& boss = Enemy(40, 0);
    std::vector<std::vector<Hit>> hits(4);
    std::vector<NewPlayerCar*> cars;
    // The radius below is 2, so the reach is 2 x 1.5 = 3. The cars stand 1, 2, 2.5 and 8 units
    // away; the third is beyond the plain radius and still has to be hit.
    const Vec3 places[] = {{1, 0, 0}, {0, 0, 2}, {-2.5f, 0, 0}, {0, 0, -8}};  // within 3, and one beyond
    for (std::size_t i = 0; i < 4; ++i) {
        cars.push_back(&Car(places[i].x, places[i].z));
        cars[i]->callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [&hits, i](float value, DamageType type, NewCarClass* hitter) {
                hits[i].emplace_back(value, type, hitter);
            }));
    }
    RunFor(0.1);
    SceneObject& object = Instantiate("Explosions/Explosion");
    ExplosionScript& explosion = *object.GetComponent<ExplosionScript>();
    EXPECT_FALSE(explosion.explosionParticles->ActiveSelf());
    explosion.Initialize(40.0f, 2.0f, GetParam().owned ? &boss : nullptr);
    EXPECT_EQ(object.LocalScale(), Vec3{2.0f});
    explosion.EnableAnimation();
    const engine::LogCapture log;

    // The two runs bracket the blast: nothing by 1.1 s, done by 1.3 s.
    RunFor(1.1);
    EXPECT_TRUE(hits[0].empty()) << "the count-down is still running";
    RunFor(0.2);

    const std::vector<Hit> expected =
        GetParam().owned ? std::vector<Hit>{{-40.0f, DamageType::explosions, &boss}} : std::vector<Hit>{};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i], expected) << i;
    }
    EXPECT_TRUE(hits[3].empty()) << "beyond its reach";
    // Without an owner, each of the three cars in reach yields one error in place of a hit. The
    // fourth car is never considered, so it adds no error.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              GetParam().owned ? std::vector<std::string>{}
                               : std::vector<std::string>(3, "explosion script does not have an owner"));
    // The owner is dropped after the blast, so a reused explosion does not credit its hits to the
    // previous one; each use needs its own Initialize.
    EXPECT_FALSE(explosion.ExplosionOwner);
    RunFor(0.3);
    EXPECT_FALSE(object.ActiveSelf()) << "its marker switched it off, back in its pool";
}

INSTANTIATE_TEST_SUITE_P(Owners, ExplosionTable,
                         ::testing::Values(ExplosionCase{"with an owner", true},
                                           ExplosionCase{"without an owner", false}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace combat::testing
