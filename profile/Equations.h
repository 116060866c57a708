#pragma once
// The progression formulas: the stats of cars, weapons and armours by level. Reached through the
// single instance kept across scenes; these formulas depend on their arguments alone. Everything is
// computed in single precision, and "rounded up" means the smallest integer not below the value.

#include "common/Singleton.h"

class Equations : public Brackwyn::Common::InstancerPersistant<Equations> {
public:
    // Rounded up: baseHealth + level^Modifier x HPIncrement.
    static int CarHPUpgrade(float baseHealth, int currentPlayerLevel, int HPIncrement, float Modifier);
    // Rounded up: baseDamage + (1 - 2^(-10 (level - 1) / 100)) x dmgMulti; then dmgInc x (level - 1)
    // added. The curve is 0 at level 1 and nears dmgMulti as the level grows.
    static int CarDamageUpgrade(int baseDamage, int currentLevel, int dmgMulti, int dmgInc);
    // Rounded up: baseDamage + (1 - 2^(-10 (level - 2) / 100)) x modifier
    //             + (level - 1) x baseIncrementDamage x 0.01 x baseDamage.
    // Meant for levels from 2, where the curve is 0; level 1 is the base damage itself.
    static int WeaponDamageUpgrade(float baseDamage, float modifier, float baseIncrementDamage,
                                   int currentLevel);
    // Rounded up: baseArmor + x^2, with x = level x 0.01 x incrementBase x baseArmor.
    static int ArmorUpgrade(float baseArmor, int currentLevel, float incrementBase);
};
