/*
 * Covers enemies that release other enemies: a carrier, an add-on component that gives the same
 * ability to a plain enemy, and a mini-boss shielded by what it has released. The fixture puts the
 * user's car in range and builds formations, which pair enemy kinds with counts, and the assets
 * that use them. Tests wait for a burst through the attacking flag and watch SpawnedEnemies, which
 * grows with each release and shrinks as the released die. That list decides whether a new burst
 * may begin and when the mini-boss loses its shield.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "enemies/spawning/ExtraSpawningComponent.h"
#include "enemies/spawning/SpawningEnemyClass.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/content/Prefab.h"
#include "interfaces/profile/IGameStatics.h"

namespace enemies::testing {
namespace {

constexpr float kFrequency = 0.1f;
constexpr float kCoolDown = 0.5f;

class SpawnerTest : public EnemySceneTest {
protected:
    SpawnerTest() {
        // A fixed seed makes the random draws repeat from run to run.
        IGameStatics::SeedGameplayRandom(7);
        Match();
        Arena();
        // In range of every spawner at the origin.
        match->UserCar->Owner().Parent()->SetPosition({0.0f, 0.5f, 10.0f});
    }

    // A formation of the given kinds and counts, kept for the test's length.
    EnemyFormations& Formation(std::vector<NormalEnemyScriptable*> members, std::vector<int> counts) {
        EnemyFormations& formation = formations.emplace_back();
        for (NormalEnemyScriptable* kind : members) {
            formation.enemyScriptables.emplace_back(kind);
        }
        formation.enemyNumbers = std::move(counts);
        return formation;
    }

    SpawningEnemyScriptable& SpawnerKind(const std::string& name, std::string_view templateId,
                                         EnemyFormations& formation, int limit) {
        auto& kind = Kind<SpawningEnemyScriptable>(name, EnemyType::SpawningEnemy, templateId);
        // The asset keeps a pointer, so the formation has to outlive it. Formation therefore
        // returns a reference to an element held by the fixture, not a local object.
        kind.spawnFormation = &formation;
        kind.spawnFrequency = kFrequency;
        kind.spawnCoolDown = kCoolDown;
        kind.shakeSpeed = 50.0f;
        kind.shakeAmount = 0.05f;
        kind.EnemySpawnLimit = limit;
        kind.amountToGenerate = 1;
        return kind;
    }

    // A spawner that stands where it is, told the user's car is in range.
    template <class Spawner>
    Spawner& Standing(NormalEnemyScriptable& kind) {
        auto& enemy = dynamic_cast<Spawner&>(Ready(kind, {0.0f, 0.5f, 0.0f}));
        enemy.AIBehaviour->AIIsEnabled = false;
        enemy.AIBehaviour->inVicinity = true;
        return enemy;
    }

    // Invincibility is lifted first, as a car that has just been released may still have it.
    static void Kill(NewCarClass& car) {
        car.RemoveInvincibility();
        car.KillCharacter();
    }

    // Runs until the released car has gone back to its pool.
    void KillAndWait(NewCarClass& car) {
        // Death takes some frames, and the car's root going inactive marks its end. ASSERT_TRUE
        // returns from the function it stands in, so this helper has to return void, and a timeout
        // here does not by itself stop the calling test.
        Kill(car);
        SceneObject& root = *car.Owner().Parent();
        ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 100));
    }
};

// The limit is compared when a burst is about to begin and not between releases. With a limit of 3
// the carrier starts at zero alive and still releases all 2 + 2 = 4.
TEST_F(SpawnerTest, ABurstReleasesItsWholeFormationBeyondTheLimitAndNoneBeginsAtTheLimit) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    NormalEnemyScriptable& van = Kind("Van");
    auto& carrier = Standing<SpawningEnemyClass>(
        SpawnerKind("Carrier", "Enemies/Cars/SpawningEnemy", Formation({&sedan, &van}, {2, 2}), 3));
    ASSERT_TRUE(RunUntil([&carrier] { return carrier.attacking; }, 100));
    const double started = engine::Time::GameTimeExact();
    EXPECT_TRUE(carrier.spawnAnimation->GetBool("Spawning"));
    EXPECT_TRUE(carrier.AIBehaviour->localInVicinity) << "from now on wherever the user's car is";
    float widestTremble = 0.0f;
    std::vector<double> releases;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Keeps the largest sideways offset seen, because a single sample of the shaking could
            // fall near its middle.
            widestTremble = std::max(widestTremble, std::abs(carrier.chassisTransform->LocalPosition().x -
                                                             carrier.defaultChassisPosition.x));
            // Stamps each newly listed car with the current time, and catches up if more than one
            // was added since the last check.
            while (releases.size() < carrier.SpawnedEnemies.size()) {
                releases.push_back(engine::Time::GameTimeExact() - started);
            }
            return !carrier.attacking;
        },
        200));
    EXPECT_GT(widestTremble, 0.01f);
    EXPECT_EQ(carrier.chassisTransform->LocalPosition(), carrier.defaultChassisPosition) << "settled back";
    EXPECT_FALSE(carrier.spawnAnimation->GetBool("Spawning"));
    ASSERT_EQ(releases.size(), 4u) << "all of 2 + 2, past the limit of 3";
    for (std::size_t i = 0; i < releases.size(); ++i) {
        // The first car comes one second into the burst and the others 0.1 s apart: 1.0, 1.1, 1.2
        // and 1.3 s.
        EXPECT_NEAR(releases[i], 1.0 + static_cast<double>(i) * kFrequency, kPhysicsFrame + 1e-6);
        const auto& released = dynamic_cast<const BaseEnemyClass&>(*carrier.SpawnedEnemies[i]);
        EXPECT_EQ(released.enemyCategory, EnemyCategory::ExtraSpawn);
        // Kinds come out in the order of the formation, so the first two are sedans and the last
        // two vans.
        EXPECT_EQ(released.EnemyData, i < 2 ? &sedan : &van);
        const float fromLeft = engine::Distance(released.Owner().Position(), carrier.leftSpawn->Position());
        const float fromRight = engine::Distance(released.Owner().Position(), carrier.rightSpawn->Position());
        EXPECT_LT(std::min(fromLeft, fromRight), 0.5f) << "at one of its two points";
    }
    // The carrier itself plus its four.
    EXPECT_EQ(spawner->enemyList.size(), 5u) << "the released join the carrier's list";

    // Three cooldowns, 1.5 s, are long enough that the absence of a burst must be due to the limit
    // and not to the cooldown.
    RunFor(3.0 * kCoolDown);
    EXPECT_FALSE(carrier.attacking) << "four alive, at or past the limit";
    // A dead car leaves the list, so front() names a different one at the next kill. Three alive
    // equals the limit and still blocks; two is below it and lets a burst begin.
    KillAndWait(*carrier.SpawnedEnemies.front());
    RunFor(3.0 * kCoolDown);
    EXPECT_FALSE(carrier.attacking) << "three alive";
    KillAndWait(*carrier.SpawnedEnemies.front());
    EXPECT_EQ(carrier.SpawnedEnemies.size(), 2u);
    EXPECT_TRUE(RunUntil([&carrier] { return carrier.attacking; }, 100)) << "two alive";
}

// Tests the add-on, which counts its releases against its own limit and rests for a down time
// between bursts. The add-on is built into a template car, and the enemy kind is made from that.
class AddOnTest : public SpawnerTest {
protected:
    static constexpr float kDownTime = 1.0f;
    static constexpr float kAddOnFrequency = 0.3f;

    // A plain driving enemy carrying the add-on, made from a live copy of the pack's enemy car.
    NormalEnemyScriptable& EscortKind(EnemyFormations& formation, int limit) {
        SceneObject& holder = SceneObject::Create("Templates");
        // Under an inactive parent the template car takes no part in the scene while the add-on is
        // attached and filled in.
        holder.SetActive(false);
        SceneObject& car = Instantiate("Enemies/EnemyCar", &holder);
        SceneObject& vehicle = *car.FindChild("Vehicle");
        auto& addOn = vehicle.AddComponent<ExtraSpawningComponent>();
        addOn.spawnFormation = &formation;
        SceneObject& point = SceneObject::Create("SpawnPoint", &vehicle);
        point.SetLocalPosition({0.0f, 0.0f, -5.0f});
        addOn.spawnPoint = point;
        addOn.downTime = kDownTime;
        addOn.spawnFrequency = kAddOnFrequency;
        addOn.SpawnLimit = limit;
        NormalEnemyScriptable& kind = Kind("Escort");
        // Made last, once the add-on's fields and its spawn point are in place, so that the copies
        // carry them.
        kind.enemyPrefab = engine::Prefab(car);
        kind.amountToGenerate = 1;
        return kind;
    }

    // Owner() is the Vehicle object, the one EscortKind attaches the add-on to.
    static ExtraSpawningComponent& AddOn(const NewCarClass& owner) {
        return *owner.Owner().GetComponent<ExtraSpawningComponent>();
    }
};

// Unlike the carrier, the add-on checks its limit for each car. Of 3 + 2 = 5 cars with a limit of
// 2, two are released and three are passed over.
TEST_F(AddOnTest, ReleasesUpToItsLimitSkippingTheRestWithoutWaitingThenWaitsItsDownTime) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    NormalEnemyScriptable& van = Kind("Van");
    MovingEnemyClass& escort = Spawn(EscortKind(Formation({&sedan, &van}, {3, 2}), 2), {0.0f, 0.5f, 0.0f});
    escort.AIBehaviour->AIIsEnabled = false;
    ExtraSpawningComponent* addOn = nullptr;
    ASSERT_TRUE(RunUntil([&] { return escort.attacking; }, 200));
    addOn = &AddOn(escort);
    const double started = engine::Time::GameTimeExact();
    // The first release comes in the frame the burst begins.
    std::vector<double> releases(addOn->SpawnedEnemies.size(), 0.0);
    // Padded to the length of releases so that the indices agree. The padded entry is no
    // measurement, which is why the distance is checked for the second car and not the first.
    std::vector<float> offPoint(addOn->SpawnedEnemies.size(), 0.0f);
    ASSERT_TRUE(RunUntil(
        [&] {
            while (releases.size() < addOn->SpawnedEnemies.size()) {
                releases.push_back(engine::Time::GameTimeExact() - started);
                offPoint.push_back(engine::Distance(addOn->SpawnedEnemies.back()->Owner().Position(),
                                                    addOn->spawnPoint->Position()));
            }
            return !escort.attacking;
        },
        200));
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_NEAR(releases[0], 0.0, 1e-6);
    EXPECT_NEAR(releases[1], kAddOnFrequency, kPhysicsFrame + 1e-6);
    // Two releases with 0.3 s after each make 0.6 s; waiting for the skipped cars as well would
    // make 1.5 s.
    EXPECT_NEAR(engine::Time::GameTimeExact() - started, 2.0 * kAddOnFrequency, kPhysicsFrame + 1e-6)
        << "the three over the limit cost no waits";
    const double ended = engine::Time::GameTimeExact();
    EXPECT_EQ(dynamic_cast<const BaseEnemyClass&>(*addOn->SpawnedEnemies[0]).enemyCategory,
              EnemyCategory::ExtraSpawn);
    EXPECT_LT(offPoint[1], 0.5f) << "out at the add-on's point";

    // One death brings the count from two to one, below the limit. The kill comes straight after
    // the burst, so the dying falls within the down time being measured.
    Kill(*addOn->SpawnedEnemies.front());
    ASSERT_TRUE(RunUntil([&] { return escort.attacking; }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - ended, kDownTime, kPhysicsFrame + 1e-6);
}

// Enemies are pooled, so a copy that dies in the middle of a burst is used again. Whatever the
// burst left behind must be cleared, or the next life could not start one.
TEST_F(AddOnTest, ABurstCutShortByItsEnemysDeathLeavesTheNextLifeFreeToRelease) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    NormalEnemyScriptable& escortKind = EscortKind(Formation({&sedan}, {3}), 5);
    MovingEnemyClass& escort = Spawn(escortKind, {0.0f, 0.5f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return !AddOn(escort).SpawnedEnemies.empty(); }, 200));
    ExtraSpawningComponent& addOn = AddOn(escort);
    ASSERT_TRUE(escort.attacking);
    KillAndWait(escort);
    // The list has to be empty before the next life, since the last check takes any entry as a new
    // release.
    KillAndWait(*addOn.SpawnedEnemies.front());
    ASSERT_TRUE(addOn.SpawnedEnemies.empty());

    MovingEnemyClass& again = Spawn(escortKind, {0.0f, 0.5f, 0.0f});
    // The kind generates a single copy, so spawning it again must return the same object; with
    // another copy the test would prove nothing about leftovers.
    ASSERT_EQ(&again, &escort) << "the same copy, in its next life";
    EXPECT_FALSE(escort.attacking);
    EXPECT_FALSE(addOn.spawnRoutine);
    EXPECT_TRUE(RunUntil([&] { return !addOn.SpawnedEnemies.empty(); }, 200)) << "it releases again";
}

class MiniBossTest : public SpawnerTest {
protected:
    SpawningEnemyMiniBoss& MiniBoss(EnemyFormations& formation, float frequency = kFrequency) {
        // A limit of 50 is far above what these formations release, so it does not interfere with
        // the shield or the healer rule.
        SpawningEnemyScriptable& kind = SpawnerKind("Hive", "Enemies/Cars/SpawningMiniBoss", formation, 50);
        kind.spawnFrequency = frequency;
        return Standing<SpawningEnemyMiniBoss>(kind);
    }

    // Asks for both the flag and its visible effect, so a shield that is active but not shown does
    // not count.
    static bool Shielded(const SpawningEnemyMiniBoss& boss) {
        return boss.invincible && boss.PlayerEffects->InvincibilityEffect->ActiveSelf();
    }
};

TEST_F(MiniBossTest, IsVulnerableInItsReadyDelayAndShieldedUntilTheLastOfWhatItReleasedDies) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    SpawningEnemyScriptable& kind =
        SpawnerKind("Hive", "Enemies/Cars/SpawningMiniBoss", Formation({&sedan}, {3}), 50);
    // Spawn and not Standing, because the time before the boss is ready is itself under test.
    auto& boss = dynamic_cast<SpawningEnemyMiniBoss&>(Spawn(kind, {0.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(boss.invincible) << "hurt even before it is ready";
    ASSERT_TRUE(RunUntil([&boss] { return boss.ready; }, 100));
    boss.AIBehaviour->AIIsEnabled = false;
    boss.AIBehaviour->inVicinity = true;
    ASSERT_TRUE(RunUntil([&boss] { return boss.attacking; }, 100));
    ASSERT_TRUE(RunUntil([&boss] { return !boss.attacking; }, 200));
    ASSERT_EQ(boss.SpawnedEnemies.size(), 3u);
    // A copy of the list, because the boss's own list shrinks with each death while the loop still
    // needs its indices.
    const std::vector<engine::Ref<NewCarClass>> released = boss.SpawnedEnemies;
    for (std::size_t i = 0; i < released.size(); ++i) {
        EXPECT_TRUE(Shielded(boss)) << i << " killed";
        const float health = boss.Health();
        // Damage during the shield must leave health unchanged. This is tried with three, two and
        // one of the released still alive.
        boss.ChangeHealth(-10.0f, DamageType::Bullet, match->UserCar.Get(), false);
        EXPECT_EQ(boss.Health(), health);
        KillAndWait(*released[i]);
    }
    EXPECT_FALSE(Shielded(boss));
    // Shielded is already false when either half is off, so the effect is checked on its own as
    // well.
    EXPECT_FALSE(boss.PlayerEffects->InvincibilityEffect->ActiveSelf());
    // The cooldown runs from the moment the shield drops, not from the end of the burst, which was
    // several deaths ago.
    EXPECT_NEAR(boss.ActionCoolDownTimer, engine::Time::GameTime() + kCoolDown, kPhysicsFrame);
}

TEST_F(MiniBossTest, KillingTheLastReleasedDuringABurstEndsTheBurstAtOnce) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    // Long enough between releases for the first to die before the second.
    SpawningEnemyMiniBoss& boss = MiniBoss(Formation({&sedan}, {3}), 1.0f);
    ASSERT_TRUE(RunUntil([&boss] { return !boss.SpawnedEnemies.empty(); }, 200));
    ASSERT_TRUE(boss.attacking);
    Kill(*boss.SpawnedEnemies.front());
    ASSERT_TRUE(RunUntil([&boss] { return boss.SpawnedEnemies.empty(); }, 100));
    // An empty list ends the burst even though two of its three cars are still to come. The attack
    // flag, the routine and the animation all have to stop with it.
    EXPECT_FALSE(boss.attacking);
    EXPECT_FALSE(boss.actionRoutine.Running());
    EXPECT_FALSE(boss.spawnAnimation->GetBool("Spawning"));
    EXPECT_FALSE(Shielded(boss));
    const std::size_t listed = spawner->enemyList.size();
    // Longer than the one second between releases, so a burst still running would have added a car
    // by now.
    RunFor(1.5);
    EXPECT_EQ(spawner->enemyList.size(), listed) << "the rest of the burst never comes";
}

// The formation asks for three medics and one sedan. The boss releases a single medic, and while
// it lives further draws of that kind are passed over in favour of sedans.
TEST_F(MiniBossTest, KeepsAtMostOneHealerOfItsOwnAndDrawsAgainWhileOneLives) {
    NormalEnemyScriptable& medic = Kind("Medic", EnemyType::HealingEnemy);
    NormalEnemyScriptable& sedan = Kind("Sedan");
    SpawningEnemyMiniBoss& boss = MiniBoss(Formation({&medic, &sedan}, {3, 1}));
    // Both counters count released cars. A car stands for a burst here because a sedan burst holds
    // one car and a healer burst is cut to one.
    int healerBursts = 0;
    int otherBursts = 0;
    int mostHealers = 0;
    std::size_t seen = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Nothing is killed in this phase, so the list only grows and an index is enough to
            // tell new cars from those already counted.
            for (; seen < boss.SpawnedEnemies.size(); ++seen) {
                const auto& released = dynamic_cast<const BaseEnemyClass&>(*boss.SpawnedEnemies[seen]);
                (released.EnemyData == &medic ? healerBursts : otherBursts) += 1;
            }
            int healers = 0;
            for (const engine::Ref<NewCarClass>& car : boss.SpawnedEnemies) {
                healers += dynamic_cast<const BaseEnemyClass&>(*car).EnemyData == &medic ? 1 : 0;
            }
            mostHealers = std::max(mostHealers, healers);
            // Four sedans mean that several draws were made while the medic was alive.
            return otherBursts >= 4;
        },
        2000));
    EXPECT_EQ(healerBursts, 1) << "one healer of its three, and none again while it lives";
    EXPECT_EQ(mostHealers, 1);
    EXPECT_TRUE(boss.SpawnedHealer);

    const auto healer = std::find_if(
        boss.SpawnedEnemies.begin(), boss.SpawnedEnemies.end(),
        [&](const auto& car) { return dynamic_cast<const BaseEnemyClass&>(*car).EnemyData == &medic; });
    KillAndWait(**healer);
    // The flag follows the healer's life: cleared at its death, it allows another one.
    EXPECT_FALSE(boss.SpawnedHealer);
}

TEST_F(MiniBossTest, AMiniBossWhoseHealthRanOutWhileShieldedDiesWhenTheShieldDrops) {
    NormalEnemyScriptable& sedan = Kind("Sedan");
    SpawningEnemyMiniBoss& boss = MiniBoss(Formation({&sedan}, {1}));
    ASSERT_TRUE(RunUntil([&boss] { return boss.attacking; }, 100));
    // Killed just before its first release, which comes during its death wait.
    RunFor(SpawningEnemyClass::kShakeSeconds - 0.04);
    Kill(boss);
    ASSERT_TRUE(boss.Dead());
    // The release still comes although the boss's health has run out, and it raises the shield on
    // a boss that already counts as dead.
    ASSERT_TRUE(RunUntil([&boss] { return !boss.SpawnedEnemies.empty(); }, 20));
    EXPECT_TRUE(boss.invincible);
    SceneObject& root = *boss.Owner().Parent();
    // Gives the death plenty of time to finish, so a root that is still active shows that the
    // shield is holding it back.
    RunFor(1.0);
    EXPECT_TRUE(root.ActiveSelf()) << "no death while shielded";
    Kill(*boss.SpawnedEnemies.front());
    EXPECT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 100)) << "dead once the shield drops";
}

}  // namespace
}  // namespace enemies::testing
