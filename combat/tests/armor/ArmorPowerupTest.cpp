/*
 * Tests what picking an armour power-up does to a car: which behaviour it adds, how a repeated
 * pick strengthens that behaviour, and where it lands in ArmorBehaviourList. Pick adjusts an
 * asset, creates its power-up, initialises it and activates it on the car, and the tests then read
 * the car's list, components or stats. Bumping armour and the base power-up are the exceptions
 * that leave the list empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/armor/ArmorPowerup.h"
#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/tests/CarScene.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

class ArmorPowerupTest : public CarSceneTest {
protected:
    // A pick of the pack's armour power-up, as the power-up manager applies one, with its strength and
    // priority changed to the test's.
    void Pick(NewPlayerCar& car, const std::string& id, int effect, int priority = 1) {
        // This is the asset held by the content, not a copy, so the changed values stay for later
        // lookups in the same test.
        ArmorPowerupScriptable& asset = *content_->FindAsset<ArmorPowerupScriptable>(id);
        asset.EffectValue = effect;
        asset.ArmorPriority = priority;
        const std::unique_ptr<PowerUpBehaviour> behaviour = asset.CreatePowerupBehaviour();
        // Must come before activation, which is given only the car and so relies on the data
        // stored here.
        behaviour->Initialize(asset);
        // The power-up is destroyed when Pick returns, so whatever it leaves on the car must not
        // depend on it.
        behaviour->ActivatePowerUp(car);
    }
};

struct StackCase {
    std::string name;
    std::string asset;
    std::vector<int> picks;  // the effect value of each pick, in order
    int strength;            // the one behaviour's value after them
};

class ArmorStackTable : public ArmorPowerupTest, public ::testing::WithParamInterface<StackCase> {};

// Picks add up and are then held within the kind's bounds: evasion 30 + 80 = 110 becomes 100, and
// shield 3 - 5 = -2 becomes 0. Reflection may go negative, so -90 - 90 = -180 stops at -100
// instead of 0.
TEST_P(ArmorStackTable, LaterPicksStrengthenTheOneBehaviourWithinItsBounds) {
    const StackCase& c = GetParam();
    Match();
    NewPlayerCar& car = Car();
    for (const int effect : c.picks) {
        Pick(car, c.asset, effect);
    }
    // Has to stop the test on failure, because the next line indexes the first entry.
    ASSERT_EQ(car.ArmorBehaviourList.size(), 1u) << "one behaviour however often it is picked";
    EXPECT_EQ(car.ArmorBehaviourList[0]->EffectValue, c.strength);
}

INSTANTIATE_TEST_SUITE_P(
    SixKinds, ArmorStackTable,
    ::testing::Values(
        StackCase{"evasion of 30 and 80 stops at 100", "Powerups/Armor/Evasion", {30, 80}, 100},
        StackCase{"two shields of 60 last 100 s", "Powerups/Armor/Shield", {60, 60}, 100},
        StackCase{"a negative shield pick never goes below 0", "Powerups/Armor/Shield", {3, -5}, 0},
        StackCase{"a negative reduction pick lowers it", "Powerups/Armor/BulletReduction", {25, -5}, 20},
        StackCase{"reflection stops at -100", "Powerups/Armor/Reflection", {-90, -90}, -100},
        StackCase{"regeneration adds up", "Powerups/Armor/HealthRegen", {50, 30}, 80},
        StackCase{"status reduction adds up", "Powerups/Armor/StatusDurationReduction", {50, 20}, 70}),
    engine::testing::CaseName{});

// Picks of the same kind merge only when their damage type matches too: 20 for Bullet stays alone,
// while 20 and 15 for Fire become 35.
TEST_F(ArmorPowerupTest, EachDamageTypeHasItsOwnReductionAndASecondPickOfATypeStrengthensIt) {
    Match();
    NewPlayerCar& car = Car();
    auto& reduction =
        *content_->FindAsset<DamageReductionArmorPowerupScriptable>("Powerups/Armor/BulletReduction");
    Pick(car, "Powerups/Armor/BulletReduction", 20);
    // Retypes the shared asset after the first pick. The first behaviour must keep Bullet, which
    // shows that it holds its own copy of the type.
    reduction.DamageReductionType = DamageType::Fire;
    Pick(car, "Powerups/Armor/BulletReduction", 20);
    Pick(car, "Powerups/Armor/BulletReduction", 15);

    const std::vector<DamageReductionArmorBehaviour*> behaviours =
        car.Owner().GetComponents<DamageReductionArmorBehaviour>();
    ASSERT_EQ(behaviours.size(), 2u);
    EXPECT_EQ(behaviours[0]->DamageReductionType, DamageType::Bullet);
    EXPECT_EQ(behaviours[0]->EffectValue, 20);
    EXPECT_EQ(behaviours[1]->DamageReductionType, DamageType::Fire);
    EXPECT_EQ(behaviours[1]->EffectValue, 35);
}

// Evasion at 3 comes first but ends last; the two at 5 keep the order in which they were picked.
TEST_F(ArmorPowerupTest, ANewBehaviourGoesBeforeLowerPrioritiesAndAfterEqualOnes) {
    Match();
    NewPlayerCar& car = Car();
    Pick(car, "Powerups/Armor/Evasion", 10, 3);
    Pick(car, "Powerups/Armor/HealthRegen", 10, 5);
    Pick(car, "Powerups/Armor/StatusDurationReduction", 10, 5);

    ASSERT_EQ(car.ArmorBehaviourList.size(), 3u);
    EXPECT_EQ(car.ArmorBehaviourList[0]->ArmorMechanicType, ArmorTypes::HealthRegen);
    EXPECT_EQ(car.ArmorBehaviourList[1]->ArmorMechanicType, ArmorTypes::StatusDurationReduction);
    EXPECT_EQ(car.ArmorBehaviourList[2]->ArmorMechanicType, ArmorTypes::Evasion);
}

TEST_F(ArmorPowerupTest, AReflectionNotAllowedInVersusDoesNothingThereAndWorksInTheWaveMode) {
    for (const GameModeType type : {GameModeType::PVP, GameModeType::PVE}) {
        SCOPED_TRACE(std::string(engine::EnumName(type)));
        Match(type);
        NewPlayerCar& car = Car();
        // Guards the premise: if the asset were allowed in versus, the empty list expected below
        // would make no sense.
        ASSERT_FALSE(content_->FindAsset<ArmorPowerupScriptable>("Powerups/Armor/Reflection")->AllowedInPVP);
        Pick(car, "Powerups/Armor/Reflection", 20);
        EXPECT_EQ(car.ArmorBehaviourList.size(), type == GameModeType::PVP ? 0u : 1u);
    }
}

TEST_F(ArmorPowerupTest, BumpingPicksAddWithoutLimitAndTheBaseKindChangesNothing) {
    Match();
    NewPlayerCar& car = Car();
    // The gain is measured against this value, so the car's own starting damage does not matter.
    const float before = car.playerStats.currentBumpingDamage;
    for (int i = 0; i < 3; ++i) {
        Pick(car, "Powerups/Armor/BumpingPlating", 60);
    }
    // Three picks of 60 give 180, with no stop at 100 as evasion and shields have.
    EXPECT_FLOAT_EQ(car.playerStats.currentBumpingDamage - before, 180.0f);
    EXPECT_TRUE(car.ArmorBehaviourList.empty());

    const ArmorPowerupScriptable& data =
        *content_->FindAsset<ArmorPowerupScriptable>("Powerups/Armor/Evasion");
    // Even with an evasion's data the base class adds nothing; adding a behaviour is left to the
    // derived kinds.
    ArmorPowerup base;
    base.Initialize(data);
    base.ActivatePowerUp(car);
    EXPECT_TRUE(car.ArmorBehaviourList.empty());
}

}  // namespace
}  // namespace combat::testing
