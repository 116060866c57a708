/*
 * Follows an enemy through its life: set up in a pool, spawned, invincible, ready, damaged, killed
 * and returned to the pool for reuse. The tests build a match, take a copy from a kind's pool,
 * advance game time and then read the enemy's flags along with what the match, waves, drops and
 * spawner recorded. A pooled enemy is switched off at its root, the parent of the object that
 * carries the enemy component, so that parent's active flag is the sign that a life has ended.
 * Since copies are reused, several tests check that nothing from one life leaks into the next. A
 * boss's death is a longer, timed sequence with its own fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/cars/PlayerEffects.h"
#include "combat/scene/CineMaCamera.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/hud/IInGameWaveMenuUIScript.h"
#include "interfaces/hud/IUIManager.h"
#include "testkit/StandInMatch.h"

namespace enemies::testing {
namespace {

// The condition the enemy is put in just before its health is changed.
enum class Start { Alive, Invincible, Dying };

// One health change and its expected outcome. `applied` is what the change returns, which isn't
// always the difference between `health` and `after`, as the rows on healing too much and on dying
// show.
struct HealthCase {
    std::string name;
    Start start;
    EnemyCategory category;
    float health;  // before the change
    float change;
    bool special;   // through the special attacks' reducer
    float applied;  // what the change returns
    float after;
    bool dies;
    bool shakes;
};

class EnemyHealthTable : public EnemySceneTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(EnemyHealthTable, ClampsRefusesAndDiesAtHalfAHealthPoint) {
    const HealthCase& c = GetParam();
    Match();
    Arena();
    MovingEnemyClass& enemy = Ready(Kind(), {0.0f, 0.5f, 0.0f});
    enemy.enemyCategory = c.category;
    enemy.SetHealth(c.health);
    if (c.start == Start::Invincible) {
        // No frame runs between this call and the change, so the change meets the enemy still
        // invincible even though the duration is zero.
        enemy.MakeInvincible(0.0f);
    } else if (c.start == Start::Dying) {
        // Killing empties the health at once, which is why the dying row starts from 100 and still
        // expects 0 after a refused heal of 50.
        enemy.KillCharacter();
        ASSERT_TRUE(enemy.dieRoutine.Running());
        // Flashing and shaking are switched off after the kill, so the checks below see just what
        // the refused change itself would start.
        enemy.DisableFlashing();
        enemy.DisableDamageShake();
    }
    // Reported shares run from 0 to 1, so -1 can only mean that the callback never fired.
    float lastReported = -1.0f;
    enemy.callOnHitWithRemainingHealth.Add(
        std::function<void(float)>([&](float share) { lastReported = share; }));
    const float inflictedBefore = match->localInflictedDamage;

    float applied = 0.0f;
    if (c.special) {
        // The reducer's result is measured as the health lost. From a change of -40, a boss loses
        // 10 (a quarter), a mini-boss 20 (half) and an extra spawn the full 40.
        enemy.SpecialAttackDamageReducer(c.change, DamageType::Special, match->UserCar.Get());
        applied = enemy.Health() - c.health;
    } else {
        applied = enemy.ChangeHealth(c.change, DamageType::Bullet, match->UserCar.Get(), false);
    }
    EXPECT_NEAR(applied, c.applied, 1e-4f);
    EXPECT_NEAR(enemy.Health(), c.after, 1e-4f);
    EXPECT_NEAR(enemy.MainHealth, c.after, 1e-4f);
    EXPECT_EQ(enemy.dieRoutine.Running(), c.dies);
    EXPECT_EQ(enemy.Dead(), c.dies);
    EXPECT_EQ(enemy.damageShake, c.shakes);
    EXPECT_EQ(enemy.flashingRoutine.Running(), c.start != Start::Dying)
        << "every change flashes, refused or not";
    // Only damage goes into the match's total, as a negative number and after clamping: a hit of
    // -250 adds -100, and a heal adds nothing.
    EXPECT_NEAR(match->localInflictedDamage - inflictedBefore, std::min(c.applied, 0.0f), 1e-4f);
    if (c.start != Start::Dying && c.applied != 0.0f) {
        // The callback receives a share of the maximum of 100, not points: 70 health left is
        // reported as 0.7.
        EXPECT_NEAR(lastReported, c.after / 100.0f, 1e-6f);
    } else {
        EXPECT_EQ(lastReported, -1.0f) << "nothing applied, nothing reported";
    }
}

// A change is first clamped to the maximum of 100 either way, not to the room left: healing 250 at
// 40 health returns 100, though health rises by just 60. Invincibility refuses damage but lets a
// heal through. Death comes at half a point or less, so -99.5 from 100 kills and -99.49, which
// leaves 0.51, doesn't.
INSTANTIATE_TEST_SUITE_P(
    Changes, EnemyHealthTable,
    ::testing::Values(HealthCase{"damage", Start::Alive, EnemyCategory::Normal, 100, -30, false, -30, 70,
                                 false, true},
                      HealthCase{"damage beyond the maximum", Start::Alive, EnemyCategory::Normal, 100, -250,
                                 false, -100, 0, true, true},
                      HealthCase{"heal beyond the maximum", Start::Alive, EnemyCategory::Normal, 40, 250,
                                 false, 100, 100, false, false},
                      HealthCase{"damage while invincible", Start::Invincible, EnemyCategory::Normal, 100,
                                 -30, false, 0, 100, false, false},
                      HealthCase{"a heal while invincible", Start::Invincible, EnemyCategory::Normal, 40, 30,
                                 false, 30, 70, false, false},
                      HealthCase{"leaving half a point dies", Start::Alive, EnemyCategory::Normal, 100,
                                 -99.5f, false, -99.5f, 0.5f, true, true},
                      HealthCase{"leaving a little more lives", Start::Alive, EnemyCategory::Normal, 100,
                                 -99.49f, false, -99.49f, 0.51f, false, true},
                      HealthCase{"anything while dying", Start::Dying, EnemyCategory::Normal, 100, 50, false,
                                 0, 0, true, false},
                      HealthCase{"a special attack on a boss", Start::Alive, EnemyCategory::Boss, 100, -40,
                                 true, -10, 90, false, true},
                      HealthCase{"a special attack on a mini-boss", Start::Alive, EnemyCategory::MiniBoss,
                                 100, -40, true, -20, 80, false, true},
                      HealthCase{"a special attack on any other", Start::Alive, EnemyCategory::ExtraSpawn,
                                 100, -40, true, -40, 60, false, true}),
    engine::testing::CaseName{});

TEST_F(EnemySceneTest, APoolSetsEachCopyUpOnceFromItsAssetAndNamesItByItsPlace) {
    Match();
    NormalEnemyScriptable& kind = Kind();
    // The asset is changed before the pool is built, because the copies take their range and
    // damage from it during set-up.
    kind.TargetDistanceRange = 21.0f;
    kind.BaseDamage = 12.0f;
    // Capturing starts before the pool is made, so an error logged while the copies are set up is
    // caught by the last check.
    const engine::LogCapture log;
    EnemyPooler& pool = PoolOf(kind);

    EXPECT_EQ(pool.Owner().Name(), "SedanNormalEnemyPooler");
    ASSERT_EQ(pool.EnemyPool.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        MovingEnemyClass& enemy = dynamic_cast<MovingEnemyClass&>(*pool.EnemyPool[i]);
        // The index goes into the object's name and inGameID, so copies can be told apart: the
        // second is Sedan1 with SedanNormalEnemy1Sedan. ID names the kind and is the same for
        // both.
        const std::string index = std::to_string(i);
        EXPECT_EQ(enemy.Owner().Name(), "Sedan" + index);
        EXPECT_EQ(enemy.inGameID, "SedanNormalEnemy" + index + "Sedan");
        EXPECT_EQ(enemy.ID, "SedanNormalEnemy");
        EXPECT_FALSE(enemy.Owner().Parent()->ActiveSelf()) << "back in the pool";
        EXPECT_EQ(enemy.EnemyData, &kind);
        EXPECT_EQ(enemy.BaseMaxHealth, 100.0f);
        EXPECT_EQ(enemy.GetDamage(1.0f), 12.0f);
        EXPECT_EQ(Vehicle(enemy).vehicleSettings.Get(), kind.vehicleSettings.Get());
        EXPECT_EQ(Vehicle(enemy).MaxSpeed, kind.vehicleSettings->maxSpeed) << "and applied";
        EXPECT_EQ(enemy.CarType, CarType::Enemy);
        EXPECT_NE(enemy.TargetLayer & 0x1000u, 0u) << "the user's car's layer";
        // The AI was found before it was set up, and set up with the asset's range.
        ASSERT_EQ(enemy.AIBehaviour.Get(), enemy.BaseEnemyClass::AIBehaviour.Get());
        EXPECT_EQ(enemy.AIBehaviour->AIOwnerScript.Get(), &enemy);
        EXPECT_EQ(enemy.AIBehaviour->targetDistanceRandomRange, 21.0f);
        EXPECT_EQ(enemy.AIBehaviour->AIType, AIType::ControlledMovement);
        EXPECT_FLOAT_EQ(enemy.AIBehaviour->carWidth, 0.75f);
    }
    // The car's own set-up ran after its asset was filled in: it pooled the asset's death effect.
    EXPECT_TRUE(pools->VFXPoolers.contains("VehicleExplosion1"));
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

// `vulnerableAt` is the smaller of the two durations: 1.0 and 0.5 give 0.5, while 0.2 and 0.6 give
// 0.2. Becoming ready therefore also ends an invincibility that would have lasted longer.
struct ReadyCase {
    std::string name;
    float invincibleDuration;
    float readyDelay;
    double vulnerableAt;  // seconds after the spawn
};

class ReadyTimes : public EnemySceneTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(ReadyTimes, AnEnemyIsInvincibleUntilTheEarlierOfItsTwoTimesAndReadyAtItsDelay) {
    const ReadyCase& c = GetParam();
    Match();
    Arena();
    NormalEnemyScriptable& kind = Kind();
    kind.invincibleDuration = c.invincibleDuration;
    kind.readyDelay = c.readyDelay;
    int readied = 0;
    int respawned = 0;
    MovingEnemyClass& enemy = Spawn(kind, {0.0f, 0.5f, 0.0f});
    // Adding the callback after the spawn is early enough, because the enemy turns ready only once
    // its delay has passed.
    enemy.callOnReady.Add(std::function<void()>([&readied] { ++readied; }));
    EXPECT_EQ(respawned, 0);
    EXPECT_TRUE(enemy.invincible);
    EXPECT_FALSE(enemy.ready);
    // MoveCheck answers true while the enemy is held back and false once it is ready.
    EXPECT_TRUE(enemy.MoveCheck());
    EXPECT_FALSE(enemy.Dead());
    EXPECT_FLOAT_EQ(enemy.Health(), 100.0f);
    EXPECT_FALSE(Driver(enemy).navigatingStuff->meshAgent->Enabled()) << "held off until ready";

    // Read before any further frame runs, so it is the moment of the spawn. The checks allow one
    // physics frame of lateness because the flags are only looked at between frames.
    const double spawned = engine::Time::GameTimeExact();
    ASSERT_TRUE(RunUntil([&enemy] { return !enemy.invincible; }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - spawned, c.vulnerableAt, kPhysicsFrame + 1e-6);
    ASSERT_TRUE(RunUntil([&enemy] { return enemy.ready; }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - spawned, c.readyDelay, kPhysicsFrame + 1e-6);
    EXPECT_EQ(readied, 1);
    EXPECT_TRUE(enemy.Initialized);
    EXPECT_TRUE(Driver(enemy).navigatingStuff->meshAgent->Enabled());
    EXPECT_FALSE(enemy.MoveCheck());
}

INSTANTIATE_TEST_SUITE_P(InvincibleAndReady, ReadyTimes,
                         ::testing::Values(ReadyCase{"ready first", 1.0f, 0.5f, 0.5},
                                           ReadyCase{"invincibility ends first", 0.2f, 0.6f, 0.2}),
                         engine::testing::CaseName{});

TEST_F(EnemySceneTest, ASecondSpawnWhileTheReadySequenceRunsIsRefusedWithAnError) {
    Match();
    Arena();
    MovingEnemyClass& enemy = Spawn(Kind(), {0.0f, 0.5f, 0.0f});
    const engine::LogCapture log;
    // Initialize is called on the enemy itself because the pool would hand out its other, free
    // copy instead of this one.
    enemy.Initialize(nullptr, -1, nullptr, -1, nullptr, -1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "ready routine coroutine was called but its still running"));
    RunFor(0.5);
    EXPECT_TRUE(enemy.ready) << "the first sequence carried on";
}

// A death pays when the game has started and the enemy isn't an extra spawn. `rewarded` holds the
// expected answer for each combination.
struct RewardCase {
    std::string name;
    EnemyCategory category;
    bool gameStarted;
    bool rewarded;
};

class DeathRewards : public EnemySceneTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DeathRewards, ADeathRaisesItsEventsPaysItsRewardAndGoesBackToThePool) {
    const RewardCase& c = GetParam();
    Match();
    Arena();
    MovingEnemyClass& enemy = Spawn(Kind(), {5.0f, 0.5f, 5.0f}, 0.0f, c.category);
    RunFor(0.5);
    // Set after the spawn and just before the kill, as the reward depends on the match having
    // started by the time of death.
    waves->gameStarted = c.gameStarted;
    std::vector<std::string> events;
    enemy.CallOnDeath.Add(std::function<void()>([&] { events.push_back("death"); }));
    enemy.callOnDeathEarlyWithEnemyClass.Add(std::function<void(NewCarClass*)>(
        [&](NewCarClass* car) { events.push_back(car == &enemy ? "early" : "early?"); }));
    // The text records how many rewards had been paid when the late event fired, so "late after 1"
    // proves that the reward comes before it. A question mark would show that the event passed
    // some other car.
    enemy.callOnDeathLateWithEnemyClass.Add(std::function<void(NewCarClass*)>([&](NewCarClass* car) {
        events.push_back("late after " + std::to_string(waves->rewards.size()) + (car == &enemy ? "" : "?"));
    }));

    enemy.KillCharacter();
    EXPECT_TRUE(enemy.Dead());
    // Dead() turns true at once, while the root stays active for a moment longer; the wait below
    // covers that gap.
    EXPECT_TRUE(enemy.Owner().Parent()->ActiveSelf()) << "not before a short wait";
    RunFor(0.1);
    ASSERT_TRUE(RunUntil([&enemy] { return !enemy.Owner().Parent()->ActiveSelf(); }, 6));

    EXPECT_EQ(events,
              (std::vector<std::string>{"death", "early", c.rewarded ? "late after 1" : "late after 0"}));
    if (c.rewarded) {
        ASSERT_EQ(waves->rewards.size(), 1u);
        EXPECT_EQ(waves->rewards[0].enemy, enemy.inGameID);
        EXPECT_EQ(waves->rewards[0].category, c.category);
    }
    // Going back to the pool resets the category, even for a mini-boss, so the role of one life
    // isn't carried into the next.
    EXPECT_EQ(enemy.enemyCategory, EnemyCategory::Normal);
    EXPECT_TRUE(spawner->enemyList.empty()) << "the spawner dropped it";
    EXPECT_FALSE(enemy.ready);
    EXPECT_FALSE(enemy.Initialized);
    // Its death effect and sound stand where it died.
    const VFXScript* explosion = pools->VFXPoolers.at("VehicleExplosion1")->VFXPoolList->GetAllActive().at(0);
    EXPECT_NEAR(engine::Distance(explosion->Owner().Position(), enemy.Owner().Position()), 0.0f, 1e-3f);
    const AudioObjectScript* sound = pools->AudioObjectsPooler->GetAllActive().at(0);
    EXPECT_NEAR(engine::Distance(sound->Owner().Position(), enemy.Owner().Position()), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    ByRoleAndMatch, DeathRewards,
    ::testing::Values(RewardCase{"a normal enemy", EnemyCategory::Normal, true, true},
                      RewardCase{"a mini-boss", EnemyCategory::MiniBoss, true, true},
                      RewardCase{"an extra spawn", EnemyCategory::ExtraSpawn, true, false},
                      RewardCase{"before the start", EnemyCategory::Normal, false, false}),
    engine::testing::CaseName{});

TEST_F(EnemySceneTest, TheFirstFreedCopyIsHandedOutFirstAndAnEmptyPoolGrowsByOne) {
    Match();
    Arena();
    NormalEnemyScriptable& kind = Kind();
    EnemyPooler& pool = PoolOf(kind);
    MovingEnemyClass& first = Spawn(kind, {0.0f, 0.5f, 0.0f});
    MovingEnemyClass& second = Spawn(kind, {10.0f, 0.5f, 0.0f});
    // The pool starts with two copies and both are in use, so this spawn has to create a third,
    // which gets index 2.
    MovingEnemyClass& third = Spawn(kind, {20.0f, 0.5f, 0.0f}, 90.0f);
    ASSERT_EQ(pool.EnemyPool.size(), 3u);
    EXPECT_EQ(&third, pool.EnemyPool[2].Get());
    EXPECT_EQ(third.Owner().Name(), "Sedan2");
    EXPECT_EQ(third.inGameID, "SedanNormalEnemy2Sedan");
    EXPECT_NEAR(engine::Distance(third.Owner().Parent()->Position(), Vec3{20.0f, 0.5f, 0.0f}), 0.0f, 1e-4f)
        << "the root is placed";
    EXPECT_NEAR(engine::Angle(third.Owner().Rotation(), engine::Euler(0.0f, 90.0f, 0.0f)), 0.0f, 1e-3f)
        << "the enemy is turned";

    RunFor(0.5);
    // The first copy's sphere rolls far off before it dies.
    Vehicle(first).physicsSphere->Owner().SetLocalPosition({30.0f, 0.0f, 0.0f});
    // The second copy dies first and is back in the pool before the first is killed. Handing out
    // by time of death would therefore return the second, while a scan from index 0 returns the
    // first.
    second.KillCharacter();
    RunFor(0.3);
    first.KillCharacter();
    RunFor(0.3);
    ASSERT_FALSE(first.Owner().Parent()->ActiveSelf());
    ASSERT_FALSE(second.Owner().Parent()->ActiveSelf());

    MovingEnemyClass& again = Spawn(kind, {-10.0f, 0.5f, 0.0f});
    EXPECT_EQ(&again, &first) << "the scan starts at the first copy, whichever died first";
    EXPECT_EQ(Vehicle(again).physicsSphere->Owner().LocalPosition(), Vec3{0.0f})
        << "the sphere is under the car";
    EXPECT_EQ(pool.EnemyPool.size(), 3u);
}

TEST_F(EnemySceneTest, AnEnemyMadeInvincibleWhileItDiesDiesOnceTheInvincibilityEnds) {
    Match();
    Arena();
    MovingEnemyClass& enemy = Ready(Kind(), {0.0f, 0.5f, 0.0f});
    enemy.KillCharacter();
    enemy.MakeInvincible(1.0f);  // as the revive screen protects every listed enemy
    // A death without this protection is over within about 0.3 s, so an enemy still active at 0.5
    // s shows that its death is being held. The second wait brings the total to 1.1 s, past the
    // one second of invincibility.
    RunFor(0.5);
    EXPECT_TRUE(enemy.Owner().Parent()->ActiveSelf());
    EXPECT_EQ(spawner->enemyList.size(), 1u);
    EXPECT_TRUE(enemy.dieRoutine.Running()) << "the death waits";
    RunFor(0.6);
    EXPECT_FALSE(enemy.Owner().Parent()->ActiveSelf()) << "and then finishes";
    EXPECT_TRUE(spawner->enemyList.empty());
    EXPECT_FALSE(enemy.dieRoutine.Running());
}

TEST_F(EnemySceneTest, AnEnemyThatTouchesAnOutOfBoundsVolumeDiesEvenWhenInvincible) {
    Match();
    Arena();
    // Facing west, its nose inside the arena's kill zone, which reaches x = -140.
    MovingEnemyClass& enemy = Spawn(Kind(), {-139.0f, 0.5f, -150.0f}, -90.0f);
    // Spawn protection has to be in force here, or the death below would say nothing about
    // invincible enemies.
    ASSERT_TRUE(enemy.invincible);
    const engine::LogCapture log;
    ASSERT_TRUE(RunUntil([&enemy] { return !enemy.Owner().Parent()->ActiveSelf(); }, 30));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Killed an enemy that went out of bounds"));
    EXPECT_TRUE(spawner->enemyList.empty());
}

// Adds what a boss's death sequence touches: a stage with three gold stacks, a single wave with
// two drops, a pooled boss explosion, the boss health bar and a camera rig each for the player and
// the boss.
class BossFinaleTest : public EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        // The match has to come first, because the stage, interface and cameras are assigned to it
        // below.
        Match();
        Arena();
        stage.BossEnemyGoldStackNum = 3;
        wave.numOfDrops = 2;
        stage.StageRounds = {RoundFormations{{&wave}}};
        match->stage = &stage;
        // The explosion pool is added by hand here, and the test later looks it up by the prefab's
        // name.
        pools->AddToVFXPoolWithPrefab(Template("Effects/BossExplosion1"));

        SceneObject& hud = SceneObject::Create("Interface");
        auto& root = hud.AddComponent<testkit::StandInInterface>();
        root.menu = SceneObject::Create("WaveMenu", &hud).AddComponent<testkit::StandInWaveMenu>();
        bossBar = &SceneObject::Create("BossBar", &root.menu->Owner());
        root.menu->bossHealthBarAnimationToggle = bossBar->AddComponent<engine::Animator>();
        match->UserInterfaceManager = root;
        match->playerCameraScript = Rig("PlayerCamera");
        match->bossCameraScript = Rig("BossCamera");
        // The boss camera starts switched off so that the change of camera during the finale can
        // be seen.
        match->bossCameraScript->Owner().SetActive(false);
    }

    // Puts the rig and its virtual camera on one object and links them, because the test reads the
    // camera's follow target through mainCamera.
    CineMaCamera& Rig(const char* name) {
        SceneObject& object = SceneObject::Create(name);
        CineMaCamera& rig = object.AddComponent<CineMaCamera>();
        rig.mainCamera = object.AddComponent<engine::VirtualCamera>();
        return rig;
    }

    // The match points to the stage and the round points to the wave, so both are fixture members
    // and outlive the test body.
    StageScriptable stage;
    EnemyFormations wave;
    SceneObject* bossBar = nullptr;
};

TEST_F(BossFinaleTest, ABossKillsTheRestRainsItsGoldDropsItsItemsAndOnlyThenDies) {
    // The minion is alive and ready before the boss arrives, so there is another enemy for the
    // finale to kill.
    MovingEnemyClass& minion = Ready(Kind("Minion"), {15.0f, 0.5f, 0.0f});
    NormalEnemyScriptable& bossKind = Kind("Boss", EnemyType::RocketBoss);
    bossKind.itemDropRarity = Rarity::Rare;
    MovingEnemyClass& boss = Spawn(bossKind, {0.0f, 0.5f, 0.0f}, 0.0f, EnemyCategory::Boss);
    EXPECT_FALSE(boss.Initialized) << "the spawner leaves a boss to its introduction";
    RunFor(0.5);
    ASSERT_TRUE(boss.Initialized);

    // Each drop is stored with its game time so that it can be placed in order against the gold
    // and the death event.
    struct Item {
        Vec3 position;
        Rarity rarity;
        std::string id;
        bool ignoreChance;
        double time;
    };
    std::vector<Item> items;
    IDropStats::OnEnemyDeathDrop.Add(std::function<void(Vec3, Rarity, std::string, bool)>(
        [&items](Vec3 position, Rarity rarity, std::string id, bool ignoreChance) {
            items.push_back({position, rarity, std::move(id), ignoreChance, engine::Time::GameTimeExact()});
        }));
    double diedAt = -1.0;
    boss.CallOnDeath.Add(std::function<void()>([&diedAt] { diedAt = engine::Time::GameTimeExact(); }));
    boss.KillCharacter();
    // The call to kill the other enemies marks the start of the finale. The checks below read the
    // scene at that point, long before the boss itself is gone.
    ASSERT_TRUE(RunUntil([&] { return spawner->killAllCalls > 0; }, 20));

    EXPECT_EQ(spawner->killAllCalls, 1);
    EXPECT_TRUE(minion.Dead()) << "every other live enemy is killed";
    EXPECT_FALSE(bossBar->ActiveSelf()) << "the boss bar goes";
    EXPECT_EQ(match->playersMadeInvincible, 1);
    EXPECT_FALSE(match->playerCameraScript->Owner().ActiveSelf());
    EXPECT_TRUE(match->bossCameraScript->Owner().ActiveSelf());
    EXPECT_EQ(match->bossCameraScript->mainCamera->follow.Get(), &boss.Owner());
    EXPECT_FALSE(boss.ready);

    ASSERT_TRUE(RunUntil([&] { return !boss.Owner().Parent()->ActiveSelf(); }, 600));
    ASSERT_EQ(drops->gold.size(), 3u);
    // Each pause is three quarters of the one before: 0.75 s, then 0.75 * 0.75 = 0.5625 s. The
    // gold falls faster and faster, one piece at a time.
    EXPECT_NEAR(drops->gold[1].time - drops->gold[0].time, 0.75, kPhysicsFrame + 1e-6);
    EXPECT_NEAR(drops->gold[2].time - drops->gold[1].time, 0.5625, kPhysicsFrame + 1e-6);
    for (const RecordedDrops::Gold& gold : drops->gold) {
        EXPECT_EQ(gold.amount, 1);
        EXPECT_LE(engine::Distance(gold.position, boss.Owner().Position()), 4.0f + 1e-3f);
    }
    ASSERT_EQ(items.size(), 2u);
    for (const Item& item : items) {
        // After the last gold comes one more shortened pause, 0.5625 * 0.75 = 0.421875 s, and then
        // 1.5 s before the items. Both items are measured from the same gold, so they drop
        // together.
        EXPECT_NEAR(item.time - drops->gold[2].time, 0.421875 + 1.5, kPhysicsFrame + 1e-6);
        EXPECT_LE(engine::Distance(item.position, boss.Owner().Position()), 5.0f + 1e-3f);
        // The rarity comes from the boss's kind, the id is that of this very copy, and the drop
        // chance is bypassed, so the wave's two drops are certain.
        EXPECT_EQ(item.rarity, Rarity::Rare);
        EXPECT_EQ(item.id, boss.inGameID);
        EXPECT_TRUE(item.ignoreChance);
    }
    ASSERT_EQ(match->slowMotions.size(), 1u);
    EXPECT_EQ(match->slowMotions[0], std::make_pair(0.3f, 2.0f));
    // diedAt starts at -1, so this also fails if the death event never fired.
    EXPECT_GE(diedAt, items.back().time) << "the death events come last";
    EXPECT_FALSE(boss.PlayerEffects->PreExplosionChargingEffect->ActiveSelf());
    EXPECT_EQ(pools->VFXPoolers.at("BossExplosion1")->VFXPoolList->GetAllActive().size(), 1u);
    ASSERT_EQ(waves->rewards.size(), 2u) << "the minion's and the boss's";
    // The minion died at the start of the finale and was paid first, which puts the boss's reward
    // at index 1.
    EXPECT_EQ(waves->rewards[1].category, EnemyCategory::Boss);
}

TEST_F(EnemySceneTest, AStuckEnemyThatDiedOnAWallStartsItsNextLifeFree) {
    Match();
    Arena();
    NormalEnemyScriptable& kind = Kind();
    MovingEnemyClass& enemy = Ready(kind, {0.0f, 0.5f, 0.0f});
    // With the AI off the enemy can't drive away, so the contact with the obstacle lasts until it
    // dies.
    Driver(enemy).AIIsEnabled = false;  // held against the wall
    Obstacle({1.2f, 1.0f, 0.0f}, {1.0f, 2.0f, 6.0f});
    ASSERT_TRUE(RunUntil([&] { return Driver(enemy).CollidingWithAnObstacle; }, 300));
    enemy.KillCharacter();
    RunFor(0.3);
    ASSERT_FALSE(enemy.Owner().Parent()->ActiveSelf());
    // Switching the enemy off doesn't report the end of a contact, so the obstacle is still listed
    // while it lies in the pool. The next spawn has to clear the list itself.
    EXPECT_FALSE(Driver(enemy).Obstacles.empty()) << "no contact ended as it went";

    // Spawned far from the obstacle, so a contact found below could only be left over from the
    // previous life.
    MovingEnemyClass& again = Spawn(kind, {50.0f, 0.5f, 50.0f});
    ASSERT_EQ(&again, &enemy);
    EXPECT_TRUE(Driver(again).Obstacles.empty());
    EXPECT_EQ(Driver(again).stationaryAmount, 0.0f);
    EXPECT_FALSE(Driver(again).CollidingWithAnObstacle);
}

}  // namespace
}  // namespace enemies::testing
