#pragma once
// The progression formulas: the stats of cars, weapons and armours by level. Reached through the
// single instance kept across scenes; the stats are the formulas the game shares with the backend
// (common/rules/StatFormulas.h tells how each is worked out).

#include "common/Singleton.h"

class Equations : public Brackwyn::Common::InstancerPersistant<Equations> {
public:
    static int CarHPUpgrade(float baseHealth, int currentPlayerLevel, int HPIncrement, float Modifier);
    static int CarDamageUpgrade(int baseDamage, int currentLevel, int dmgMulti, int dmgInc);
    // Meant for levels from 2; level 1 is the base damage itself.
    static int WeaponDamageUpgrade(float baseDamage, float modifier, float baseIncrementDamage,
                                   int currentLevel);
    static int ArmorUpgrade(float baseArmor, int currentLevel, float incrementBase);
};
