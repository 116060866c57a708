#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/tests/core/CaseName.h"
#include "profile/Equations.h"

namespace {

// The expected values were worked out apart from the code, by a short Python script that rounds
// every operation to single precision as the game does (struct.pack("f", ...) after each step,
// powers taken in double and then rounded). None of the sums lies closer than 0.04 to the integer it
// is rounded up to, except where level 1 makes the curve or the power exact.
struct UpgradeCase {
    std::string name;
    std::function<int(int level)> formula;
    int level;
    int expected;
};

void PrintTo(const UpgradeCase& c, std::ostream* out) {
    *out << c.name;
}

int CarHealth(int level) {
    return Equations::CarHPUpgrade(250.0f, level, 12, 1.3f);
}
int CarDamage(int level) {
    return Equations::CarDamageUpgrade(18, level, 40, 3);
}
int WeaponDamage(int level) {
    return Equations::WeaponDamageUpgrade(12.5f, 45.0f, 3.0f, level);
}
// With the experience curve's scale of 80, the level that a total just below and at each start gives.
int LevelOfStart(int level) {
    return Equations::ReturnLevel(Equations::ReturnXP(level));
}
int LevelBelowStart(int level) {
    return Equations::ReturnLevel(Equations::ReturnXP(level) - 1);
}
int ArmorHealth(int level) {
    return Equations::ArmorUpgrade(120.2f, level, 2.5f);
}

class UpgradeTable : public ::testing::TestWithParam<UpgradeCase> {};

TEST_P(UpgradeTable, GivesTheStatOfTheLevel) {
    EXPECT_EQ(GetParam().formula(GetParam().level), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    LevelsOneTwoFiftyAndAHundred, UpgradeTable,
    ::testing::Values(
        UpgradeCase{"car health 1", CarHealth, 1, 262},  // 250 + 1 x 12
        UpgradeCase{"car health 2", CarHealth, 2, 280}, UpgradeCase{"car health 50", CarHealth, 50, 2191},
        UpgradeCase{"car health 100", CarHealth, 100, 5028},
        UpgradeCase{"car damage 1", CarDamage, 1, 18},  // the base, whatever the rest
        UpgradeCase{"car damage 2", CarDamage, 2, 24}, UpgradeCase{"car damage 50", CarDamage, 50, 204},
        UpgradeCase{"car damage 100", CarDamage, 100, 355},
        UpgradeCase{"weapon damage 1", WeaponDamage, 1, 10},  // below the base: level 1
        UpgradeCase{"weapon damage 2", WeaponDamage, 2, 13},  // is not meant for it
        UpgradeCase{"weapon damage 50", WeaponDamage, 50, 75},
        UpgradeCase{"weapon damage 100", WeaponDamage, 100, 95}, UpgradeCase{"armor 1", ArmorHealth, 1, 130},
        UpgradeCase{"armor 2", ArmorHealth, 2, 157}, UpgradeCase{"armor 50", ArmorHealth, 50, 22696},
        UpgradeCase{"armor 100", ArmorHealth, 100, 90421},
        UpgradeCase{"start of level 0", Equations::ReturnXP, 0, 0},
        UpgradeCase{"start of level -3", Equations::ReturnXP, -3, 0},
        UpgradeCase{"start of level 1", Equations::ReturnXP, 1, 0},
        UpgradeCase{"start of level 2", Equations::ReturnXP, 2, 160},
        UpgradeCase{"start of level 7", Equations::ReturnXP, 7, 3360},
        UpgradeCase{"next start after level 0", Equations::ReturnRequiredXP, 0, 0},
        UpgradeCase{"level of 0", Equations::ReturnLevel, 0, 1},
        UpgradeCase{"level of 159", Equations::ReturnLevel, 159, 1},
        UpgradeCase{"level at the start of 2", LevelOfStart, 2, 2},
        UpgradeCase{"level at the start of 290", LevelOfStart, 290, 290},
        UpgradeCase{"level below the start of 3", LevelBelowStart, 3, 2},
        UpgradeCase{"level below the start of 100", LevelBelowStart, 100, 99}),
    engine::testing::CaseName{});

}  // namespace
