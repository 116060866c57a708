/*
 * Checks what weapons share whatever they fire: the list of cars in range, the angles of a fan,
 * the damage calculation and the link to a match. The range list is tested twice, first by calling
 * the trigger steps directly in a chosen order, then by letting physics find the cars. The fan is
 * plain arithmetic and needs no scene, while the damage and match tests depend on whether a match
 * exists when the weapon is made or read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "combat/tests/WeaponScene.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

// What happens to the range list, in order.
enum class Step {
    EnterA,       // car A's collider enters the range sphere
    EnterB,       // car B's
    EnterOwner,   // the owner's own collider
    LeaveA,       // car A's collider leaves it
    DieA,         // car A is marked dead (no event)
    EarlyDeathA,  // car A's death begins: its early-death event
    OwnerDies,    // the owner's death
};

// A sequence of events and the state it must leave behind. The subscription is checked beside the
// list because the two must stay in step: a listed car is listened to, and one taken off is not.
struct RangeCase {
    std::string name;
    std::vector<Step> steps;
    std::vector<char> listed;  // 'A', 'B' in list order
    bool aSubscribed;          // the weapon still hears of A's early death
};

class RangeListTable : public WeaponSceneTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(RangeListTable, TheListFollowsTheTriggerAndTheCarsDeaths) {
    const RangeCase& c = GetParam();
    Statics();
    Match();
    NewPlayerCar& owner = ArmedCar("Weapons/FastMachineGun");
    // Target wants somewhere to record hits; nothing here reads them.
    std::vector<Hit> ignored;
    NewPlayerCar& a = Target(5, 5, ignored);
    NewPlayerCar& b = Target(-5, 5, ignored);
    WeaponPrefabScripts& weapon = *owner.playerStats.weaponScript;
    const auto collider = [](NewPlayerCar& car) -> engine::Collider& {
        return *car.GetComponent<engine::Collider>();
    };

    // The steps call the weapon directly and no tick runs, so physics cannot add entries or change
    // the order in between.
    for (const Step step : c.steps) {
        switch (step) {
            case Step::EnterA:
                weapon.TriggerEnterStep(collider(a));
                break;
            case Step::EnterB:
                weapon.TriggerEnterStep(collider(b));
                break;
            case Step::EnterOwner:
                weapon.TriggerEnterStep(collider(owner));
                break;
            case Step::LeaveA:
                weapon.TriggerExitStep(collider(a));
                break;
            case Step::DieA:
                a.SetDead(true);
                break;
            case Step::EarlyDeathA:
                // The event carries the dying car, which lets the weapon find the entry to remove
                // while other cars stay listed.
                a.callOnDeathEarlyWithEnemyClass.Raise(&a);
                break;
            case Step::OwnerDies:
                owner.CallOnDeath.Raise();
                break;
        }
    }

    std::vector<char> listed;
    for (const engine::Ref<NewCarClass>& entry : weapon.EnemiesInsideRange) {
        // A listed car that is neither target, such as the owner, shows as '?' and fails the
        // comparison instead of going unnoticed.
        listed.push_back(entry.Get() == &a ? 'A' : entry.Get() == &b ? 'B' : '?');
    }
    EXPECT_EQ(listed, c.listed);
    // The count must be exactly 1, so a car that enters twice may not be subscribed to twice.
    EXPECT_EQ(a.callOnDeathEarlyWithEnemyClass.Count(), c.aSubscribed ? 1u : 0u);
}

// Being dead matters on the way in but not on the way out: a dead car is refused entry, yet one
// that died while listed must still be removed when its collider leaves, or it would stay on the
// list.
INSTANTIATE_TEST_SUITE_P(
    EntriesExitsAndDeaths, RangeListTable,
    ::testing::Values(
        RangeCase{"cars are listed in order of entry", {Step::EnterB, Step::EnterA}, {'B', 'A'}, true},
        RangeCase{"a car entering twice is listed once", {Step::EnterA, Step::EnterA}, {'A'}, true},
        RangeCase{"the owners own collider is never listed", {Step::EnterOwner, Step::EnterA}, {'A'}, true},
        RangeCase{"a dead car entering is not listed", {Step::DieA, Step::EnterA}, {}, false},
        RangeCase{"a car leaving is taken off", {Step::EnterA, Step::EnterB, Step::LeaveA}, {'B'}, false},
        RangeCase{"a listed car leaving while dead is still taken off",
                  {Step::EnterA, Step::DieA, Step::LeaveA},
                  {},
                  false},
        RangeCase{"an early death takes the car and the subscription off",
                  {Step::EnterA, Step::EnterB, Step::EarlyDeathA},
                  {'B'},
                  false},
        RangeCase{
            "the owners death empties the list", {Step::EnterA, Step::EnterB, Step::OwnerDies}, {}, false}),
    engine::testing::CaseName{});

TEST_F(WeaponSceneTest, TheRangeSphereListsTheCarsPhysicsFindsInsideItsRadius) {
    Arena();
    Statics();
    Match();
    NewPlayerCar& owner = ArmedCar("Weapons/FastMachineGun");  // range 18
    std::vector<Hit> ignored;
    // Against a radius of 18, the cars at 12 ahead and 10 to the side are inside and the one at 30
    // is not. The car at the side shows that range is not limited to what lies ahead.
    NewPlayerCar& near = Target(0, 12, ignored);
    Target(0, 30, ignored);
    NewPlayerCar& side = Target(10, 0, ignored);
    WeaponPrefabScripts& weapon = *owner.playerStats.weaponScript;
    EXPECT_EQ(weapon.RangeCollider->Radius(), 18.0f);
    EXPECT_EQ(weapon.Owner().Layer(), owner.Owner().Layer()) << "the weapon takes its car's layer";

    // Physics has to run before the list is read, since the cars enter it through trigger events
    // and not when they are placed.
    RunFor(0.1);

    std::vector<NewCarClass*> listed;
    for (const engine::Ref<NewCarClass>& entry : weapon.EnemiesInsideRange) {
        listed.push_back(entry.Get());
    }
    // The order in which physics reports the cars is not part of what is tested, so both lists are
    // sorted by address before they are compared.
    std::sort(listed.begin(), listed.end());
    std::vector<NewCarClass*> expected{&near, &side};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

struct FanCase {
    std::string name;
    float count;
    std::vector<float> offsets;  // with a step of 10
};

// FanStart is static and works on its two arguments alone, so these cases use no weapon scene.
class FanTable : public ::testing::TestWithParam<FanCase> {};

TEST_P(FanTable, TheFanIsCentredOnTheForward) {
    const FanCase& c = GetParam();
    std::vector<float> offsets;
    // FanStart gives the distance from the centre to the first bullet as a positive number. For
    // four bullets it is 15, and steps of 10 from -15 give -15, -5, 5 and 15.
    const float start = WeaponPrefabScripts::FanStart(c.count, 10.0f);
    // The index is compared with the fractional count, so 2.5 admits 0, 1 and 2. The start must
    // then be that of three bullets, 10; a start worked out from 2.5 itself would be 7.5 and leave
    // the fan off centre at -7.5, 2.5 and 12.5.
    for (int i = 0; static_cast<float>(i) < c.count; ++i) {
        offsets.push_back(-start + 10.0f * static_cast<float>(i));
    }
    EXPECT_EQ(offsets, c.offsets);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FanTable,
    ::testing::Values(FanCase{"one", 1.0f, {0}}, FanCase{"two", 2.0f, {-5, 5}},
                      FanCase{"three", 3.0f, {-10, 0, 10}}, FanCase{"four", 4.0f, {-15, -5, 5, 15}},
                      FanCase{"two and a half fire three as an odd count", 2.5f, {-10, 0, 10}}),
    engine::testing::CaseName{});

// An empty match means that no match is created at all, which is a case of its own beside the two
// modes.
struct DamageCase {
    std::string name;
    std::optional<GameModeType> match;
    float secondary;
    float expected;  // of a stored damage of 10
};

class CurrentDamageTable : public WeaponSceneTest, public ::testing::WithParamInterface<DamageCase> {};

// Damage is stored plain and the factors are applied on reading. In a versus match with a modifier
// of 1.5, a stored 10 reads as 10 * 1.5 * 0.4 = 6.
TEST_P(CurrentDamageTable, TheStoredDamageTimesTheModifiersAndTheVersusFactor) {
    const DamageCase& c = GetParam();
    if (c.match) {
        Match(*c.match);
    }
    Statics();
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    WeaponPrefabScripts& weapon = *car.playerStats.weaponScript;

    weapon.SetCurrentDamage(10.0f);
    weapon.SecondaryDamageModifiers = c.secondary;

    EXPECT_FLOAT_EQ(weapon.CurrentDamage(), c.expected);
    // The stored values must stay at 10 whatever the modifiers are; saving the modified result
    // would apply the factors again at the next reading.
    EXPECT_EQ(weapon._CurrentDamage, 10.0f);
    EXPECT_EQ(weapon.PreviousCurrentDamage, 10.0f);
    EXPECT_EQ(car.BaseDamage, 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Matches, CurrentDamageTable,
                         ::testing::Values(DamageCase{"wave match", GameModeType::PVE, 1.0f, 10.0f},
                                           DamageCase{"versus match", GameModeType::PVP, 1.0f, 4.0f},
                                           DamageCase{"wave match boosted", GameModeType::PVE, 1.5f, 15.0f},
                                           DamageCase{"versus match boosted", GameModeType::PVP, 1.5f, 6.0f},
                                           DamageCase{"no match reads as outside a versus match",
                                                      std::nullopt, 1.5f, 15.0f}),
                         engine::testing::CaseName{});

// The link to a match is made once, while the weapon is set up. A weapon made earlier still has
// its owner but is not subscribed when a match appears later, so only the second car raises the
// count to 1.
TEST_F(WeaponSceneTest, OnlyAMatchGetsTheWeaponsUpdateSubscribedAndItsPowerupsApplied) {
    Statics();
    NewPlayerCar& alone = ArmedCar("Weapons/FastMachineGun");
    EXPECT_EQ(alone.playerStats.weaponScript->WeaponOwner.Get(), &alone);
    testkit::StandInMatch& match = Match();
    EXPECT_EQ(match.OnGameManagerUpdate.Count(), 0u) << "the weapon made before the match";

    ArmedCar("Weapons/FastMachineGun", 10, 0);
    EXPECT_EQ(match.OnGameManagerUpdate.Count(), 1u);
}

}  // namespace
}  // namespace combat::testing
