/*
 * Checks the health, damage, attack speed and bumping damage a car gets from its car, weapon and
 * armour assets, and how power-ups and a reset change them. The tests set up the catalogue first,
 * then the match, then the car, and read the results from PlayerStats, the car and its weapon
 * script. These three hold linked copies of the same values, so several tests compare them with
 * each other. Expected numbers follow from a levelled base, a rounding rule and, in a versus
 * match, a factor on the value that is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerStats.h"
#include "combat/tests/WeaponScene.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/PowerUp.h"

namespace combat::testing {
namespace {

// LaraCar at level 1: health 117 + 1^1.2 x 3 = 120, damage 12; its share of the fast machine gun's
// damage is 12 / 1 bullet x (0.15 s x 2) = 3.6. The expected levelled values were worked out apart
// from the code, in single precision (the formulas' own tests tell how).
constexpr float kLaraHealth = 120.0f;
// The share is added to the weapon's own levelled damage unrounded, so a weapon that gives 6 makes
// a current damage of 9.6.
constexpr float kLaraShare = 3.6f;

// LaraCar at level 1 with the fast machine gun and the basic armour, both at level 1: 150 health.
class PlayerStatsTest : public WeaponSceneTest {
protected:
    // Gives the car 120 health of its own plus the armour's 29.2 rounded up to 30, the 150 that
    // the power-up and reset tests start from.
    NewPlayerCar& ArmouredCar() {
        Statics();
        Match();
        return ArmedCar("Weapons/FastMachineGun", 0, 0, 0, 1, &Asset<ArmorScriptable>("Armors/BasicArmor"));
    }
};

// One row of the level table: the match mode and item levels go in, and the rest is expected. The
// two maxima differ in a versus match, where 150 is stored and 300 is shown.
struct LevelCase {
    std::string name;
    GameModeType mode;
    int weaponLevel;
    bool armor;
    int armorLevel;
    float weaponLeveledDamage;
    float armorLeveledHealth;
    float shownMaxHealth;   // CurrentMaxHealth
    float storedMaxHealth;  // BaseMaxHealth
};

class PlayerStatsLevels : public WeaponSceneTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PlayerStatsLevels, HealthAndDamageFromTheCatalogueEntriesAndTheirLevels) {
    const LevelCase& c = GetParam();
    Statics();
    Match(c.mode);
    // A weapon base with a fraction tells rounding up from the formula at level 1 (which gives 3).
    Asset<WeaponScriptable>("Weapons/FastMachineGun").atkBonus = 6.3f;
    ArmorScriptable* armor = c.armor ? &Asset<ArmorScriptable>("Armors/BasicArmor") : nullptr;

    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun", 0, 0, 0, c.weaponLevel, armor, c.armorLevel);
    const PlayerStats& stats = car.playerStats;

    // At level 1 the base of 6.3 is rounded up to 7, so the weapon's current damage below becomes
    // 7 + 3.6 = 10.6.
    EXPECT_EQ(stats.weaponLeveledDamage, c.weaponLeveledDamage);
    EXPECT_FLOAT_EQ(stats.carLeveledDamage, kLaraShare);
    EXPECT_EQ(stats.carLeveledHealth, kLaraHealth);
    EXPECT_EQ(stats.armorLeveledHealth, c.armorLeveledHealth);
    EXPECT_EQ(stats.CurrentMaxHealth(), c.shownMaxHealth);
    // The stored maximum and PreviousHealthMax leave out the mode's factor, while MainHealth and
    // the current health include it.
    EXPECT_EQ(car.BaseMaxHealth, c.storedMaxHealth);
    EXPECT_EQ(stats.PreviousHealthMax, c.storedMaxHealth);
    EXPECT_EQ(stats.CurrentHealth(), c.shownMaxHealth) << "a new car starts full";
    EXPECT_EQ(car.MainHealth, c.shownMaxHealth);
    EXPECT_FLOAT_EQ(stats.weaponScript->_CurrentDamage, c.weaponLeveledDamage + kLaraShare);
    EXPECT_FLOAT_EQ(car.BaseDamage, c.weaponLeveledDamage + kLaraShare);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExampleAndLevels, PlayerStatsLevels,
    ::testing::Values(
        // 120 + ceil(29.2) = 150, shown twice as large in a versus match.
        LevelCase{"worked example in a wave match", GameModeType::PVE, 1, true, 1, 7, 30, 150, 150},
        LevelCase{"worked example in a versus match", GameModeType::PVP, 1, true, 1, 7, 30, 300, 150},
        LevelCase{"weapon level 2 takes the formula", GameModeType::PVE, 2, false, 1, 7, 0, 120, 120},
        LevelCase{"weapon level 50 takes the formula", GameModeType::PVE, 50, false, 1, 61, 0, 120, 120},
        LevelCase{"weapon levels above 100 count as 100", GameModeType::PVE, 250, false, 1, 69, 0, 120, 120},
        // 29.2 + (2 x 0.01 x 4 x 29.2)^2 = 34.66.
        LevelCase{"armour level 2 takes the formula", GameModeType::PVE, 1, true, 2, 7, 35, 155, 155}),
    engine::testing::CaseName{});

TEST_F(WeaponSceneTest, ACarTakesItsControllerSettingsTopSpeedAndBumpingDamageFromTheCarAsset) {
    Statics();
    Match();
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    const CarStatsScriptable& lara = Asset<CarStatsScriptable>("Cars/LaraCar");
    EXPECT_EQ(car.vehicleBehaviour->vehicleSettings, lara.vehicleSettings);
    EXPECT_EQ(car.maxSpeed, lara.vehicleSettings->maxSpeed);
    EXPECT_EQ(car.playerStats.currentBumpingDamage, lara.baseBumpingDamage);
    EXPECT_EQ(lara.ID, "LaraCar");
    // Level 0 gives no health at all, although the level formula alone would still give the base
    // of 117.
    EXPECT_EQ(lara.ReturnMainHealth(0), 0);
    // 2^-0.2 is about 0.871, so the first part is 12 + 3.88 = 15.88, rounded up to 16, and the
    // result is 20.
    EXPECT_EQ(lara.ReturnMainDamage(3), 16 + 2 * 2) << "12 + (1 - 2^-0.2) x 30, rounded up, + 2 x 2";
}

TEST_F(WeaponSceneTest, AnEquippedItemTheCatalogueLacksIsReportedAndTakesItsOwnValues) {
    SceneObject::Create("GameStatics").AddComponent<testkit::StandInStatics>();  // an empty catalogue
    Match();
    // The capture has to exist before the car, as the missing entries are reported while the car
    // is being equipped.
    const engine::LogCapture log;
    NewPlayerCar& car =
        ArmedCar("Weapons/FastMachineGun", 0, 0, 0, 1, &Asset<ArmorScriptable>("Armors/BasicArmor"));

    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Damage_Common_FastMachineGun"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Armor_Common_BasicArmor"));
    ASSERT_NE(car.playerStats.weaponScript.Get(), nullptr) << "the car is still armed";
    // With no catalogue entry the weapon falls back on its own 6, and the armour still adds 30 to
    // the car's 120.
    EXPECT_EQ(car.playerStats.weaponLeveledDamage, 6);
    EXPECT_EQ(car.playerStats.CurrentMaxHealth(), 150);
    EXPECT_EQ(powerUps_->activated.size(), 2u) << "the armour's power-ups are still applied";
}

TEST_F(WeaponSceneTest, TheArmoursPowerupsGoToThePowerupManagerInOrder) {
    Statics();
    Match();
    ArmorScriptable& armor = Asset<ArmorScriptable>("Armors/BasicArmor");
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun", 0, 0, 0, 1, &armor);
    ASSERT_EQ(powerUps_->activated.size(), armor.ArmorPowerups.size());
    for (std::size_t i = 0; i < armor.ArmorPowerups.size(); ++i) {
        EXPECT_EQ(powerUps_->activated[i].first, armor.ArmorPowerups[i].Get());
        EXPECT_EQ(powerUps_->activated[i].second, &car);
    }
}

// Both halves fall to the even number: 154.5 gives 154 and 158.5 gives 158. The second step again
// adds 4.5, taken from the levelled 150; 3% of the new 154 would be 4.62 and lead to 159.
TEST_F(PlayerStatsTest, TwoEqualHealthPowerupsAddTheSameAmountEachRoundedHalfToEven) {
    NewPlayerCar& car = ArmouredCar();
    PlayerStats& stats = car.playerStats;

    stats.EditCurrentHealthMax(1.0f, 0.03f);  // 150 + 150 x 0.03 = 154.5
    EXPECT_EQ(stats.CurrentMaxHealth(), 154);
    stats.EditCurrentHealthMax(1.0f, 0.03f);  // 154 + 4.5 = 158.5
    EXPECT_EQ(stats.CurrentMaxHealth(), 158);
    EXPECT_EQ(car.BaseMaxHealth, 158);
    EXPECT_EQ(stats.PreviousHealthMax, 158);
}

TEST_F(WeaponSceneTest, ADamagePowerupAddsToThePreviousDamageNotToTheFactoredReading) {
    Statics();
    Match(GameModeType::PVP);
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");  // 6 + 3.6
    WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;
    // Makes the reading differ from the stored damage: it is multiplied by 2 here and by 0.4 for
    // the versus match, so a stored 19 reads as 15.2.
    weapon.SecondaryDamageModifiers = 2.0f;

    car.playerStats.EditCurrentDamage(1.0f);  // 9.6 + 9.6 = 19.2
    EXPECT_EQ(weapon._CurrentDamage, 19.0f);
    EXPECT_EQ(weapon.PreviousCurrentDamage, 19.0f);
    EXPECT_FLOAT_EQ(weapon.CurrentDamage(), 19.0f * 2.0f * 0.4f);
    // Adding to the reading of 15.2 would give 24.8, rounded to 25; the expected 29 shows that the
    // stored 19 is the base.
    car.playerStats.EditCurrentDamage(1.0f);  // 9.6 + 19 = 28.6
    EXPECT_EQ(weapon._CurrentDamage, 29.0f);
}

TEST_F(WeaponSceneTest, DoubleAttackSpeedHalvesThePeriodAndDoublesTheRecoil) {
    Statics();
    Match();
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;
    EXPECT_FLOAT_EQ(weapon.GunRecoilAnimator->speed, 1.0f / 0.15f);

    // The modifier is a percentage with 100 as normal, so 200 turns the period of 0.15 s into 0.15
    // x 100 / 200 = 0.075 s.
    car.playerStats.SetAttackSpeedModifier(200.0f);
    EXPECT_FLOAT_EQ(weapon.CurrentAttackSpeed(), 0.075f);
    EXPECT_FLOAT_EQ(weapon.GunRecoilAnimator->speed, 1.0f / 0.075f);
}

TEST_F(PlayerStatsTest, ResetStatsRestoresTheLevelledValuesInItsOrder) {
    NewPlayerCar& car = ArmouredCar();
    PlayerStats& stats = car.playerStats;
    WeaponPrefabScripts& weapon = *stats.weaponScript;
    // Moves each value away from its levelled state, so that a step the reset leaves out shows up:
    // the maximum health, for one, goes from 150 to 165.
    stats.SetAttackSpeedModifier(150.0f);
    stats.EditCurrentDamage(1.0f);
    stats.EditCurrentHealthMax(1.0f, 0.1f);
    weapon.currentBulletAmount = 4.0f;
    stats.currentBumpingDamage = 33.0f;

    // What the full heal finds already reset, and what it finds still to come.
    std::vector<std::string> seenAtTheHeal;
    // Runs inside ResetStats, when the full heal is reported as a hit by the car on itself. The
    // value of 150 shows that the heal already uses the restored maximum and not 165.
    car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>([&](float value, DamageType type,
                                                                               NewCarClass* hitter) {
        EXPECT_EQ(value, 150.0f);
        EXPECT_EQ(type, DamageType::Healing);
        EXPECT_EQ(hitter, &car);
        seenAtTheHeal = {std::to_string(weapon.CurrentAttackSpeed()), std::to_string(weapon._CurrentDamage),
                         std::to_string(stats.CurrentMaxHealth()), std::to_string(weapon.currentBulletAmount),
                         std::to_string(stats.currentBumpingDamage)};
    }));
    stats.ResetStats();

    // Speed, damage and maximum health are already restored at the heal, while the bullets (4) and
    // bumping damage (33) still have their changed values. Had the callback not run, the list
    // would be empty and this would fail.
    EXPECT_EQ(seenAtTheHeal, (std::vector<std::string>{std::to_string(0.15f), std::to_string(6.0f + 3.6f),
                                                       std::to_string(150.0f), std::to_string(4.0f),
                                                       std::to_string(33.0f)}));
    EXPECT_EQ(stats.AttackSpeedModifier(), 100.0f);
    EXPECT_EQ(weapon.currentBulletAmount, 1.0f);
    EXPECT_EQ(stats.currentBumpingDamage, 0.0f) << "not the car asset's bumping damage";
}

}  // namespace
}  // namespace combat::testing
