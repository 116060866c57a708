/*
 * Hands the stat and level formulas to the shared rules and works out only the gold price itself.
 * XPBase is read on each call by both ReturnXP and ReturnLevel, so changing it moves the level
 * bounds and the level lookup together.
 */
#include "profile/Equations.h"

#include <cmath>

#include "common/rules/StatFormulas.h"

namespace Rules = Brackwyn::Common::Rules;

int Equations::CarHPUpgrade(float baseHealth, int currentPlayerLevel, int HPIncrement, float Modifier) {
    return Rules::CarHPUpgrade(baseHealth, currentPlayerLevel, HPIncrement, Modifier);
}

int Equations::CarDamageUpgrade(int baseDamage, int currentLevel, int dmgMulti, int dmgInc) {
    return Rules::CarDamageUpgrade(baseDamage, currentLevel, dmgMulti, dmgInc);
}

int Equations::WeaponDamageUpgrade(float baseDamage, float modifier, float baseIncrementDamage,
                                   int currentLevel) {
    return Rules::WeaponDamageUpgrade(baseDamage, modifier, baseIncrementDamage, currentLevel);
}

int Equations::ArmorUpgrade(float baseArmor, int currentLevel, float incrementBase) {
    return Rules::ArmorUpgrade(baseArmor, currentLevel, incrementBase);
}

int Equations::ReturnXP(int level) {
    return Rules::LevelStartXP(level, XPBase);
}

int Equations::ReturnRequiredXP(int level) {
    return ReturnXP(level + 1);
}

int Equations::ReturnLevel(int currentXP) {
    return Rules::LevelOfXP(currentXP, XPBase);
}

int Equations::GoldCost(float nextVal, float currentVal) {
    // Rounded up after the multiplication: at 25 gold a point, going from 10 to 12.5 costs 62.5,
    // so 63.
    return static_cast<int>(std::ceil((nextVal - currentVal) * BaseGold));
}
