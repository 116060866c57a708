/*
 * Drives the splitting doll boss through simulated physics steps and checks what comes out of it.
 * The fixture configures three nested sizes, the larger ones pointing at a formation of the next
 * smaller, and records spawns, so a test kills a doll, steps time and reads its children. Ready
 * empties that record, which makes its first entry the first child of the doll under test. The
 * last two tests cover the charge: its wait, wind-up, side shots and its end at an obstacle or the
 * user's car.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "enemies/attachments/FireTrailComponent.h"
#include "enemies/bosses/MatryushkaBossEnemyScript.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/ui/Graphic.h"
#include "interfaces/modes/IWaveManager.h"
#include "testkit/StandInHealthBar.h"
#include "testkit/StandInMatch.h"

namespace enemies::testing {
namespace {

// Inputs of the doll kinds, reused to work out expected values: a charge bullet hurts 0.5 * 20 =
// 10 and a ram at top speed 0.5 * 20 * 2 = 20.
constexpr float kDamage = 20.0f;
constexpr float kBump = 2.0f;
constexpr float kCoolDown = 2.0f;
constexpr float kWindUp = 0.5f;
constexpr int kMines = 3;
constexpr float kTrailModifier = 0.4f;

class MatryushkaTest : public EnemySceneTest {
protected:
    MatryushkaTest() {
        Match();
        Arena();
        HardyUserCar().Owner().Parent()->SetPosition({60.0f, 0.5f, 60.0f});

        SceneObject& hud = SceneObject::Create("Interface");
        auto& root = hud.AddComponent<testkit::StandInInterface>();
        root.menu = SceneObject::Create("WaveMenu", &hud).AddComponent<testkit::StandInWaveMenu>();
        bossBar = &SceneObject::Create("BossBar", &root.menu->Owner()).AddComponent<engine::Image>();
        root.menu->bossHealthBar = *bossBar;
        root.menu->bossHealthBarAnimationToggle = bossBar->Owner().AddComponent<engine::Animator>();
        match->UserInterfaceManager = root;

        // Smallest first, because a formation takes the doll it releases by reference. The null
        // formation ends the chain; two medium dolls of two small ones each add up to the four
        // small dolls asked for here.
        small = &Doll("Small", nullptr);
        small->amountToGenerate = 4;
        medium = &Doll("Medium", &Split(*small, 2));
        big = &Doll("Big", &Split(*medium, 2));
        spawner->CallOnSpawn.Add(std::function<void(NewCarClass*, int)>([this](NewCarClass* released, int) {
            // The pack's doll car has no bar of its own.
            if (!released->healthScript) {
                released->healthScript = SceneObject::Create("HealthBar", released->Owner().Parent())
                                             .AddComponent<testkit::StandInHealthBar>();
            }
            // The position is copied at the moment of the spawn, before the child can drive off.
            spawns.push_back({engine::Time::GameTimeExact(), dynamic_cast<BaseEnemyClass*>(released),
                              released->Owner().Parent()->Position()});
        }));
    }

    MatryushkaBossEnemyScriptable& Doll(const std::string& name, EnemyFormations* split) {
        auto& doll =
            Kind<MatryushkaBossEnemyScriptable>(name, EnemyType::MatryushkaBoss, "Enemies/Cars/Matryushka");
        doll.SpawnedEnemiesOnDeath = split;
        doll.BaseDamage = kDamage;
        doll.BumpingDamageModifier = kBump;
        doll.actionCooldown = kCoolDown;
        doll.attackAnticipation = kWindUp;
        doll.chargeDuration = 2.0f;
        doll.bulletCooldown = 0.5f;
        doll.BulletDamageModifier = 0.5f;
        doll.mineCount = kMines;
        doll.mineRadius = 2.0f;
        doll.mineThrowRadius = 5.0f;
        doll.MineDamageModifier = 1.0f;
        doll.FireTrailDamageModifier = kTrailModifier;
        doll.minePoolerPrefab = Template("Mines/MinePool");
        return doll;
    }

    // The kinds keep the address of the returned entry, so formations must not move its elements
    // when later calls append more.
    EnemyFormations& Split(NormalEnemyScriptable& kind, int count) {
        EnemyFormations& split = formations.emplace_back();
        split.enemyScriptables = {&kind};
        split.enemyNumbers = {count};
        return split;
    }

    // A ready doll whose driving AI is off, the wave's boss when `boss`.
    MatryushkaBossEnemyScript& Ready(MatryushkaBossEnemyScriptable& kind, const Vec3& at, bool boss = false) {
        auto& doll = dynamic_cast<MatryushkaBossEnemyScript&>(
            Spawn(kind, at, 0.0f, boss ? EnemyCategory::Boss : EnemyCategory::Normal));
        if (boss) {
            // As the wave mode does for its boss.
            doll.callOnHitWithRemainingHealth.Add(waves, &IWaveManager::UpdateBossHealth);
        }
        // An EXPECT, since ASSERT needs a function returning void; a doll that fails to get ready
        // is reported and still returned.
        EXPECT_TRUE(RunUntil([&doll] { return doll.ready && !doll.invincible; }, 200));
        doll.AIBehaviour->AIIsEnabled = false;
        spawns.clear();
        return doll;
    }

    // Counts by activity because the pool keeps its idle mines in the same list. It dereferences
    // the singleton, so a mine pooler must exist, and it makes no difference which doll threw a
    // mine.
    int LiveMines() const {
        int live = 0;
        for (const auto& mine : MinePooler::Instance()->MinePool) {
            live += mine->Owner().ActiveSelf() ? 1 : 0;
        }
        return live;
    }

    struct Spawned {
        double time;
        BaseEnemyClass* enemy;
        Vec3 position;
    };

    engine::Image* bossBar = nullptr;
    MatryushkaBossEnemyScriptable* small = nullptr;
    MatryushkaBossEnemyScriptable* medium = nullptr;
    MatryushkaBossEnemyScriptable* big = nullptr;
    std::vector<Spawned> spawns;  // since the last doll a test readied
};

// The doll stands still, so the first child appears inside KillCharacter itself. It takes over the
// Boss category, while the second follows after kChildGap as an ExtraSpawn, set higher by
// kChildLift. With two children the second is the last, and the doll goes back to its pool within
// a few steps.
TEST_F(MatryushkaTest, ABossSplitsInvincibleHandsItsRoleToTheFirstChildAndReleasesTheRestApart) {
    const Vec3 at{0.0f, 0.5f, 0.0f};
    MatryushkaBossEnemyScript& doll = Ready(*medium, at, true);
    const Vec3 stood = doll.Owner().Position();
    // Nearly empty, so that the later refill to 1 can be told from a bar that was left alone.
    bossBar->SetFillAmount(0.1f);
    int deaths = 0;
    doll.CallOnDeath.Add(std::function<void()>([&deaths] { ++deaths; }));
    doll.KillCharacter();
    const double split = engine::Time::GameTimeExact();
    ASSERT_EQ(spawns.size(), 1u) << "the first child at once: the doll stood still";
    EXPECT_TRUE(doll.invincible);
    EXPECT_LE(engine::Distance(spawns[0].position, stood), 1.0f + 1e-4f);
    EXPECT_NEAR(spawns[0].position.y, stood.y, 1e-4f);
    BaseEnemyClass& heir = *spawns[0].enemy;
    EXPECT_EQ(heir.enemyCategory, EnemyCategory::Boss);
    EXPECT_FALSE(heir.healthScript->Owner().ActiveSelf()) << "the boss bar shows its health";
    EXPECT_FALSE(doll.vehicleBehaviour->vehicleModel->ActiveSelf());
    EXPECT_FALSE(doll.CarShadowObject->ActiveSelf());

    ASSERT_TRUE(RunUntil([this] { return spawns.size() == 2; }, 50));
    // Releases fall on whole physics frames, so the gap may run up to a frame long; the extra half
    // frame absorbs rounding.
    EXPECT_NEAR(spawns[1].time - split, MatryushkaBossEnemyScript::kChildGap, 1.5 * kPhysicsFrame);
    EXPECT_EQ(spawns[1].enemy->enemyCategory, EnemyCategory::ExtraSpawn);
    EXPECT_NEAR(spawns[1].position.y, stood.y + MatryushkaBossEnemyScript::kChildLift, 1e-4f);
    SceneObject& root = *doll.Owner().Parent();
    ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 5)) << "back to its pool after the last";
    EXPECT_FALSE(doll.invincible);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(LiveMines(), kMines);
    EXPECT_TRUE(waves->rewards.empty()) << "a doll that splits pays nothing";
    EXPECT_EQ(spawner->removed.back(), &doll);
    EXPECT_TRUE(doll.vehicleBehaviour->vehicleModel->ActiveSelf()) << "shown again for its next life";

    RunFor(MatryushkaBossEnemyScript::kBossBarRefillSeconds + kPhysicsFrame);
    EXPECT_FLOAT_EQ(bossBar->FillAmount(), 1.0f) << "tweened full for the heir";
    RunUntil([&heir] { return heir.ready && !heir.invincible; }, 100);
    heir.ChangeHealth(-0.25f * heir.BaseMaxHealth, DamageType::Bullet, match->UserCar.Get(), false);
    EXPECT_FLOAT_EQ(bossBar->FillAmount(), 0.75f) << "the heir's hits reach the boss bar";
}

// The counterpart to the standing boss: above kSplitSpeed the kill releases nothing yet, and the
// doll has to brake first. Having been spawned as Normal, it has no boss role to pass on, so even
// its first child is an ExtraSpawn.
TEST_F(MatryushkaTest, ADollThatIsNoBossSlowsDownFirstThenReleasesItsFirstChildWhereItStopped) {
    MatryushkaBossEnemyScript& doll = Ready(*medium, {10.0f, 0.5f, 0.0f});
    auto& vehicle = Vehicle(doll);
    vehicle.physicsSphere->SetVelocity({0.0f, 0.0f, 10.0f});
    RunFor(kPhysicsFrame);
    ASSERT_GT(vehicle.currentSpeed, MatryushkaBossEnemyScript::kSplitSpeed);
    doll.KillCharacter();
    EXPECT_TRUE(spawns.empty()) << "still rolling";
    ASSERT_TRUE(RunUntil([this] { return !spawns.empty(); }, 200));
    EXPECT_LE(vehicle.currentSpeed, MatryushkaBossEnemyScript::kSplitSpeed);
    EXPECT_LT(engine::Distance(spawns[0].position, doll.Owner().Position()), 1e-4f);
    EXPECT_EQ(spawns[0].enemy->enemyCategory, EnemyCategory::ExtraSpawn);
}

// A formation with a count of zero is not the same as no formation: the doll takes the splitting
// path, throws its mines and raises its death once, but has nobody to release. It must not wait
// for a last child, or it would stay out of its pool.
TEST_F(MatryushkaTest, AFormationOfNoChildrenStillDiesLikeASplitAndReturnsToItsPool) {
    auto& hollow = Doll("Hollow", &Split(*small, 0));
    MatryushkaBossEnemyScript& doll = Ready(hollow, {0.0f, 0.5f, 0.0f});
    int deaths = 0;
    doll.CallOnDeath.Add(std::function<void()>([&deaths] { ++deaths; }));
    doll.KillCharacter();
    SceneObject& root = *doll.Owner().Parent();
    ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 5));
    EXPECT_TRUE(spawns.empty());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(LiveMines(), kMines);
    EXPECT_EQ(spawner->removed.back(), &doll);
}

TEST_F(MatryushkaTest, ABossChainOfThreeSizesEndsInTheFinaleOfItsLastDoll) {
    BaseEnemyClass* boss = &Ready(*big, {0.0f, 0.5f, 0.0f}, true);
    // Two rounds: the big doll yields a medium heir, then that one yields a small heir. The first
    // spawn after a kill is taken as the heir and killed in the next round.
    for (const MatryushkaBossEnemyScriptable* next : {medium, small}) {
        spawns.clear();
        boss->KillCharacter();
        ASSERT_FALSE(spawns.empty());
        boss = spawns[0].enemy;
        EXPECT_EQ(boss->EnemyData, next);
        EXPECT_EQ(boss->enemyCategory, EnemyCategory::Boss);
        ASSERT_TRUE(RunUntil([boss] { return boss->ready && !boss->invincible; }, 200));
        EXPECT_EQ(spawner->killAllCalls, 0) << "no finale while a doll splits";
    }
    spawns.clear();
    // The small kind has no formation, so this death spawns nothing and leads to the spawner's
    // kill-all call, which the two splits before it must not make.
    boss->KillCharacter();
    ASSERT_TRUE(RunUntil([this] { return spawner->killAllCalls > 0; }, 50)) << "the smallest doll's finale";
    EXPECT_TRUE(spawns.empty());
    EXPECT_FALSE(bossBar->Owner().ActiveSelf());
}

TEST_F(MatryushkaTest, AChargeWaitsItsCooldownWindsUpThenFiresToBothSidesUntilAnObstacleStopsIt) {
    RecordedBullets& bullets = EnemyBullets();
    // Spawned directly, since the cooldown counts from the spawn and its time has to be noted
    // before the wait for readiness.
    auto& doll = dynamic_cast<MatryushkaBossEnemyScript&>(Spawn(*small, {0.0f, 0.5f, 0.0f}));
    const double spawned = engine::Time::GameTimeExact();
    RunUntil([&doll] { return doll.ready; }, 200);
    doll.AIBehaviour->AIIsEnabled = false;
    doll.AIBehaviour->inVicinity = true;
    ASSERT_TRUE(RunUntil([&doll] { return doll.charging; }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - spawned, kCoolDown, 1.5 * kPhysicsFrame);
    auto& vehicle = Vehicle(doll);
    EXPECT_FALSE(doll.canDrive) << "it stands through the wind-up";
    EXPECT_TRUE(doll.ChargeAnimatedArrows->ActiveSelf());
    EXPECT_FLOAT_EQ(vehicle.MaxSpeed, 2.0f * vehicle.DefaultMaxSpeed());
    const engine::Renderer& body = *doll.flashingObjects.front();
    const engine::Color rest = doll.defaultColor.front();
    RunFor(3.0 * kPhysicsFrame);
    const engine::Color pulse = body.GetColor("_OverlayColor");
    // Red follows the absolute cosine of a running value, so it stays between 0 and 1: a value of
    // 0 gives 1, a quarter turn gives 0.
    EXPECT_NEAR(pulse.r, std::abs(std::cos(doll.flashingVal)), 1e-5f) << "pulsing red";
    EXPECT_EQ(pulse.g + pulse.b, 0.0f);
    ASSERT_TRUE(RunUntil([&doll] { return doll.shooting; }, 50));
    EXPECT_TRUE(doll.fireTrailScript->trail->emitting);
    EXPECT_EQ(doll.fireTrailScript->FireDamageModifier, kTrailModifier);
    EXPECT_FALSE(doll.canSteer);
    EXPECT_FALSE(doll.ChargeAnimatedArrows->ActiveSelf());
    ASSERT_TRUE(RunUntil([&bullets] { return bullets.shots.size() >= 2; }, 5));
    EXPECT_EQ(bullets.shots[0].direction, doll.Owner().Right());
    EXPECT_EQ(bullets.shots[1].direction, -doll.Owner().Right());
    for (const RecordedBullets::Shot& shot : {bullets.shots[0], bullets.shots[1]}) {
        EXPECT_EQ(shot.speed, MatryushkaBossEnemyScript::kBulletSpeed);
        EXPECT_EQ(shot.lifeTime, MatryushkaBossEnemyScript::kBulletLifetime);
        EXPECT_EQ(shot.damage, 0.5f * kDamage);
        EXPECT_EQ(shot.velocity, Vec3{0.0f});
    }

    std::vector<Hit>& hits = HitsOf(doll);
    SceneObject& wall = Obstacle({0.0f, 1.0f, 40.0f}, {4.0f, 2.0f, 1.0f});
    // The contact is handed over directly, so the doll need not drive the 40 units to the wall.
    doll.ContactStep(engine::Collision{wall.GetComponent<engine::Collider>(), nullptr, nullptr, {}});
    EXPECT_EQ(hits, (std::vector<Hit>{{-50.0f, DamageType::Bumping, match->UserCar.Get()}}));
    EXPECT_FALSE(doll.charging);
    EXPECT_FALSE(doll.shooting);
    EXPECT_FALSE(doll.fireTrailScript->trail->emitting);
    EXPECT_EQ(body.GetColor("_OverlayColor"), rest);
    EXPECT_TRUE(doll.canSteer);
    EXPECT_FLOAT_EQ(vehicle.MaxSpeed, vehicle.DefaultMaxSpeed());
    // The timer holds a point in game time, not a remainder, hence now plus 2 s.
    EXPECT_NEAR(doll.ActionTimer, engine::Time::GameTime() + kCoolDown, 1e-4f);
}

TEST_F(MatryushkaTest, RammingTheUserCarHurtsByTheChargesSpeed) {
    auto& car = static_cast<NewPlayerCar&>(*match->UserCar);
    SceneObject& body = car.Owner();
    // Share of top speed: 0 must cost the car nothing, 1 costs 0.5 * 20 * 2 = 20. It also places
    // the second doll 20 units from the first.
    for (const float share : {0.0f, 1.0f}) {
        SCOPED_TRACE(share);
        auto& doll = Ready(*small, {share * 20.0f, 0.5f, 0.0f});
        // Starts the charge without its cooldown. It has to come before the speed is set, because
        // a charge changes MaxSpeed.
        doll.ReadyCharge();
        auto& vehicle = Vehicle(doll);
        vehicle.currentSpeed = share * vehicle.MaxSpeed;
        const float before = car.playerStats.CurrentHealth();
        doll.ContactStep(engine::Collision{body.GetComponent<engine::Collider>(), nullptr, nullptr, {}});
        EXPECT_FLOAT_EQ(before - car.playerStats.CurrentHealth(), share * 0.5f * kDamage * kBump);
        EXPECT_FALSE(doll.charging) << "the contact ends the charge";
        RunFor(0.5);  // past the car's grace after a hit
    }
}

}  // namespace
}  // namespace enemies::testing
