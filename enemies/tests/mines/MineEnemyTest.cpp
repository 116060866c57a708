/*
 * Plays through the behaviour of three enemies that work with mines: one that throws them behind
 * itself and rages when killed, a mini-boss that throws five kinds, and a spider that stops for a
 * wind-up near its target. The fixture builds their kinds in code, enters them in the catalogue
 * and seeds the random numbers, after which each test spawns an enemy and steps the engine.
 * Contacts and lethal hits are injected through Touch and Kill, so the tests need no real
 * collisions. Many checks depend on game time added up over successive RunFor calls, so changing
 * one wait shifts the checks after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/mines/MineEnemy.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/mines/SpiderMineEnemy.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/profile/IGameStatics.h"

namespace enemies::testing {
namespace {

// The mine-laying enemies on the pack's enemy cars in the test arena, with the user's car far off.
class MineEnemyTest : public EnemySceneTest {
protected:
    // Seeding comes last, after the wait, so that random numbers drawn while the scene settles do
    // not shift the sequence the tests see.
    void SetUp() override {
        EnemySceneTest::SetUp();
        arena = &Arena();
        Match();
        RunFor(1.2);  // the user's car's spawn invincibility runs out
        IGameStatics::SeedGameplayRandom(19);
        engine::Random::Seed(19);
    }

    // Gives a kind the values the tests count on, enters it in the catalogue and returns the same
    // object. A test may still change fields afterwards, as long as it does so before it spawns
    // the enemy.
    template <class Asset>
    Asset& Fill(Asset& kind, const std::string& name, const std::string& car, const std::string& pool) {
        kind.enemyName = name;
        kind.enemyType = EnemyType::mineEnemy;
        kind.enemyPrefab = Template(car);
        kind.vehicleSettings =
            content_->FindAsset<Tarvo::VehicleController::VehicleBehaviourSettings>("Vehicles/EnemyCar");
        kind.deathEffect = Template("Effects/VehicleExplosion1");
        kind.healthMax = 100.0f;
        kind.invincibleDuration = 0.5f;
        kind.readyDelay = 0.5f;
        kind.amountToGenerate = 2;
        kind.BaseDamage = 10.0f;
        kind.BumpingDamageModifier = 2.0f;
        kind.attackAnticipation = 0.5f;
        // The branch is dropped at compile time for kinds that do not derive from
        // MineEnemyScriptable, so they need not have these fields.
        if constexpr (std::is_base_of_v<MineEnemyScriptable, Asset>) {
            kind.ActionCooldown = 2.0f;
            kind.shakeSpeed = 50.0f;
            kind.shakeAmount = 0.1f;
            kind.MinePooler = Template(pool);
            kind.MineRadius = 2.0f;
        }
        kind.OnAfterLoad();
        // The catalogue is given the address of the kind, so the kind has to stay where it is. The
        // enemy data is built again after each addition so that it includes the new entry.
        catalogue.normalEnemyList.emplace_back(&kind);
        catalogue.InitializeEnemyData();
        return kind;
    }

    MineEnemyScriptable& MineKind() {
        return Fill(mineKinds.emplace_back(), "Bomber", "Enemies/MineEnemyCar", "Mines/MinePool");
    }
    // Each mine kind gets its own radius and modifier, so that a mix-up between two kinds shows.
    // The normal mine takes its radius of 2 from Fill, and the pairs expected in the mini-boss
    // test repeat these numbers.
    MineMiniBossEnemyScriptable& MiniBossKind() {
        MineMiniBossEnemyScriptable& kind =
            Fill(bossKinds.emplace_back(), "Minelayer", "Enemies/MineMiniBossCar", "Mines/RandomMinePool");
        kind.MineDamageModifier = 1.0f;
        kind.FireMineRadius = 3.0f;
        kind.FireMineDamageModifier = 2.0f;
        kind.ParalysisMineRadius = 4.0f;
        kind.ParalysisMineDamageModifier = 3.0f;
        kind.HealMineRadius = 5.0f;
        kind.HealMineHealingAmountModifier = 4.0f;
        kind.TarMineRadius = 6.0f;
        kind.TarMineDamageModifier = 5.0f;
        return kind;
    }
    // The pool argument goes unused here, since Fill reads it only for mine-laying kinds.
    NormalEnemyScriptable& SpiderKind() {
        return Fill(*kinds.emplace_back(std::make_unique<NormalEnemyScriptable>()), "Spider",
                    "Enemies/SpiderMineCar", "");
    }

    // A contact of `enemy` with the object of `other`, as physics reports it.
    static void Touch(BaseEnemyClass& enemy, engine::Collider& other) {
        engine::Collision contact;
        contact.collider = &other;
        enemy.ContactStep(contact);
    }
    engine::Collider& UserBody() const {
        return *match->UserCar->Owner().GetComponent<engine::BoxCollider>();
    }

    // The 1000 points far exceed the healthMax of 100 from Fill, so the hit is lethal whatever
    // health is left.
    static void Kill(BaseEnemyClass& enemy) {
        enemy.ChangeHealth(-1000.0f, DamageType::Bullet, nullptr, false);
    }

    SceneObject* arena = nullptr;
    // A deque keeps its elements in place when it grows at the end. A vector could move them and
    // leave the catalogue with dangling pointers.
    std::deque<MineEnemyScriptable> mineKinds;
    std::deque<MineMiniBossEnemyScriptable> bossKinds;
};

TEST_F(MineEnemyTest, AMineEnemyMakesTheMinePoolAndThrowsItsMinesBehindItself) {
    MineEnemy& enemy = dynamic_cast<MineEnemy&>(Ready(MineKind(), {0.0f, 0.5f, 0.0f}, 40.0f));
    MinePooler* pool = MinePooler::Instance();
    ASSERT_NE(pool, nullptr) << "made as the first mine enemy was set up";
    RunFor(0.1);  // the pool's mines

    std::set<int> turns;
    for (int throwCount = 0; throwCount < 30; ++throwCount) {
        enemy.LayMine();
        const BaseMineScript* mine = nullptr;
        // The mine just thrown is active but not yet Moving. The Tick at the end of the pass
        // launches it, so the next pass picks out its own mine and not this one.
        for (const engine::Ref<BaseMineScript>& copy : pool->MinePool) {
            mine = copy->Owner().ActiveSelf() && !copy->Moving ? copy.Get() : mine;
        }
        ASSERT_NE(mine, nullptr);
        Vec3 offset = mine->targetPosition - enemy.Owner().Position();
        EXPECT_NEAR(engine::Magnitude(offset), MineEnemy::kThrowDistance, 1e-3f);
        // The angle is measured about the up axis from straight behind the enemy, so 0 is directly
        // backwards and the sign tells the side.
        const float turn =
            engine::SignedAngle(-enemy.Owner().Forward(), engine::Normalize(offset), engine::axis::Up);
        EXPECT_LE(std::abs(turn), 30.0f + 1e-3f);
        // Angles are rounded to whole degrees before they are counted. The range of -30 to 30 has
        // 61 such values, so more than 10 different ones in 30 throws rules out a fixed angle or a
        // short list of them.
        turns.insert(static_cast<int>(std::lround(turn)));
        EXPECT_EQ(mine->Damage, enemy.GetDamage(1.0f));
        EXPECT_EQ(mine->Radius, 2.0f);
        EXPECT_EQ(mine->OwnerScript.Get(), &enemy);
        engine_->Tick();  // launched
    }
    EXPECT_GT(turns.size(), 10u) << "turned by a different angle each time";
}

TEST_F(MineEnemyTest, AKilledMineEnemyRagesInvincibleAimsForASecondChargesAndDies2Point5SecondsAfter) {
    MineEnemy& enemy = dynamic_cast<MineEnemy&>(Ready(MineKind(), {0.0f, 0.5f, 0.0f}));
    // The first lethal hit does not kill: it starts the rage. The waits below add up from this
    // moment, to 0.5, 1.1, 2.4 and 2.52 seconds.
    Kill(enemy);
    ASSERT_TRUE(enemy.enraged);
    EXPECT_TRUE(enemy.invincible);
    EXPECT_FALSE(enemy.Dead());
    EXPECT_FALSE(enemy.canDrive);
    EXPECT_TRUE(Vehicle(enemy).IsBoosting());
    EXPECT_EQ(Vehicle(enemy).MaxSpeed, 2.0f * Vehicle(enemy).DefaultMaxSpeed());
    EXPECT_TRUE(Driver(enemy).IgnoreObstacles);

    RunFor(0.5);
    EXPECT_EQ(enemy.ChangeHealth(-10.0f, DamageType::Bullet, nullptr, false), 0.0f) << "no damage in a rage";
    // A second lethal hit during the rage must neither end it nor start it afresh; the end at 2.5
    // seconds, checked below, would move if it did.
    Kill(enemy);
    EXPECT_TRUE(enemy.rageCoroutine.Running());
    EXPECT_EQ(enemy.flashingObjects[0]->GetColor(NewCarClass::kOverlayColor).g, 0.0f) << "red";
    // At 1.1 seconds the one second of aiming is over. The enemy drives again but cannot steer, so
    // it charges along the line it aimed at.
    RunFor(0.6);
    EXPECT_TRUE(enemy.canDrive) << "the charge";
    EXPECT_FALSE(enemy.canSteer);

    RunFor(1.3);  // 2.4 s into the rage
    EXPECT_TRUE(enemy.enraged);
    // Together with the check at 2.4 seconds this pins the end of the rage to between 2.4 and 2.52
    // seconds.
    RunFor(0.12);
    EXPECT_FALSE(enemy.enraged) << "2.5 s after it began";
    EXPECT_FALSE(enemy.invincible);
    EXPECT_FALSE(Vehicle(enemy).IsBoosting());
    EXPECT_EQ(Vehicle(enemy).MaxSpeed, Vehicle(enemy).DefaultMaxSpeed());
    EXPECT_FALSE(Driver(enemy).IgnoreObstacles);
    Kill(enemy);
    EXPECT_FALSE(enemy.enraged) << "no second rage";
    EXPECT_FALSE(enemy.rageCoroutine);
    ASSERT_TRUE(RunUntil([&enemy] { return !enemy.Owner().Parent()->ActiveSelf(); }, 20))
        << "back in its pool";
    // Three lethal hits have landed by now, yet the death pays a single reward.
    EXPECT_EQ(waves->rewards.size(), 1u);
}

struct ContactCase {
    std::string name;
    bool enraged;
    float bumpsToTheCar;  // times the enemy's bump damage
    bool endsTheRage;
};

class Contacts : public MineEnemyTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, TouchingThePlayerBumpsItAndAnEnragedEnemyHitsFiveTimesAsHardOnceAndDies) {
    MineEnemy& enemy = dynamic_cast<MineEnemy&>(Ready(MineKind(), {0.0f, 0.5f, 0.0f}));
    if (GetParam().enraged) {
        Kill(enemy);
        // After 1.2 seconds the enemy is past its aim and charging, with more than a second of
        // rage left, so it is the contact and not the clock that ends the rage.
        RunFor(1.2);
    }
    std::vector<Hit>& hits = HitsOf(*match->UserCar);
    Touch(enemy, UserBody());
    // The 2 is the BumpingDamageModifier from Fill. Asking the enemy for the damage keeps the test
    // independent of other scaling GetDamage may apply.
    const float bump = enemy.GetDamage(2.0f);
    // Comparing the whole list also proves that there was exactly one hit: -1 times the bump for a
    // calm enemy, -5 times for an enraged one.
    EXPECT_EQ(hits, (std::vector<Hit>{{-GetParam().bumpsToTheCar * bump, DamageType::Bumping, &enemy}}));
    EXPECT_FALSE(enemy.enraged);
    if (GetParam().endsTheRage) {
        EXPECT_TRUE(enemy.dieRoutine.Running()) << "dying at once";
    }
}

INSTANTIATE_TEST_SUITE_P(Rage, Contacts,
                         ::testing::Values(ContactCase{"calm", false, 1.0f, false},
                                           ContactCase{"enraged", true, 5.0f, true}),
                         engine::testing::CaseName{});

TEST_F(MineEnemyTest, AMineEnemyThatTouchesTheOutOfBoundsVolumeLeavesTheLiveList) {
    MineEnemy& enemy = dynamic_cast<MineEnemy&>(Ready(MineKind(), {0.0f, 0.5f, 0.0f}));
    engine::SceneObject* zone = arena->FindChild("KillZone");
    ASSERT_NE(zone, nullptr);
    const engine::LogCapture log;
    Touch(enemy, *zone->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Killed an enemy that went out of bounds"});
    // The contact does not remove the enemy at once. It is still listed right afterwards and has
    // to be gone, and back in its pool, 3 seconds later.
    ASSERT_EQ(spawner->enemyList.size(), 1u);
    RunFor(3.0);
    EXPECT_TRUE(spawner->enemyList.empty());
    EXPECT_FALSE(enemy.Owner().Parent()->ActiveSelf());
}

TEST_F(MineEnemyTest, TheMiniBossThrowsEachKindWithItsOwnRadiusAndDamage) {
    MineEnemyMiniBoss& boss = dynamic_cast<MineEnemyMiniBoss&>(Ready(MiniBossKind(), {0.0f, 0.5f, 0.0f}));
    RandomMinePoolerScript* pool = RandomMinePoolerScript::Instance();
    ASSERT_NE(pool, nullptr);
    RunFor(0.1);
    const std::map<MineType, std::pair<float, float>> expected = {{MineType::NormalMine, {2.0f, 1.0f}},
                                                                  {MineType::FireMine, {3.0f, 2.0f}},
                                                                  {MineType::ParalysisMine, {4.0f, 3.0f}},
                                                                  {MineType::HealMine, {5.0f, 4.0f}},
                                                                  {MineType::TarMine, {6.0f, 5.0f}}};
    std::set<MineType> seen;
    for (int throwCount = 0; throwCount < 40; ++throwCount) {
        boss.LayMine();
        // Which kind was thrown is not known in advance, so all five lists are searched for a mine
        // that waits for its launch.
        for (const auto& [kind, list] : pool->minePools) {
            for (const engine::Ref<BaseMineScript>& mine : list) {
                if (mine->Owner().ActiveSelf() && !mine->Moving) {
                    seen.insert(kind);
                    EXPECT_EQ(mine->Radius, expected.at(kind).first) << engine::EnumName(kind);
                    EXPECT_EQ(mine->Damage, boss.GetDamage(expected.at(kind).second))
                        << engine::EnumName(kind);
                    // The whole offset is compared, not just its length: the mini-boss throws 4
                    // units straight back, without the random turn of the ordinary mine enemy.
                    Vec3 offset = mine->targetPosition - boss.Owner().Position();
                    EXPECT_NEAR(engine::Distance(offset, -boss.Owner().Forward() * 4.0f), 0.0f, 1e-3f)
                        << "straight behind";
                }
            }
        }
        engine_->Tick();
    }
    // With the seeded random numbers, 40 throws must bring up all five kinds; otherwise the checks
    // above would have skipped one unnoticed.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(MineEnemyTest, ASpiderNearItsTargetStopsInvincibleFlashingBlackForItsWindUpAndADyingOneNeverDoes) {
    match->UserCar->Owner().Root().SetPosition({0.0f, 0.5f, 3.0f});
    NormalEnemyScriptable& kind = SpiderKind();
    // The wind-up is longer than the 0.5 from Fill, to leave time for seeing the overlay turn
    // black and back. It is set before the spawn.
    kind.attackAnticipation = 1.2f;
    SpiderMineEnemy& spider = dynamic_cast<SpiderMineEnemy&>(Spawn(kind, {0.0f, 0.5f, 0.0f}));
    const auto overlay = [&spider] {
        return spider.flashingObjects[0]->GetColor(NewCarClass::kOverlayColor);
    };
    // The colour is taken before the wind-up begins, as the reference for the checks before and
    // after the flash.
    const engine::Color own = overlay();
    ASSERT_TRUE(RunUntil([&spider] { return spider.flashing; }, 100));
    EXPECT_TRUE(spider.invincible);
    EXPECT_FALSE(spider.canDrive);
    EXPECT_TRUE(spider.AreaOfEffect->ActiveSelf());
    EXPECT_EQ(overlay(), own);
    RunFor(0.6);
    EXPECT_EQ(overlay(), (engine::Color{0.0f, 0.0f, 0.0f, 1.0f})) << "black half a second on";
    EXPECT_TRUE(spider.invincible);
    // This is 1.1 seconds into the wind-up of 1.2, so the next wait needs only a few frames to see
    // it end.
    RunFor(0.5);
    EXPECT_EQ(overlay(), own) << "and back";
    ASSERT_TRUE(RunUntil([&spider] { return !spider.flashing; }, 10));
    EXPECT_FALSE(spider.invincible);
    EXPECT_TRUE(spider.canDrive);
    EXPECT_TRUE(spider.AreaOfEffect->ActiveSelf()) << "until the next spawn";

    Kill(spider);
    // The user's car is still in range, so a living spider could start another wind-up. Each frame
    // is checked because a brief one would be missed by a single look at the end.
    for (int frame = 0; frame < 10 && spider.Owner().Parent()->ActiveSelf(); ++frame) {
        engine_->Tick();
        EXPECT_FALSE(spider.invincible) << "a dying spider starts no wind-up";
    }
    EXPECT_TRUE(RunUntil([&spider] { return !spider.Owner().Parent()->ActiveSelf(); }, 20))
        << "back in its pool";
}

}  // namespace
}  // namespace enemies::testing
