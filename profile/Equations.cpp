#include "profile/Equations.h"

#include <cmath>

namespace {

int RoundUp(float value) {
    return static_cast<int>(std::ceil(value));
}

// 1 - 2^(-10 x steps / 100): 0 after no steps, rising toward 1.
float Curve(int steps) {
    return 1.0f - std::pow(2.0f, static_cast<float>(-10 * steps) / 100.0f);
}

}  // namespace

int Equations::CarHPUpgrade(float baseHealth, int currentPlayerLevel, int HPIncrement, float Modifier) {
    return RoundUp(baseHealth + std::pow(static_cast<float>(currentPlayerLevel), Modifier) *
                                    static_cast<float>(HPIncrement));
}

int Equations::CarDamageUpgrade(int baseDamage, int currentLevel, int dmgMulti, int dmgInc) {
    const int curved =
        RoundUp(static_cast<float>(baseDamage) + Curve(currentLevel - 1) * static_cast<float>(dmgMulti));
    return curved + dmgInc * (currentLevel - 1);
}

int Equations::WeaponDamageUpgrade(float baseDamage, float modifier, float baseIncrementDamage,
                                   int currentLevel) {
    const float linear = static_cast<float>(currentLevel - 1) * baseIncrementDamage * 0.01f * baseDamage;
    return RoundUp(baseDamage + Curve(currentLevel - 2) * modifier + linear);
}

int Equations::ArmorUpgrade(float baseArmor, int currentLevel, float incrementBase) {
    const float x = static_cast<float>(currentLevel) * 0.01f * incrementBase * baseArmor;
    return RoundUp(baseArmor + x * x);
}
