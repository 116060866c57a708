/*
 * Checks what each stat and weapon power-up does to an armed car, with numbers simple enough to
 * work out by hand. The fixture arms a car in a match with the real manager, and Apply sends an
 * asset through ActivatePowerup, so stacks and draws play no part until the last test. A parameter
 * table covers a first and a second activation of each kind, because the second often extends an
 * existing effect instead of adding another. The tests after it cover what depends on time, on
 * wave ends or on a reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/BulletPowerupEffects.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/LazerPowerupEffects.h"
#include "combat/weapons/LazerWeaponScript.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "enemies/attachments/FireTrailComponent.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"
#include "modes/powerups/StatPowerUps.h"
#include "modes/powerups/TemporaryDamageBoostScript.h"
#include "modes/powerups/WeaponPowerUps.h"
#include "modes/tests/powerups/PowerUpScene.h"
#include "testkit/StandInWaveMode.h"

namespace modes::testing {
namespace {

// Armed has to run before Apply or Waves, because both work on the match that it installs.
class StatPowerUpsTest : public PowerUpSceneTest {
protected:
    // A car armed with `weapon` in a started wave-mode match with the real power-up manager, its
    // numbers made round: damage base 16, health base 200 with health 50, one period a second.
    NewPlayerCar& Armed(const std::string& weapon) {
        // The table's content does not matter here: Apply hands over assets directly, including
        // ones this table does not hold.
        Manager({{"MatchPowerups/RecoverHealth", 100}});
        NewPlayerCar& car = ArmedCar(weapon);
        // The car component is switched off so that its own frame work leaves the numbers set here
        // alone while time runs.
        car.SetEnabled(false);
        car.EquippedWeapon->baseAttackSpeedValue = 1.0f;
        PlayerStats& stats = car.playerStats;
        // 16 is a perfect square, so an exponent of 0.5 gives exactly 4. The car's share is zero,
        // which keeps the whole damage base at 16.
        stats.weaponLeveledDamage = 16.0f;
        stats.carLeveledDamage = 0.0f;
        stats.weaponScript->SetCurrentDamage(16.0f);
        stats.carLeveledHealth = 200.0f;
        stats.armorLeveledHealth = 0.0f;
        stats.SetCurrentMaxHealth(200.0f);
        // Starting at 50 of 200 leaves room for two heals of 60 without touching the maximum.
        stats.SetCurrentHealth(50.0f);
        stats.SetAttackSpeedModifier(100.0f);
        return car;
    }

    // The unchecked cast holds because Manager() put the real power-up manager into the match.
    void Apply(const std::string& id, NewPlayerCar& car) {
        static_cast<PowerUpManager&>(*IGameManager::Instance()->PowerUpManager)
            .ActivatePowerup(Asset<PowerUp>(id), car);
    }

    // Turns the match's rules into the wave mode's, started.
    testkit::StandInWaveMode& Waves() {
        // The wave mode joins the match's own object and replaces its game mode manager, so tests
        // can raise OnWaveReset by hand.
        IGameManager& match = *IGameManager::Instance();
        auto& waves = match.Owner().AddComponent<testkit::StandInWaveMode>();
        waves.gameStarted = true;
        match.GameModeManager = waves;
        return waves;
    }
};

// One row of the table. A kind that changes two things packs both into the one float that read
// returns, for example one value times 1000 plus the other, so a single comparison covers both.
struct KindCase {
    std::string name;
    std::string asset;
    std::string weapon;
    std::function<void(PowerUp&)> tune;              // sets the asset's numbers
    std::function<float(const NewPlayerCar&)> read;  // what the kind changes
    float first;                                     // after one activation
    float second;                                    // after a second one
};

class KindTable : public StatPowerUpsTest, public ::testing::WithParamInterface<KindCase> {};

// The asset is tuned before the first activation, which works from its numbers. The second
// activation runs on the same car, so second includes what the first one left behind.
TEST_P(KindTable, OneActivationAndASecondOneChangeTheCarByTheKindsNumbers) {
    const KindCase& c = GetParam();
    c.tune(Asset<PowerUp>(c.asset));
    NewPlayerCar& car = Armed(c.weapon);
    Apply(c.asset, car);
    EXPECT_FLOAT_EQ(c.read(car), c.first);
    Apply(c.asset, car);
    EXPECT_FLOAT_EQ(c.read(car), c.second);
}

// Wraps a setter for a concrete asset type as one that takes the base type. The downcast is
// unchecked, so the type given must be that of the asset named in the same row. Callers spell the
// type out because it cannot be deduced from a lambda.
template <class Asset>
std::function<void(PowerUp&)> Tune(std::function<void(Asset&)> set) {
    return [set](PowerUp& asset) { set(static_cast<Asset&>(asset)); };
}

// Despite the field's name, this is the damage after the latest activation: the damage row expects
// 20 from it after one pick, not the earlier 16.
float Damage(const NewPlayerCar& car) {
    return car.playerStats.weaponScript->PreviousCurrentDamage;
}

// Valid only for a car armed with kGun; the downcast is not checked. Laser below asks the same of
// kLaser.
const NormalWeaponScript& Gun(const NewPlayerCar& car) {
    return static_cast<const NormalWeaponScript&>(*car.playerStats.weaponScript);
}

const LazerWeaponScript& Laser(const NewPlayerCar& car) {
    return static_cast<const LazerWeaponScript&>(*car.playerStats.weaponScript);
}

constexpr const char* kGun = "Weapons/FastMachineGun";
constexpr const char* kLaser = "Weapons/Laser";

// Expected values start from Armed's numbers. In the first row 30 percent of the maximum of 200 is
// 60, so health goes from 50 to 110 and then to 170; the share is taken of the maximum, not of the
// health left.
INSTANTIATE_TEST_SUITE_P(Kinds, KindTable,
                         ::testing::Values(
                             KindCase{"a heal of 30 percent of 200 heals 60", "MatchPowerups/RecoverHealth",
                                      kGun,
                                      Tune<RecoverHealthScriptables>([](auto& a) { a.HealPercentage = 30; }),
                                      [](const NewPlayerCar& car) { return car.playerStats.CurrentHealth(); },
                                      110.0f, 170.0f},
                             KindCase{"attack speed of 25 points shortens a second to 0.8 then to 1 over 1.5",
                                      "MatchPowerups/IncreaseAttackSpeed", kGun,
                                      Tune<IncreaseAttackSpeedPowerupScriptable>([](auto& a) {
                                          // The points add to the modifier and the period is
                                          // divided by it: 100 + 25 gives 1 / 1.25 = 0.8, and 150
                                          // gives 1 / 1.5, about 0.667.
                                          a.SpeedModifier = 25.0f;
                                      }),
                                      [](const NewPlayerCar& car) {
                                          return car.playerStats.weaponScript->currentAttackSpeed;
                                      },
                                      0.8f, 1.0f / 1.5f},
                             KindCase{"damage gains the base's square root each time",
                                      "MatchPowerups/IncreaseDamage", kGun,
                                      Tune<IncreaseDamagePowerupScriptable>([](auto& a) {
                                          // The gain is 16 to the power 0.5, which is 4, and it
                                          // comes from the base each time: 16, 20, 24. Taking the
                                          // root of the current 20 would give about 24.47 instead.
                                          a.DamageExponent = 0.5f;
                                      }),
                                      Damage, 20.0f, 24.0f},
                             KindCase{"health raises the maximum by half the base and heals the rise",
                                      "MatchPowerups/IncreaseHealth", kGun,
                                      Tune<IncreaseHealthPowerupScriptable>([](auto& a) {
                                          // The rise is 200 to the power 1.0 times 0.5, which is
                                          // 100, so the maximum goes to 300 and then 400.
                                          a.HealExponent = 1.0f;
                                          a.HealMultiplier = 0.5f;
                                      }),
                                      [](const NewPlayerCar& car) {
                                          // Packs the maximum in thousands and the current health
                                          // below it. Health rises by the same 100 as the maximum,
                                          // from 50 to 150 and 250, hence 300150 and 400250.
                                          return car.playerStats.CurrentMaxHealth() * 1000.0f +
                                                 car.playerStats.CurrentHealth();
                                      },
                                      300150.0f, 400250.0f},
                             KindCase{"an extra bullet never takes the damage below 1",
                                      "MatchPowerups/IncreaseBullets", kGun,
                                      Tune<IncreaseBulletsPowerUpScriptable>([](auto& a) {
                                          // An exponent of 1 makes the reduction the full base of
                                          // 16, which would leave no damage at all; the floor
                                          // holds it at 1.
                                          a.DamageReductionExponent = 1.0f;
                                      }),
                                      [](const NewPlayerCar& car) {
                                          // Bullet count in thousands plus damage: 2 bullets at
                                          // damage 1 read as 2001, and 3 bullets as 3001.
                                          return car.playerStats.weaponScript->currentBulletAmount * 1000.0f +
                                                 Damage(car);
                                      },
                                      2001.0f, 3001.0f},
                             KindCase{"an extra beam fans two beams out", "MatchPowerups/IncreaseBullets",
                                      kLaser, Tune<IncreaseBulletsPowerUpScriptable>([](auto& a) {
                                          // The reduction is the square root of 16, so each pick
                                          // takes 4: damage goes to 12 and then 8, well above the
                                          // floor.
                                          a.DamageReductionExponent = 0.5f;
                                      }),
                                      [](const NewPlayerCar& car) {
                                          // Counts the beams that exist, not a stored amount: two
                                          // beams at damage 12 read as 2012, three at 8 as 3008.
                                          return static_cast<float>(Laser(car).currentLasers.size()) *
                                                     1000.0f +
                                                 Damage(car);
                                      },
                                      2012.0f, 3008.0f},
                             KindCase{"a second boost lengthens the cycle by half the asset's duration",
                                      "MatchPowerups/DamageBoost", kGun,
                                      Tune<DamageBoostPowerUpScriptable>([](auto& a) {
                                          // The second pick adds half of this to the running
                                          // boost, 10 + 5 = 15, and leaves the bonus at 0.5.
                                          a.duration = 10.0f;
                                          a.damageModifier = 0.5f;
                                      }),
                                      [](const NewPlayerCar& car) {
                                          // The boost is a component on the weapon. Duration in
                                          // thousands plus the bonus gives 10000.5 and then
                                          // 15000.5, so a bonus that stacked would show in the
                                          // fraction.
                                          const auto* boost =
                                              car.playerStats.weaponScript
                                                  ->GetComponent<TemporaryDamageBoostScript>();
                                          return boost->duration * 1000.0f + boost->damageModifier;
                                      },
                                      10000.5f, 15000.5f},
                             KindCase{"a pierce raises the bullets' default pierce", "MatchPowerups/Pierce",
                                      kGun,
                                      Tune<PiercePowerupScriptable>([](auto& a) { a.PierceAmount = 2; }),
                                      [](const NewPlayerCar& car) {
                                          // The effect sits on the bullet that the gun currently
                                          // holds. Ten times the pierce plus the priority reads 22
                                          // and then 42: pierce grows from 2 to 4 while the
                                          // priority stays at 2.
                                          const auto* pierce =
                                              Gun(car).currentBullet->GetComponent<PierceEffect>();
                                          return static_cast<float>(pierce->DefaultPierceAmount * 10 +
                                                                    pierce->priority);
                                      },
                                      22.0f, 42.0f},
                             KindCase{"a pierce lets a beam tag more cars", "MatchPowerups/Pierce", kLaser,
                                      Tune<PiercePowerupScriptable>([](auto& a) { a.PierceAmount = 2; }),
                                      [](const NewPlayerCar& car) {
                                          // A laser has a pierce of its own to begin with: the
                                          // expected 4 and 6 are steps of 2 from a start of 2.
                                          return static_cast<float>(Laser(car).PierceAmount);
                                      },
                                      4.0f, 6.0f},
                             KindCase{"a second bounce raises the bullets' default bounce",
                                      "MatchPowerups/Bounce", kGun,
                                      Tune<BouncePowerupScriptable>([](auto& a) { a.bounceAmount = 2; }),
                                      [](const NewPlayerCar& car) {
                                          // The second pick raises the amount on the existing
                                          // effect, 2 + 2 = 4.
                                          return static_cast<float>(
                                              Gun(car)
                                                  .currentBullet->GetComponent<BounceEffect>()
                                                  ->defaultBounceAmount);
                                      },
                                      2.0f, 4.0f},
                             KindCase{"a second bounce on a laser changes nothing", "MatchPowerups/Bounce",
                                      kLaser, Tune<BouncePowerupScriptable>([](auto&) {}),
                                      [](const NewPlayerCar& car) {
                                          // Ones count the bounce components and tens count the
                                          // laser's power-up entries. Reading 11 both times shows
                                          // that the second pick adds neither a component nor an
                                          // entry.
                                          return static_cast<float>(
                                              Laser(car)
                                                  .currentLaser->Owner()
                                                  .GetComponents<LazerBounceEffect>()
                                                  .size() +
                                              10 * Laser(car).currentLaser->powerupList.size());
                                      },
                                      11.0f, 11.0f},
                             KindCase{
                                 "lightning on a bullet adds to its chain", "MatchPowerups/Lightning", kGun,
                                 Tune<LightningDamagePowerScriptable>([](auto& a) { a.HitCount = 2; }),
                                 [](const NewPlayerCar& car) {
                                     // Hit counts are whole numbers, so the added half can only
                                     // mean that the effect id matched: 2.5, then 4.5 after two
                                     // more hits.
                                     const auto* lightning =
                                         Gun(car).currentBullet->GetComponent<NormalWeaponLightningEffect>();
                                     return static_cast<float>(lightning->defaultHitCount) +
                                            (lightning->VFXID == "LightningPowerupEffect1" ? 0.5f : 0.0f);
                                 },
                                 2.5f, 4.5f},
                             KindCase{"lightning on a laser adds to its chain", "MatchPowerups/Lightning",
                                      kLaser,
                                      Tune<LightningDamagePowerScriptable>([](auto& a) { a.HitCount = 3; }),
                                      [](const NewPlayerCar& car) {
                                          // The chain grows on the effect already on the laser, 3
                                          // + 3 = 6.
                                          return static_cast<float>(
                                              Laser(car)
                                                  .currentLaser->GetComponent<LazerLightningEffect>()
                                                  ->DefaultHitCount);
                                      },
                                      3.0f, 6.0f},
                             KindCase{"a second bomb adds its modifier", "MatchPowerups/Bomb", kLaser,
                                      Tune<BombPowerupScriptable>([](auto& a) { a.damageModifier = 0.25f; }),
                                      [](const NewPlayerCar& car) {
                                          // The added 10 marks a matching explosion id and leaves
                                          // the modifier readable beneath it: 0.25 gives 10.25,
                                          // and twice that gives 10.5.
                                          const auto* bomb =
                                              Laser(car).currentLaser->GetComponent<LazerBombEffect>();
                                          return bomb->damageModifier +
                                                 (bomb->VFXID == "BombPowerupExplosion1" ? 10.0f : 0.0f);
                                      },
                                      10.25f, 10.5f},
                             KindCase{"a second ignite burns half as long again", "MatchPowerups/Ignite",
                                      kGun, Tune<IgnitePowerUpScriptable>([](auto& a) { a.duration = 3.0f; }),
                                      [](const NewPlayerCar& car) {
                                          // The second pick adds half of the asset's duration, 3 +
                                          // 1.5 = 4.5, not the full 3.
                                          return Gun(car)
                                              .currentBullet->GetComponent<IgniteNormalWeaponEffect>()
                                              ->duration;
                                      },
                                      3.0f, 4.5f},
                             KindCase{"a boomerang lengthens a laser by a third of its distance",
                                      "MatchPowerups/Boomerang", kLaser,
                                      Tune<BoomerangPowerupScriptable>([](auto& a) { a.Distance = 12.0f; }),
                                      [](const NewPlayerCar& car) { return Laser(car).BaseLength; }, 18.0f,
                                      22.0f},
                             KindCase{
                                 "a boomerang on a bullet flies back once and pierces with every pick",
                                 "MatchPowerups/Boomerang", kGun,
                                 Tune<BoomerangPowerupScriptable>([](auto& a) { a.Distance = 12.0f; }),
                                 [](const NewPlayerCar& car) {
                                     // On a laser the distance of 12 added a third, 4, per pick.
                                     // On a bullet, tens count the boomerang movements and ones
                                     // the pierce, so 11 then 12 means one movement that is never
                                     // doubled and one more pierce with each pick.
                                     const BaseBulletScript& bullet = *Gun(car).currentBullet;
                                     return static_cast<float>(
                                         bullet.Owner().GetComponents<BoomerangMovementBehaviour>().size() *
                                             10 +
                                         bullet.GetComponent<PierceEffect>()->DefaultPierceAmount);
                                 },
                                 11.0f, 12.0f},
                             KindCase{"a second fire trail burns harder", "MatchPowerups/FireTrail", kGun,
                                      Tune<FireTrailPowerupScriptable>([](auto&) {}),
                                      [](const NewPlayerCar& car) {
                                          // The trail hangs on the car, not on the weapon or
                                          // bullet. A second pick strengthens that trail from 1 to
                                          // 2.
                                          return car.GetComponent<FireTrailComponent>()->FireDamageModifier;
                                      },
                                      1.0f, 2.0f}),
                         engine::testing::CaseName{});

TEST_F(StatPowerUpsTest, TheFillerChargesOnlyAnEmptyBarAndStartsHalfASecondLater) {
    NewPlayerCar& car = Armed(kGun);
    // The car's base value is the full bar, so a completed charge must end at exactly 10.
    car.EquippedCar->baseSpecialAttackBarValue = 10.0f;
    car.playerStats.currentSpecialAttackValue = 1.0f;
    Apply("MatchPowerups/SpecialFiller", car);
    // A full second is twice the filler's delay, so a charge that was merely late would still be
    // caught here.
    RunFor(1.0);
    EXPECT_FLOAT_EQ(car.playerStats.currentSpecialAttackValue, 1.0f) << "a bar that is not empty is left";

    car.playerStats.currentSpecialAttackValue = 0.0f;
    Apply("MatchPowerups/SpecialFiller", car);
    // 0.4 seconds is still inside the half-second delay. After 0.5 more the clock stands at 0.9,
    // which leaves about 0.4 seconds for the bar to fill and the attack to become ready.
    RunFor(0.4);
    EXPECT_FLOAT_EQ(car.playerStats.currentSpecialAttackValue, 0.0f);
    RunFor(0.5);
    EXPECT_FLOAT_EQ(car.playerStats.currentSpecialAttackValue, 10.0f);
    EXPECT_TRUE(car.SpecialAttackReady);
}

// With a duration of 1 the cycle is a pause of one second, then a boost of one second. The times
// are cumulative: a reset at 0.5 falls in the first pause, and one at 1.1 falls in the first
// boost.
TEST_F(StatPowerUpsTest, TheBoostAlternatesPausesAndBoostsAndAWaveEndCutsARunningBoostOnly) {
    NewPlayerCar& car = Armed(kGun);
    testkit::StandInWaveMode& waves = Waves();
    auto& asset = static_cast<DamageBoostPowerUpScriptable&>(Asset<PowerUp>("MatchPowerups/DamageBoost"));
    asset.duration = 1.0f;
    asset.damageModifier = 0.5f;
    Apply("MatchPowerups/DamageBoost", car);
    const WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;

    RunFor(0.5);
    waves.OnWaveReset.Raise();
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.0f) << "a cut during the pause changes nothing";
    // The clock is now at 1.1. A reset at 0.5 that had restarted the pause would hold the boost
    // back until 1.5, so seeing it here shows that the pause ran on.
    RunFor(0.6);
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.5f) << "the boost after its pause";
    waves.OnWaveReset.Raise();
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.0f) << "cut short";
    // At 2.05 the bonus has been taken back once, by the cut. Taking it back a second time would
    // leave 0.5 instead of 1.
    RunFor(0.95);
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.0f) << "the turn-off that follows takes nothing more";
    // At 2.25 an uncut cycle would be in its second pause. The boost is on because the cut at 1.1
    // began a new pause, which ended at about 2.1.
    RunFor(0.2);
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.5f) << "the next boost a pause after the cut";
}

TEST_F(StatPowerUpsTest, ABoostDestroyedWhileItRunsTakesItsBonusBackWithIt) {
    NewPlayerCar& car = Armed(kGun);
    auto& asset = static_cast<DamageBoostPowerUpScriptable&>(Asset<PowerUp>("MatchPowerups/DamageBoost"));
    asset.duration = 1.0f;
    asset.damageModifier = 0.5f;
    Apply("MatchPowerups/DamageBoost", car);
    // 1.1 seconds passes the opening pause, so the boost is running when it is destroyed. No wave
    // mode is set up here, and the cycle runs without one.
    RunFor(1.1);
    const WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;
    ASSERT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.5f);

    // The removal needs a frame to take effect, so the checks wait for it. The weapon itself
    // stays, and its modifier must be back at 1 because nothing else would remove the bonus later.
    car.ResetNonReferencedPowerups();
    RunFor(kFrameSeconds);

    EXPECT_EQ(weapon.GetComponent<TemporaryDamageBoostScript>(), nullptr);
    EXPECT_FLOAT_EQ(weapon.SecondaryDamageModifiers, 1.0f);
}

TEST_F(StatPowerUpsTest, AVersusResetDropsThePicksAndAppliesOnlyTheWeaponsOwnPowerupsAgain) {
    Statics();
    testkit::StandInMatch& match = Match(GameModeType::PVP);
    // The manager is given a plain pointer, so the fixture's table_ keeps the table alive. It must
    // be assigned before InitializePowerManager, which builds the list from it.
    table_ = Table({{"MatchPowerups/Pierce", 100}});
    PowerUpManager& manager = match.Owner().AddComponent<PowerUpManager>();
    manager.ScriptablePowerUpList = table_.get();
    match.PowerUpManager = manager;
    manager.InitializePowerManager();
    auto& gun = Asset<WeaponScriptable>(kGun);
    // The weapon's own power-up and its 25 points are set before the car is armed, because arming
    // applies them: 100 + 25 = 125.
    gun.inherentPowerups = {&Asset<PowerUp>("MatchPowerups/IncreaseAttackSpeed")};
    static_cast<IncreaseAttackSpeedPowerupScriptable&>(Asset<PowerUp>("MatchPowerups/IncreaseAttackSpeed"))
        .SpeedModifier = 25.0f;
    NewPlayerCar& car = ArmedCar(kGun);
    ASSERT_FLOAT_EQ(car.playerStats.AttackSpeedModifier(), 125.0f) << "the weapon's own at set-up";
    // Pierce is the table's only entry, so the draw can return nothing else. It is a counted pick,
    // while the speed activation after it is not, so the reset faces both sorts.
    manager.ChoosePowerUp(*manager.ChooseFromList(), car);
    manager.ActivatePowerup(Asset<PowerUp>("MatchPowerups/IncreaseAttackSpeed"), car);
    ASSERT_NE(Gun(car).currentBullet->GetComponent<PierceEffect>(), nullptr);

    car.ResetPowerups();
    RunFor(kFrameSeconds);

    // The extra speed had brought the modifier to 150. Ending at 125 shows that the reset dropped
    // that one and applied the weapon's own again; clearing alone would leave 100.
    EXPECT_FLOAT_EQ(car.playerStats.AttackSpeedModifier(), 125.0f);
    // The bullet is looked up again through the car after the reset, so the check reads the one
    // the gun holds now.
    EXPECT_EQ(Gun(car).currentBullet->GetComponent<PierceEffect>(), nullptr);
}

}  // namespace
}  // namespace modes::testing
