#include "common/rules/StatFormulas.h"

#include <cmath>

namespace Brackwyn::Common::Rules {
namespace {

int RoundUp(float value) {
    return static_cast<int>(std::ceil(value));
}

// 1 - 2^(-10 x steps / 100): 0 after no steps, rising toward 1.
float Curve(int steps) {
    return 1.0f - std::pow(2.0f, static_cast<float>(-10 * steps) / 100.0f);
}

}  // namespace

int CarHPUpgrade(float baseHealth, int level, int hpIncrement, float modifier) {
    return RoundUp(baseHealth +
                   std::pow(static_cast<float>(level), modifier) * static_cast<float>(hpIncrement));
}

int CarDamageUpgrade(int baseDamage, int level, int damageMultiplier, int damageIncrement) {
    const int curved =
        RoundUp(static_cast<float>(baseDamage) + Curve(level - 1) * static_cast<float>(damageMultiplier));
    return curved + damageIncrement * (level - 1);
}

int WeaponDamageUpgrade(float baseDamage, float modifier, float incrementBase, int level) {
    const float linear = static_cast<float>(level - 1) * incrementBase * 0.01f * baseDamage;
    return RoundUp(baseDamage + Curve(level - 2) * modifier + linear);
}

int ArmorUpgrade(float baseArmor, int level, float incrementBase) {
    const float x = static_cast<float>(level) * 0.01f * incrementBase * baseArmor;
    return RoundUp(baseArmor + x * x);
}

int GoldCost(float nextValue, float currentValue, float baseGold) {
    return RoundUp((nextValue - currentValue) * baseGold);
}

int ResourceCost(float nextValue, float currentValue, float baseResource) {
    return RoundUp(1.0f + (nextValue - currentValue) * baseResource);
}

int MissionSetReward(int round, int baseSetReward, float modifier) {
    const float reward = 4.0f + modifier * static_cast<float>(round * baseSetReward);
    const int roundedUp = RoundUp(reward);
    // Single precision leaves 4 + 0.6 x 20 at 16.0000019: that is 16, not 17.
    return std::fabs(reward - static_cast<float>(roundedUp)) >= 0.999f ? roundedUp - 1 : roundedUp;
}

int NextMissionRoundPrice(int setReward) {
    return RoundUp(static_cast<float>(setReward * 3) / 5.0f);
}

int ReviveGemPrice(int activeTutorialStage, int wave, int highestWave) {
    if (activeTutorialStage <= 0) {
        return 0;
    }
    return wave > highestWave ? 50 : 25;
}

int LevelStartXP(int level, int xpBase) {
    if (level <= 0) {
        return 0;
    }
    const float levelSquared =
        static_cast<float>(level) * static_cast<float>(level) * static_cast<float>(xpBase);
    return static_cast<int>(levelSquared - static_cast<float>(level * xpBase));
}

int LevelOfXP(int xp, int xpBase) {
    const float base = static_cast<float>(xpBase);
    const float root = std::sqrt(static_cast<float>(4 * xp * xpBase) + base * base);
    return static_cast<int>(std::floor((root + base) / static_cast<float>(2 * xpBase)));
}

int ProductGems(float multiplier, int amount) {
    return RoundUp(multiplier * static_cast<float>(amount));
}

int PurchaseDollars(float price) {
    return static_cast<int>(std::nearbyint(price));
}

}  // namespace Brackwyn::Common::Rules
