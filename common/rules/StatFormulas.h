#pragma once
// The stats of cars, weapons and armours by level: the one copy of these formulas, which the game
// (profile's Equations, combat's player stats) and the backend must agree on. Plain functions of their
// arguments, without engine types. Everything is computed in single precision, and "rounded up" means
// the smallest integer not below the value.

namespace Brackwyn::Common::Rules {

// Rounded up: baseHealth + level^modifier x hpIncrement.
int CarHPUpgrade(float baseHealth, int level, int hpIncrement, float modifier);
// Rounded up: baseDamage + (1 - 2^(-10 (level - 1) / 100)) x damageMultiplier; then damageIncrement x
// (level - 1) added. The curve is 0 at level 1 and nears damageMultiplier as the level grows.
int CarDamageUpgrade(int baseDamage, int level, int damageMultiplier, int damageIncrement);
// Rounded up: baseDamage + (1 - 2^(-10 (level - 2) / 100)) x modifier
//             + (level - 1) x incrementBase x 0.01 x baseDamage.
// Meant for levels from 2, where the curve is 0; level 1 is the base damage itself.
int WeaponDamageUpgrade(float baseDamage, float modifier, float incrementBase, int level);
// Rounded up: baseArmor + x^2, with x = level x 0.01 x incrementBase x baseArmor.
// Meant for levels from 2; level 1 is the base armour rounded up.
int ArmorUpgrade(float baseArmor, int level, float incrementBase);

// The gold and the resources that move a stat from `currentValue` to `nextValue`: rounded up
// (nextValue - currentValue) x baseGold, and rounded up 1 + (nextValue - currentValue) x baseResource,
// so a step with no gain still costs one resource.
int GoldCost(float nextValue, float currentValue, float baseGold);
int ResourceCost(float nextValue, float currentValue, float baseResource);

// The gems for finishing a mission set in `round`: 4 + modifier x (round x baseSetReward) rounded up,
// where a value less than 0.001 above a whole number counts as that number.
int MissionSetReward(int round, int baseSetReward, float modifier);
// The gems for the next round of sets: rounded up setReward x 3 / 5.
int NextMissionRoundPrice(int setReward);

// The gems of a revive on `wave` of a stage whose best wave so far is `highestWave`: none while the
// tutorial's first run is played (tutorial stage 0 or below), 50 past the best, else 25.
int ReviveGemPrice(int activeTutorialStage, int wave, int highestWave);

// The experience total at which a level begins: xpBase x level x (level - 1); 0 for level 0 or less.
int LevelStartXP(int level, int xpBase);
// The level a total reaches, the inverse of LevelStartXP: every total from its start up to the next
// level's start, less one. Valid for totals up to 2147483647 / (4 x xpBase).
int LevelOfXP(int xp, int xpBase);

// The gems an in-app product grants: multiplier x amount, rounded up.
int ProductGems(float multiplier, int amount);
// A purchase's price counted in whole dollars, as the running total of purchases counts it: the
// nearest whole number, a half going to the even one (2.5 counts 2, 3.5 counts 4).
int PurchaseDollars(float price);

}  // namespace Brackwyn::Common::Rules
