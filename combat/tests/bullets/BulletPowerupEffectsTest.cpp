/*
 * Fires one real shot at a row of target cars and checks how effects attached to the bullet change
 * who is hit, how hard and by which damage type. A test arms a car, attaches effects to the
 * weapon's bullet, places its targets and then fires. The effects must be attached before firing,
 * because that step refreshes the weapon's bullets from the changed one. Each target writes its
 * hits to its own list, with damage as negative values, and the lists are compared after the
 * flight.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/bullets/BulletPowerupEffects.h"
#include "combat/cars/CarStatusEffect.h"
#include "combat/tests/WeaponScene.h"
#include "engine/physics/Collider.h"
#include "interfaces/enemies/IBaseEnemyClass.h"

namespace combat::testing {
namespace {

// A bullet car at the origin facing +z, its weapon's damage 100, its template carrying the components
// the test adds; targets in its line of fire record every hit.
class BulletPowerupTest : public WeaponSceneTest {
protected:
    NormalWeaponScript& Gun() {
        Arena();
        Statics();
        Match(GameModeType::PVP);  // so that a hit car takes every hit at once
        NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
        car.SetEnabled(false);
        NormalWeaponScript& weapon = WeaponOf(car);
        // Dividing by the PVP modifier beforehand cancels the one applied in a PVP match, so a
        // plain hit arrives as exactly 100 and the other results read as percentages.
        weapon.SetCurrentDamage(100.0f / IGameStatics::PVPDamageModifier);
        return weapon;
    }

    template <class Effect>
    Effect& Add(NormalWeaponScript& weapon, int priority = 0) {
        BaseBulletScript& bullet = *weapon.currentBullet;
        Effect& effect = bullet.Owner().AddComponent<Effect>();
        // The priority is set before the effect is registered, so the bullet never holds it with a
        // different one.
        effect.priority = priority;
        bullet.AddBulletPowerup(effect);
        return effect;
    }

    void FireOnce(NormalWeaponScript& weapon) {
        // UpdateBullet carries the attached effects over to the bullets that will be fired. The
        // second after the shot gives the bullet time to finish its flight, bounces included.
        weapon.UpdateBullet();
        RunFor(0.1);
        weapon.Shoot();
        RunFor(1.0);
    }

    // Filters by damage type, so a lightning or explosion hit on the same car does not show up
    // among the bullet hits.
    static std::vector<float> Damage(const std::vector<Hit>& hits, DamageType type = DamageType::Bullet) {
        return ValuesOf(hits, type);
    }
};

TEST_F(BulletPowerupTest, APierceOfThreeDeals100Then75Then50AndStopsAtTheThirdCar) {
    NormalWeaponScript& weapon = Gun();
    PierceEffect& pierce = Add<PierceEffect>(weapon, 2);
    // Both counts are set: the first is the live one, the second is what a pooled copy goes back
    // to.
    pierce.PierceAmount = pierce.DefaultPierceAmount = 3;
    std::vector<std::vector<Hit>> hits(4);
    for (int i = 0; i < 4; ++i) {
        Target(0.0f, 6.0f + 4.0f * static_cast<float>(i), hits[static_cast<std::size_t>(i)]);
    }
    FireOnce(weapon);

    // Each car already passed takes a quarter of the base damage off: 100, then 100 - 25, then 100
    // - 50. Multiplying by 0.75 each time would give 56.25 for the third car.
    EXPECT_EQ(Damage(hits[0]), std::vector<float>{-100.0f});
    EXPECT_EQ(Damage(hits[1]), std::vector<float>{-75.0f});
    EXPECT_EQ(Damage(hits[2]), std::vector<float>{-50.0f});
    EXPECT_TRUE(hits[3].empty()) << "the third car stops it";
    // Looks through the copies under the weapon's pool, not the effect added above, since the
    // copies are what a later shot uses.
    for (PierceEffect* copy : weapon.poolerScript->Owner().GetComponentsInChildren<PierceEffect>(true)) {
        EXPECT_EQ(copy->PierceAmount, 3) << "back to its default once it returned to the pool";
    }
}

// The parameter says whether another car stands within bouncing reach of the first.
class BounceTest : public BulletPowerupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BounceTest, ABounceTurnsToTheNearestOtherCarAtHalfDamageAndWithNoneInReachStops) {
    const bool neighbour = GetParam();
    NormalWeaponScript& weapon = Gun();
    BounceEffect& bounce = Add<BounceEffect>(weapon, 1);
    bounce.bounceAmount = bounce.defaultBounceAmount = 2;
    std::vector<Hit> first;
    std::vector<Hit> second;
    std::vector<Hit> far;
    Target(0.0f, 8.0f, first);
    // With a neighbour, the other cars are 8 and 15 units from the first, so the choice falls on
    // the nearer. Without one they are 30 and 25 away, both out of reach.
    Target(neighbour ? 8.0f : 30.0f, 8.0f, second);
    Target(neighbour ? -15.0f : -25.0f, 8.0f, far);
    FireOnce(weapon);

    EXPECT_EQ(Damage(first), std::vector<float>{-100.0f});
    EXPECT_EQ(Damage(second), neighbour ? std::vector<float>{-50.0f} : std::vector<float>{});
    EXPECT_TRUE(far.empty()) << "the nearer car is taken, and the bullet stops there";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACarInReach, BounceTest, ::testing::Bool());

TEST_F(BulletPowerupTest, TheHighestPriorityAloneMovesTheBulletSoAPierceNeverBounces) {
    NormalWeaponScript& weapon = Gun();
    // The pierce has priority 2 against the bounce's 1. The car at the side is 6 units from the
    // first, closer than the 8 that BounceTest bounces across, so it stays unhit because of the
    // priority and not the distance.
    PierceEffect& pierce = Add<PierceEffect>(weapon, 2);
    pierce.PierceAmount = pierce.DefaultPierceAmount = 2;
    BounceEffect& bounce = Add<BounceEffect>(weapon, 1);
    bounce.bounceAmount = bounce.defaultBounceAmount = 2;
    std::vector<Hit> first;
    std::vector<Hit> behind;
    std::vector<Hit> aside;
    Target(0.0f, 8.0f, first);
    Target(0.0f, 14.0f, behind);
    Target(6.0f, 8.0f, aside);
    FireOnce(weapon);

    EXPECT_EQ(Damage(first), std::vector<float>{-100.0f});
    EXPECT_EQ(Damage(behind), std::vector<float>{-75.0f}) << "it flew straight on";
    EXPECT_TRUE(aside.empty());
}

TEST_F(BulletPowerupTest, LightningChainsToItsCountOfOtherCarsAtHalfAndReachesEachCarOnce) {
    NormalWeaponScript& weapon = Gun();
    NormalWeaponLightningEffect& lightning = Add<NormalWeaponLightningEffect>(weapon);
    // Three other cars stand 3 to 3.5 units from the struck one, but the chain may take two.
    lightning.defaultHitCount = 2;
    lightning.damageModifier = 0.5f;
    std::vector<std::vector<Hit>> hits(4);
    NewPlayerCar& struck = Target(0.0f, 8.0f, hits[0]);
    NewPlayerCar& twoColliders = Target(3.0f, 8.0f, hits[1]);
    Target(-3.0f, 8.0f, hits[2]);
    Target(0.0f, 11.5f, hits[3]);
    // A second collider must not make the chain strike its car twice.
    twoColliders.Owner().AddComponent<engine::SphereCollider>().SetRadius(0.6f);
    static_cast<void>(struck);
    FireOnce(weapon);

    // The struck car gets 100 x 0.5 = 50 as lightning, and each chained car half of that, 25.
    EXPECT_EQ(Damage(hits[0], DamageType::Lightning), std::vector<float>{-50.0f}) << "the full lightning";
    int chained = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        // Which two cars the chain picks is left open; the test fixes their number, the damage and
        // that no car is struck twice.
        const std::vector<float> strikes = Damage(hits[i], DamageType::Lightning);
        EXPECT_LE(strikes.size(), 1u) << "car " << i << " once at most";
        if (!strikes.empty()) {
            EXPECT_FLOAT_EQ(strikes[0], -25.0f);
            ++chained;
        }
    }
    EXPECT_EQ(chained, 2) << "the chain's count";
}

// What marks a car as an enemy, as the enemy base does beside the car base.
class EnemyMark : public engine::Component, public IBaseEnemyClass {};

TEST_F(BulletPowerupTest, ABombOnAKillBlastsTheEnemiesWithin5ByTheKilledCarsMaximumAndSparesTheRest) {
    NormalWeaponScript& weapon = Gun();
    BombEffect& bomb = Add<BombEffect>(weapon);
    bomb.damageModifier = 0.5f;
    std::vector<Hit> struckHits;
    std::vector<Hit> enemy;
    std::vector<Hit> opponent;
    std::vector<Hit> farEnemy;
    NewPlayerCar& struck = Target(0.0f, 8.0f, struckHits);
    struck.playerStats.OwnerScript = struck;  // so that its health is the car's
    // The blast is taken from the maximum: 200 x 0.5 = 100. Using the remaining health of 10 would
    // give 5, and the bullet's damage would give 50, so the expected value tells them apart. A
    // health of 10 makes sure that the shot kills.
    struck.playerStats.SetCurrentMaxHealth(200.0f);
    struck.playerStats.SetCurrentHealth(10.0f);
    Target(3.0f, 8.0f, enemy).Owner().AddComponent<EnemyMark>();
    Target(-3.0f, 8.0f, opponent);
    // This car is marked as an enemy too, so at 8 units its distance alone spares it.
    Target(8.0f, 8.0f, farEnemy).Owner().AddComponent<EnemyMark>();
    FireOnce(weapon);

    EXPECT_LE(struck.MainHealth, 0.0f);
    EXPECT_EQ(Damage(enemy, DamageType::explosions), std::vector<float>{-100.0f});
    EXPECT_TRUE(opponent.empty()) << "a player-side car is no enemy";
    EXPECT_TRUE(farEnemy.empty());
}

TEST_F(BulletPowerupTest, ABombOnACarThatSurvivesBlastsNothing) {
    NormalWeaponScript& weapon = Gun();
    Add<BombEffect>(weapon).damageModifier = 0.5f;
    std::vector<Hit> struckHits;
    std::vector<Hit> enemy;
    NewPlayerCar& struck = Target(0.0f, 8.0f, struckHits);
    struck.playerStats.OwnerScript = struck;
    struck.playerStats.SetCurrentMaxHealth(200.0f);
    // The hit of 100 leaves half of the 200 health. The enemy stands at the same 3 units as in the
    // test above, so the missing blast is due to the survival.
    struck.playerStats.SetCurrentHealth(200.0f);
    Target(3.0f, 8.0f, enemy).Owner().AddComponent<EnemyMark>();
    FireOnce(weapon);

    EXPECT_EQ(Damage(struckHits), std::vector<float>{-100.0f});
    EXPECT_TRUE(enemy.empty());
}

TEST_F(BulletPowerupTest, AnIgniteSetsTheStruckCarBurningAndTheBulletStopsThere) {
    NormalWeaponScript& weapon = Gun();
    // The burn has to outlast the one second that FireOnce runs after the shot, or the status
    // would be gone when it is checked.
    Add<IgniteNormalWeaponEffect>(weapon).duration = 2.0f;
    std::vector<Hit> struckHits;
    std::vector<Hit> behind;
    NewPlayerCar& struck = Target(0.0f, 8.0f, struckHits);
    Target(0.0f, 14.0f, behind);
    FireOnce(weapon);

    // Stops the test here if there is no status, since the next line dereferences it.
    ASSERT_NE(struck.currentState, nullptr);
    EXPECT_EQ(struck.currentState->statusName, StatusNames::Burning);
    EXPECT_TRUE(behind.empty());
}

}  // namespace
}  // namespace combat::testing
