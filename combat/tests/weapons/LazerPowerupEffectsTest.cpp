/*
 * Attaches one power-up effect at a time to a laser, fires it at cars placed around the line of
 * fire and reads the hits each car recorded. Laser builds the scene, Add puts the effect on the
 * template beam, and Fire rebuilds the live beams from that template before shooting. An effect
 * therefore has to be added and tuned before Fire, and the object Add returns belongs to the
 * template, not to a beam that fires.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/cars/CarStatusEffect.h"
#include "combat/tests/WeaponScene.h"
#include "combat/weapons/LazerBehaviourScript.h"
#include "combat/weapons/LazerPowerupEffects.h"
#include "combat/weapons/LazerWeaponScript.h"

namespace combat::testing {
namespace {

// The pack's laser (14 m, two cars a beam, a tick each 0.25 s) on a car at the origin facing +z whose
// trigger the test pulls, each tick 100, in a versus match where a hit car takes every tick at once.
class LaserPowerupTest : public WeaponSceneTest {
protected:
    LazerWeaponScript& Laser() {
        Arena();
        Statics();
        Match(GameModeType::PVP);
        NewPlayerCar& car = ArmedCar("Weapons/Laser");
        car.SetEnabled(false);
        auto& laser = static_cast<LazerWeaponScript&>(*car.playerStats.weaponScript);
        // Dividing by the versus modifier cancels it when the damage is dealt, so that a tick
        // comes to exactly 100.
        laser.SetCurrentDamage(100.0f / IGameStatics::PVPDamageModifier);
        return laser;
    }

    template <class Effect>
    Effect& Add(LazerWeaponScript& laser) {
        LazerBehaviourScript& beam = *laser.currentLaser;
        Effect& effect = beam.Owner().AddComponent<Effect>();
        beam.powerupList.emplace_back(effect);
        return effect;
    }

    // Rebuilds the beams from the template, lets the cars settle and gives the beam its first tick.
    void Fire(LazerWeaponScript& laser) {
        laser.UpdateBullet();
        RunFor(0.1);
        laser.Shoot();
        // Shorter than the 0.25 s between ticks, so a tagged car has taken one tick when this
        // returns.
        RunFor(0.06);
    }
};

TEST_F(LaserPowerupTest, LaserLightningStrikesTheTickedCarAndItsCountOfOthersAtFullStrength) {
    LazerWeaponScript& laser = Laser();
    LazerLightningEffect& lightning = Add<LazerLightningEffect>(laser);
    lightning.DefaultHitCount = 3;
    lightning.damageModifier = 0.5f;
    // Sized before the targets are made: each car goes on writing to its own element, which must
    // not move.
    std::vector<std::vector<Hit>> hits(5);
    Target(0.0f, 8.0f, hits[0]);
    Target(3.0f, 8.0f, hits[1]);
    Target(-3.0f, 8.0f, hits[2]);
    Target(3.0f, 5.0f, hits[3]);
    Target(-3.0f, 5.0f, hits[4]);
    Fire(laser);

    // The beam meets the car at x = 0 alone. That car takes the tick of 100 and a strike of 100 x
    // 0.5; the four cars at 3 m to either side can be hit by lightning only.
    EXPECT_EQ(ValuesOf(hits[0], DamageType::Laser), std::vector<float>{-100.0f});
    EXPECT_EQ(ValuesOf(hits[0], DamageType::Lightning), std::vector<float>{-50.0f});
    int struck = 0;
    for (std::size_t i = 1; i < hits.size(); ++i) {
        const std::vector<float> strikes = ValuesOf(hits[i], DamageType::Lightning);
        // Three of the four side cars are struck, and the test leaves open which, so it adds up
        // the strikes instead of naming cars.
        struck += static_cast<int>(strikes.size());
        for (const float strike : strikes) {
            EXPECT_FLOAT_EQ(strike, -50.0f);
        }
    }
    EXPECT_EQ(struck, 3);
}

TEST_F(LaserPowerupTest, ALaserBombOnAKilledCarBurnsEveryCarAroundItByTheKilledOnesMaximum) {
    LazerWeaponScript& laser = Laser();
    LazerBombEffect& bomb = Add<LazerBombEffect>(laser);
    bomb.damageModifier = 0.5f;
    std::vector<Hit> killedHits;
    std::vector<Hit> near;
    std::vector<Hit> far;
    NewPlayerCar& killed = Target(0.0f, 8.0f, killedHits);
    killed.playerStats.OwnerScript = killed;  // so that its health is the car's
    killed.playerStats.SetCurrentMaxHealth(200.0f);
    // Enough to outlive the first tick of 100, so that the bomb stays quiet at first.
    killed.playerStats.SetCurrentHealth(200.0f);
    Target(3.0f, 8.0f, near);
    Target(8.0f, 8.0f, far);
    Fire(laser);
    EXPECT_TRUE(near.empty()) << "a tick that does not kill blasts nothing";

    // Less than one tick, so the next one, a period later, kills the car.
    killed.playerStats.SetCurrentHealth(50.0f);
    RunFor(0.25);

    // Half of the killed car's maximum of 200. Neither its remaining 50 nor the tick of 100 would
    // give this number.
    EXPECT_EQ(ValuesOf(near, DamageType::Fire), std::vector<float>{-100.0f});
    EXPECT_TRUE(far.empty());
}

TEST_F(LaserPowerupTest, ALaserIgniteSetsTheTickedCarBurning) {
    LazerWeaponScript& laser = Laser();
    Add<LazerIgniteEffect>(laser).duration = 2.0f;
    std::vector<Hit> hits;
    NewPlayerCar& car = Target(0.0f, 8.0f, hits);
    Fire(laser);
    ASSERT_NE(car.currentState, nullptr);
    EXPECT_EQ(car.currentState->statusName, StatusNames::Burning);
}

TEST_F(LaserPowerupTest, TheSecondBeamShowsOnlyWhileTheFarthestCarHasAnotherCarInReach) {
    LazerWeaponScript& laser = Laser();
    Add<LazerBounceEffect>(laser);
    std::vector<Hit> tagged;
    std::vector<Hit> onward;
    Target(0.0f, 8.0f, tagged);
    // Well to the side of the first beam, so that laser damage on this car can come from the
    // second beam alone.
    NewPlayerCar& other = Target(10.0f, 8.0f, onward);
    Fire(laser);
    RunFor(0.3);  // the farthest car's first tick after the one that tagged it
    // Looked up on the live beam, because the effect added above sits on the template.
    auto* bounce = laser.currentLasers.at(0)->GetComponent<LazerBounceEffect>();
    ASSERT_NE(bounce, nullptr);
    ASSERT_TRUE(bounce->localLazer);
    EXPECT_EQ(bounce->localLazer->Owner().Name(), bounce->Owner().Name() + "Bounced");
    EXPECT_TRUE(bounce->active);
    EXPECT_TRUE(bounce->localLazer->Owner().ActiveSelf());
    EXPECT_FALSE(ValuesOf(onward, DamageType::Laser).empty()) << "the second beam tags the car it turns to";

    // Leaves the farthest car without a neighbour to turn to, so the second beam has to be hidden
    // again.
    other.Owner().SetActive(false);  // out of every query
    RunFor(0.1);
    EXPECT_FALSE(bounce->active);
    EXPECT_FALSE(bounce->localLazer->Owner().ActiveSelf());
}

}  // namespace
}  // namespace combat::testing
