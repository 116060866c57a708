/*
 * Checks a boss that fires rockets from a four-model rack and lays explosion patterns, by running
 * its attack routines directly and sampling the scene as physics steps pass. The fixture gives it
 * separate calm and angry formations and logs a time for spawned cars other than the boss. Boss
 * silences its AI and attack timer, then Start launches a chosen routine; a test waits on the
 * flags attacking and reloading to follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "combat/bullets/ExplosionScript.h"
#include "enemies/bosses/RocketLauncherBossEnemy.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/physics/RigidBody.h"

namespace enemies::testing {
namespace {

constexpr float kCoolDown = 2.0f;
constexpr float kDamage = 30.0f;
constexpr float kBossHealth = 1000.0f;

class RocketLauncherTest : public EnemySceneTest {
protected:
    RocketLauncherTest() {
        Match();
        Arena();
        match->UserCar->RemoveInvincibility();
        rocket = &Kind("Rocket", EnemyType::NormalEnemy, "Enemies/Cars/Rocket");
        rocket->healthMax = 10.0f;
        rocket->readyDelay = 0.1f;
        rocket->amountToGenerate = 4;
        auto& boss =
            Kind<RocketBossScriptable>("Launcher", EnemyType::RocketBoss, "Enemies/Cars/RocketLauncherBoss");
        boss.healthMax = kBossHealth;
        boss.BaseDamage = kDamage;
        boss.amountToGenerate = 1;
        boss.actionCoolDown = kCoolDown;
        boss.explosionRadius = 3.0f;
        boss.explosionPooler = Template("Mines/CountDownExplosionPool");
        // Two entries of three against a rack of four: the first leaves one rocket, so the second
        // does not fit. The angry salvo has a single rocket, which lets the number of launches
        // tell the two formations apart.
        boss.rocketFormationsNormal = &Salvo({3, 3});
        boss.rocketFormationsAngry = &Salvo({1});
        boss.explosionPatternsNormal = {Template("Enemies/Patterns/Cross")};
        boss.explosionPatternsAngry = {Template("Enemies/Patterns/Line")};
        kind = &boss;
        spawner->CallOnSpawn.Add(std::function<void(NewCarClass*, int)>([this](NewCarClass* car, int) {
            if (dynamic_cast<RocketLauncherBossEnemy*>(car) == nullptr) {
                launches.push_back(engine::Time::GameTimeExact());
            }
        }));
    }

    EnemyFormations& Salvo(std::vector<int> counts) {
        EnemyFormations& salvo = formations.emplace_back();
        // Sized from counts before the move below empties it. Entry i pairs one rocket kind with
        // one count.
        salvo.enemyScriptables.assign(counts.size(), rocket);
        salvo.enemyNumbers = std::move(counts);
        return salvo;
    }

    // A ready boss at the origin that neither drives nor starts attacks of its own.
    RocketLauncherBossEnemy& Boss() {
        auto& boss = dynamic_cast<RocketLauncherBossEnemy&>(Ready(*kind, {0.0f, 0.5f, 0.0f}));
        boss.AIBehaviour->AIIsEnabled = false;
        // The timer is a point in game time, so a value this far ahead keeps the boss from
        // attacking by itself.
        boss.ActionCoolDownTimer = 1e6f;
        return boss;
    }

    // Sets the state the routine runs under before starting it, since the tests take attacking
    // turning false as the end of the attack. The routine's handle goes into actionRoutine, which
    // is empty again once the attack is over.
    static void Start(RocketLauncherBossEnemy& boss, bool salvo) {
        boss.attacking = true;
        boss.RocketOrPattern = salvo;
        boss.actionRoutine =
            boss.StartSequence(salvo ? boss.ShootRocketRoutine() : boss.PatternAttackRoutine());
    }

    static std::vector<bool> RackShown(const RocketLauncherBossEnemy& boss) {
        std::vector<bool> shown;
        for (const auto& model : boss.rocketTransforms) {
            shown.push_back(model->ActiveSelf());
        }
        return shown;
    }

    NormalEnemyScriptable* rocket = nullptr;
    RocketBossScriptable* kind = nullptr;
    std::vector<double> launches;  // game seconds of each rocket's spawn
};

// With 3 launched and 1 left, the second entry of 3 brings on a reload. The attack then ends
// without launching that entry, so the salvo totals 3 launches instead of 6.
TEST_F(RocketLauncherTest, AnEntryLargerThanWhatIsLeftReloadsTheRackAndLaunchesNothing) {
    RocketLauncherBossEnemy& boss = Boss();
    ASSERT_EQ(boss.rocketTransforms.size(), 4u);
    const Vec3 rest = boss.rocketTransforms[0]->LocalPosition();
    Start(boss, true);
    const double start = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([this] { return launches.size() == 1; }, 100));
    EXPECT_NEAR(engine::Distance(boss.rocketTransforms[0]->LocalPosition(), rest), 1.0f, 0.03f)
        << "slid out a unit in its second";
    ASSERT_TRUE(RunUntil([&boss] { return boss.reloading; }, 300));
    ASSERT_EQ(launches.size(), 3u);
    // A second of sliding and 0.15 s after each launch, each rounded up to whole frames.
    EXPECT_NEAR(launches[0] - start, 1.0, 1.5 * kPhysicsFrame);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_NEAR(launches[i] - launches[i - 1], 1.15, 2.5 * kPhysicsFrame) << i;
    }
    EXPECT_EQ(RackShown(boss), (std::vector<bool>{true, false, false, true}))
        << "the first model back, the unlaunched one still there";
    ASSERT_TRUE(RunUntil([&boss] { return !boss.reloading; }, 100));
    const double reloaded = engine::Time::GameTimeExact();
    EXPECT_EQ(RackShown(boss), (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(boss.rocketTransforms[0]->LocalPosition(), rest);
    EXPECT_EQ(boss.rocketIndex, 0);

    ASSERT_TRUE(RunUntil([&boss] { return !boss.attacking; }, 100));
    EXPECT_EQ(launches.size(), 3u) << "the second entry launched nothing";
    EXPECT_NEAR(engine::Time::GameTimeExact() - reloaded, 0.2, 2.0 * kPhysicsFrame);
    EXPECT_NEAR(boss.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);
    EXPECT_FALSE(boss.actionRoutine);

    // Had the rack stayed at one rocket, this salvo of 3 would reload at once and add none; 3 + 3
    // = 6 shows it was full. The second half of the condition stops the wait if no reload comes.
    Start(boss, true);
    ASSERT_TRUE(RunUntil([&boss] { return boss.reloading || !boss.attacking; }, 400));
    EXPECT_EQ(launches.size(), 6u) << "the next salvo began with a full rack";
}

// The car faces and drives along +x at 20 units a second, and the pattern's centre is expected 10
// units ahead, half a second of travel. Since the heading is a quarter turn, a point laid at {0,
// 0, 4} in the pattern lands at {4, 0, 0} from the centre.
TEST_F(RocketLauncherTest, APatternIsLaidAheadOfTheUsersCarTurnedByItsHeadingPointByPoint) {
    NewPlayerCar& car = *match->UserCar;
    car.Owner().Parent()->SetPositionAndRotation({30.0f, 0.5f, 30.0f}, engine::Euler(0.0f, 90.0f, 0.0f));
    RunFor(0.5);
    RocketLauncherBossEnemy& boss = Boss();
    boss.AIBehaviour->targetScript = car;
    Vehicle(car).physicsSphere->SetVelocity({20.0f, 0.0f, 0.0f});
    const Vec3 from = car.Owner().Position();
    const float heading = engine::EulerAngles(car.Owner().Rotation()).y;
    Start(boss, false);
    const double start = engine::Time::GameTimeExact();

    CountDownExplosionPooler& blasts = *CountDownExplosionPooler::Instance();
    struct Blast {
        double time;
        Vec3 position;
    };
    std::vector<Blast> laid;
    std::vector<const ExplosionScript*> seen;
    // The condition doubles as the sampler: at each check it records blasts that have become
    // active. The seen list is needed because a blast can stay active over several checks and
    // would be counted again.
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const auto& blast : blasts.explosionPool->PooledObjects) {
                if (blast->Owner().ActiveSelf() &&
                    std::find(seen.begin(), seen.end(), blast.Get()) == seen.end()) {
                    seen.push_back(blast.Get());
                    laid.push_back({engine::Time::GameTimeExact() - start, blast->Owner().Position()});
                    EXPECT_EQ(blast->Damage, kDamage);
                }
            }
            return !boss.attacking;
        },
        50));
    // The cross: its centre, then ahead, right, behind and left of the car, 4 units out.
    const std::vector<Vec3> points{{0, 0, 0}, {0, 0, 4}, {4, 0, 0}, {0, 0, -4}, {-4, 0, 0}};
    ASSERT_EQ(laid.size(), points.size());
    const Vec3 centre = from + Vec3{10.0f, 0.5f, 0.0f};
    for (std::size_t i = 0; i < laid.size(); ++i) {
        EXPECT_NEAR(laid[i].time, 0.04 * static_cast<double>(i + 1), kPhysicsFrame + 1e-6) << i;
        const Vec3 expected = centre + engine::Euler(0.0f, heading, 0.0f) * points[i];
        EXPECT_NEAR(engine::Distance(laid[i].position, expected), 0.0f, 0.3f) << i;
    }
    EXPECT_NEAR(laid[1].position.x - centre.x, 4.0f, 0.3f) << "ahead is along the car's heading";
}

// Health goes from 1000 to 510, then to 490, crossing half at 500. The salvo starts between the
// two hits, so it has already picked the calm formation when rage sets in: 3 launches, where the
// angry one has 1 rocket.
TEST_F(RocketLauncherTest, RageComesWithTheHitBelowHalfAndLeavesWithTheLife) {
    RocketLauncherBossEnemy& boss = Boss();
    boss.ChangeHealth(-0.49f * kBossHealth, DamageType::Bullet, match->UserCar.Get(), false);
    EXPECT_FALSE(boss.angry) << "at 51 %";
    Start(boss, true);
    boss.ChangeHealth(-0.02f * kBossHealth, DamageType::Bullet, match->UserCar.Get(), false);
    EXPECT_TRUE(boss.angry) << "at 49 %, in that change";
    ASSERT_TRUE(RunUntil([&boss] { return boss.reloading; }, 300));
    EXPECT_EQ(launches.size(), 3u) << "the running salvo kept the calm formation";

    boss.KillCharacter();
    SceneObject& root = *boss.Owner().Parent();
    ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 100));
    EXPECT_EQ(RackShown(boss), (std::vector<bool>{true, true, true, true})) << "a stopped salvo refills";
    auto& again = dynamic_cast<RocketLauncherBossEnemy&>(Spawn(*kind, {0.0f, 0.5f, 0.0f}));
    // The pool holds one boss, so the new spawn is the same object, and leftovers of the last life
    // would show.
    ASSERT_EQ(&again, &boss);
    EXPECT_FALSE(again.angry) << "a new life starts calm";
    EXPECT_EQ(again.rocketIndex, 0);
    EXPECT_NEAR(again.ActionCoolDownTimer, engine::Time::GameTime() + 1.5f * kCoolDown, 1e-4f);
}

TEST_F(RocketLauncherTest, TheTurretTurnsFlatTowardTheDrivingTargetAndTheGunStraightAtIt) {
    RocketLauncherBossEnemy& boss = Boss();
    SceneObject& target = SceneObject::Create("Target");
    const Vec3 gun = boss.gunTransform->Position();
    // Up and sideways by the same amount, so the gun has to pitch while the base must ignore the
    // height.
    target.SetPosition(gun + Vec3{10.0f, 10.0f, 0.0f});
    boss.AIBehaviour->movementTarget = target;
    // One step is enough: the turret snaps to its aim, without turning gradually, and does so with
    // the AI off.
    RunFor(kPhysicsFrame);
    Vec3 flat = target.Position() - boss.baseGunTransform->Position();
    flat.y = 0.0f;
    EXPECT_NEAR(engine::Distance(boss.baseGunTransform->Forward(), engine::Normalize(flat)), 0.0f, 1e-4f)
        << "the base turns about the vertical only";
    const Vec3 aim = engine::Normalize(target.Position() - boss.gunTransform->Position());
    EXPECT_NEAR(engine::Distance(boss.gunTransform->Forward(), aim), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace enemies::testing
