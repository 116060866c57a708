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

    // The experience total at which a level begins, and the one at which the next begins.
    static int ReturnXP(int level);
    static int ReturnRequiredXP(int level);
    // The level reached with that total.
    static int ReturnLevel(int currentXP);

    // Gold to move a stat from `currentVal` to `nextVal`, taken up to the next whole piece.
    static int GoldCost(float nextVal, float currentVal);

    static inline int XPBase = 80;         // the experience curve's scale, until the game data says otherwise
    static inline float BaseGold = 25.0f;  // gold a stat point costs, until the game data says otherwise
};
