/*
 * Runs one enemy kind at a time against a parked user's car and checks when its first telling deed
 * happens and how hard the first hit lands. A CycleCase pairs a builder function, which fills in
 * an asset through the fixture, with a time window and an expected damage. The test sets up the
 * scene and the hit recorder first, then builds and spawns the enemy and steps the scene until the
 * deed is seen. Times count from the spawn, so the windows follow from the delays the builders
 * set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemies/charging/ChargingEnemyClass.h"
#include "enemies/healing/HealingEnemyScript.h"
#include "enemies/shooting/NewBikeEnemy.h"
#include "enemies/shooting/NewShootingEnemy.h"
#include "enemies/spawning/ExtraSpawningComponent.h"
#include "enemies/spawning/SpawningEnemyClass.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwing/BoxThrowingEnemy.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/profile/IGameStatics.h"

namespace enemies::testing {
namespace {

// What the user's car sees of an enemy's cycle first.
enum class Deed { HitsTheUsersCar, Releases, Heals };

class CycleTest;

struct CycleCase {
    std::string name;
    // A function and not a finished asset, because the asset needs the fixture's scene while the
    // cases are listed before a test has started.
    NormalEnemyScriptable& (*kind)(CycleTest& test);
    Deed deed;
    double earliest;  // seconds after the spawn
    double latest;
    // Given as a positive amount, while the hit callback reports damage as a negative change. Zero
    // means that no hit may have reached the car by the time the deed is seen.
    float damage;  // the first hit on the user's car
};

class CycleTest : public EnemySceneTest, public ::testing::WithParamInterface<CycleCase> {
public:
    static constexpr float kReady = 0.5f;

    using EnemySceneTest::Template;

    // Gives a kind the timing and damage the case table counts on. Ready after 0.5 s plus a
    // wind-up of 0.4 s gives the 0.9 s lower limit of several cases, and a base damage of 10 times
    // the bumping modifier of 2 gives the 20 expected of the charger and the rocket. Builders
    // change the returned asset afterwards, so their own values win.
    template <class Asset>
    Asset& KindOn(const std::string& name, EnemyType type, std::string_view car) {
        Asset& kind = Kind<Asset>(name, type, car);
        kind.readyDelay = kReady;
        kind.attackAnticipation = 0.4f;
        kind.BaseDamage = 10.0f;
        kind.BumpingDamageModifier = 2.0f;
        return kind;
    }

    // The formation stays in the fixture's list, since the assets and the add-on are handed just
    // its address.
    EnemyFormations& Pair() {
        EnemyFormations& pair = formations.emplace_back();
        pair.enemyScriptables = {&Kind("Sedan")};
        pair.enemyNumbers = {2};
        return pair;
    }
};

NormalEnemyScriptable& Charger(CycleTest& test) {
    auto& kind =
        test.KindOn<ChargingEnemyScriptable>("Ram", EnemyType::ChargingEnemy, "Enemies/Cars/ChargingEnemy");
    kind.TargetDistanceRange = 40.0f;
    kind.chargeCoolDown = 0.2f;
    return kind;
}

template <class Asset>
NormalEnemyScriptable& ShooterOn(CycleTest& test, std::string_view car) {
    auto& kind = test.KindOn<Asset>("Gunner", EnemyType::ShootingEnemy, car);
    kind.shootingCooldown = 0.2f;
    kind.bulletIntervals = 0.2f;
    kind.bulletAmount = 3.0f;
    return kind;
}

NormalEnemyScriptable& Shooter(CycleTest& test) {
    return ShooterOn<ShootingEnemyScriptable>(test, "Enemies/Cars/ShootingEnemy");
}

NormalEnemyScriptable& Bike(CycleTest& test) {
    return ShooterOn<BikeEnemyScriptable>(test, "Enemies/Cars/BikeEnemy");
}

NormalEnemyScriptable& Rocket(CycleTest& test) {
    auto& kind = test.KindOn<NormalEnemyScriptable>("Rocket", EnemyType::NormalEnemy, "Enemies/Cars/Rocket");
    // Replaces the 0.5 s that KindOn has just written, so it has to come after that call; the
    // rocket's window accordingly opens at 0.1 s.
    kind.readyDelay = 0.1f;
    kind.invincibleDuration = 0.1f;
    return kind;
}

template <class Asset>
NormalEnemyScriptable& SpawnerOn(CycleTest& test, std::string_view car) {
    auto& kind = test.KindOn<SpawningEnemyScriptable>("Carrier", EnemyType::SpawningEnemy, car);
    kind.spawnFormation = &test.Pair();
    kind.spawnFrequency = 0.2f;
    kind.spawnCoolDown = 2.0f;
    kind.EnemySpawnLimit = 3;
    return kind;
}

NormalEnemyScriptable& Spawner(CycleTest& test) {
    return SpawnerOn<SpawningEnemyScriptable>(test, "Enemies/Cars/SpawningEnemy");
}

NormalEnemyScriptable& MiniBoss(CycleTest& test) {
    return SpawnerOn<SpawningEnemyScriptable>(test, "Enemies/Cars/SpawningMiniBoss");
}

// Builds a kind whose releasing comes from a component on the car and not from its asset. It
// copies the prefab, adds the component to the copy's Vehicle child and makes the changed copy the
// kind's prefab, so that the later spawn carries the add-on.
NormalEnemyScriptable& Escort(CycleTest& test) {
    auto& kind = test.KindOn<NormalEnemyScriptable>("Escort", EnemyType::NormalEnemy, "Enemies/EnemyCar");
    SceneObject& holder = SceneObject::Create("Templates");
    // Switched off before the copy is made beneath it, so the template car is not active in the
    // scene while it is being changed.
    holder.SetActive(false);
    SceneObject& car = *engine::Instantiate(kind.enemyPrefab, &holder);
    auto& addOn = car.FindChild("Vehicle")->AddComponent<ExtraSpawningComponent>();
    addOn.spawnFormation = &test.Pair();
    addOn.spawnPoint = car.FindChild("Vehicle");
    addOn.downTime = 1.5f;
    addOn.spawnFrequency = 0.2f;
    addOn.SpawnLimit = 2;
    kind.enemyPrefab = engine::Prefab(car);
    return kind;
}

NormalEnemyScriptable& Healer(CycleTest& test) {
    auto& kind =
        test.KindOn<HealingEnemyScriptable>("Medic", EnemyType::HealingEnemy, "Enemies/Cars/HealingEnemy");
    kind.CoolDown = 0.2f;
    return kind;
}

NormalEnemyScriptable& Forklift(CycleTest& test) {
    auto& kind = test.KindOn<ForkliftThrowingEnemyScriptable>("Lifter", EnemyType::Forklift,
                                                              "Enemies/Cars/BoxThrowingEnemy");
    kind.BoxPooler = test.Template("Throwables/FallingBoxPool");
    kind.ActionCooldown = 2.0f;
    kind.ExplosionRadius = 4.0f;
    return kind;
}

TEST_P(CycleTest, AgainstAStillUserCarEachKindDoesItsDeedInItsTime) {
    const CycleCase& c = GetParam();
    IGameStatics::SeedGameplayRandom(3);
    Match();
    Arena();
    EnemyBullets();
    NewPlayerCar& user = *match->UserCar;
    user.Owner().Parent()->SetPosition({0.0f, 0.5f, 12.0f});
    RunFor(1.0);  // the user's car's own spawn invincibility runs out
    std::vector<float> hits;
    double firstHit = -1.0;
    user.callOnHit.Add(
        std::function<void(float, DamageType, NewCarClass*)>([&](float value, DamageType, NewCarClass*) {
            if (hits.empty()) {
                // Noted inside the callback, for the first hit alone, so the time is that of the
                // hit and not that of the later check in RunUntil.
                firstHit = engine::Time::GameTimeExact();
            }
            hits.push_back(value);
        }));
    NormalEnemyScriptable& kind = c.kind(*this);
    const double spawned = engine::Time::GameTimeExact();
    MovingEnemyClass& enemy = Spawn(kind, {0.0f, 0.5f, 0.0f});

    const auto done = [&] {
        switch (c.deed) {
            case Deed::HitsTheUsersCar:
                return !hits.empty();
            case Deed::Releases:
                // One entry is allowed for the enemy under test, so the second marks the first
                // release.
                return spawner->enemyList.size() > 1;
            case Deed::Heals:
                return dynamic_cast<HealingEnemyScript&>(enemy).healingVFX->HealingAnimator->GetBool("Heal");
        }
        return false;
    };
    ASSERT_TRUE(RunUntil(done, 500));
    const double when =
        (c.deed == Deed::HitsTheUsersCar ? firstHit : engine::Time::GameTimeExact()) - spawned;
    // The small margin absorbs rounding in the subtraction of two clock readings.
    EXPECT_GE(when, c.earliest - 1e-6);
    EXPECT_LE(when, c.latest + 1e-6);
    EXPECT_FLOAT_EQ(hits.empty() ? 0.0f : -hits.front(), c.damage);
}

// Every kind is ready 0.5 s after its spawn (the rocket 0.1 s), with a wind-up of 0.4 s and a base
// damage of 10; the user's car stands 12 units ahead.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CycleTest,
    ::testing::Values(
        CycleCase{"a charger rams it boosted", Charger, Deed::HitsTheUsersCar, 0.9, 4.0, 20.0f},
        CycleCase{"a shooter's first shot hits it", Shooter, Deed::HitsTheUsersCar, 0.9, 2.0, 10.0f},
        CycleCase{"a bike's first shot hits it", Bike, Deed::HitsTheUsersCar, 0.9, 2.0, 10.0f},
        CycleCase{"a rocket flies into it", Rocket, Deed::HitsTheUsersCar, 0.1, 3.0, 20.0f},
        CycleCase{"a spawner releases after its tremble", Spawner, Deed::Releases, 1.5, 1.5 + 0.02, 0.0f},
        CycleCase{"a spawning mini-boss releases after its tremble", MiniBoss, Deed::Releases, 1.5,
                  1.5 + 0.02, 0.0f},
        CycleCase{"an add-on releases after its down time", Escort, Deed::Releases, 1.5, 1.5 + 0.04, 0.0f},
        CycleCase{"a healer heals after its wind-up", Healer, Deed::Heals, 0.9, 0.9 + 0.02, 0.0f},
        CycleCase{"a forklift's box bursts on it", Forklift, Deed::HitsTheUsersCar, 0.9, 5.0, 10.0f}),
    engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
