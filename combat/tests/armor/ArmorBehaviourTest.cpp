/*
 * Tests how a car's armour behaviours change, stop or reflect a hit, and how the timed and
 * wave-driven kinds run between hits. The decision table fills ArmorBehaviourList through Add,
 * seeds the gameplay generator, calls DecideHit directly and compares the decision, the damage
 * sent back and whether a roll was drawn. The later tests take their armour from the pack's
 * power-ups through AddArmor and drive it by simulated time or wave events. Chance results are
 * predictable because FirstRoll replays the same seed on a generator of its own, so seeding must
 * come right before the step under test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/tests/CarScene.h"
#include "engine/core/Random.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/profile/IGameStatics.h"

namespace combat::testing {
namespace {

// Shared by FirstRoll and the tests that seed the gameplay generator; expected rolls match only
// while both use the same value.
constexpr std::uint32_t kSeed = 2024;

// The first roll the seeded gameplay generator makes.
int FirstRoll() {
    // Built afresh on each call, so asking for the roll never advances the gameplay generator and
    // gives the same number every time.
    return engine::RandomGenerator(kSeed).Next(0, 100);
}

constexpr int kAtRoll = 1000;  // an effect value that stands for the first roll itself

struct Armor {
    ArmorTypes kind;
    int priority;
    int effect;  // kAtRoll + n stands for the first roll + n
    // Read only for DamageReduction. Shield rows still spell it out, because positional
    // initialisation has to pass it to reach shieldUp.
    DamageType reductionType = DamageType::Bullet;
    bool shieldUp = false;
};

// None becomes a null hitter and Self the armoured car; the table expects a reflection to leave
// both alone.
enum class Hitter { None, Self, Other };

struct DecisionCase {
    std::string name;
    std::vector<Armor> armor;  // in the order the power-ups arrive
    float change;
    DamageType type;
    Hitter hitter;
    // HitOrMiss is true when the hit goes through, even with its damage reduced to 0, and false
    // when it was evaded or blocked.
    HitDecision decision;  // the text is only compared for a stopped hit
    // Negative like the damage itself: a reflection of 50 on a hit of -40 gives -20 here.
    float reflected;       // what the hitter took back; 0 for nothing
    bool rolled;           // the gameplay generator was drawn from
};

class ArmorTest : public CarSceneTest {
protected:
    // Sets up a behaviour by hand, so a row can choose any strength and priority without a pack
    // asset. Owner and priority are filled in before SortArmorBehaviourList, which places the
    // behaviour by priority; sorting first would place it by a default value.
    BaseArmorMechanicBehaviour& Add(NewPlayerCar& car, const Armor& armor) {
        BaseArmorMechanicBehaviour& behaviour = Make(car, armor);
        behaviour.ArmorOwner = car;
        behaviour.ArmorMechanicType = armor.kind;
        behaviour.ArmorPriority = armor.priority;
        // Values from 900 up are read as relative to the roll: 1000 becomes the roll itself and
        // 999 one less. A plain effect value must therefore stay below 900.
        behaviour.EffectValue =
            armor.effect >= kAtRoll - 100 ? FirstRoll() + (armor.effect - kAtRoll) : armor.effect;
        behaviour.SortArmorBehaviourList(behaviour);
        return behaviour;
    }

private:
    // Adds the component for the kind and fills in only the fields that kind alone has; the common
    // ones are left to Add. The car's scene object holds the component, and callers get a
    // reference.
    static BaseArmorMechanicBehaviour& Make(NewPlayerCar& car, const Armor& armor) {
        SceneObject& object = car.Owner();
        switch (armor.kind) {
            case ArmorTypes::DamageReduction: {
                auto& reduction = object.AddComponent<DamageReductionArmorBehaviour>();
                reduction.DamageReductionType = armor.reductionType;
                return reduction;
            }
            case ArmorTypes::Evasion:
                return object.AddComponent<EvasionArmorBehaviour>();
            case ArmorTypes::DamageReflection: {
                auto& reflection = object.AddComponent<DamageReflectionArmorBehaviour>();
                reflection.ReflectionColor = engine::Color{0.4f, 0.8f, 1.0f, 1.0f};
                return reflection;
            }
            case ArmorTypes::HealthRegen:
                return object.AddComponent<HealthRegenArmorBehaviour>();
            case ArmorTypes::Shield: {
                auto& shield = object.AddComponent<ShieldArmorBehaviour>();
                // Raised or lowered directly, so a decision row does not have to run through the
                // shield's down time first.
                shield.Shielded = armor.shieldUp;
                return shield;
            }
            case ArmorTypes::StatusDurationReduction:
                return object.AddComponent<StatusDurationReductionArmorBehaviour>();
            // Leaves the switch and gets a plain base behaviour from the return below.
            case ArmorTypes::BumpingArmor:
                break;
        }
        return object.AddComponent<BaseArmorMechanicBehaviour>();
    }
};

class ArmorDecisionTable : public ArmorTest, public ::testing::WithParamInterface<DecisionCase> {};

// Behaviours are asked from the highest priority down. A reduction at 5 and a reflection at 1,
// both of 50, turn -40 into -20 and then send back -10, while the car still takes -20. Reductions
// count from the incoming hit, not from what is left: two of 25 take 10 each and leave -20, not
// -22.5. Shares of 70 and 60 add up to 130 percent, and the result stops at 0 instead of healing.
TEST_P(ArmorDecisionTable, BehavioursAnswerAHitInPriorityOrder) {
    const DecisionCase& c = GetParam();
    Match();
    NewPlayerCar& car = Car();
    NewPlayerCar& other = Car(true, {10, 0, 0});
    InPlay(other);  // so that what is reflected reaches it
    for (const Armor& armor : c.armor) {
        // Added in the row's order, which often differs from the priority order, so the rows also
        // depend on the sorting.
        Add(car, armor);
    }
    // Keeps each value apart instead of summing them, so a hit reflected twice in smaller parts
    // would not pass as one.
    std::vector<float> reflected;
    other.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&reflected, &car](float value, DamageType type, NewCarClass* hitter) {
            EXPECT_EQ(type, DamageType::Reflection);
            EXPECT_EQ(hitter, &car);
            reflected.push_back(value);
        }));
    // Seeded after the armour is in place, so that nothing drawn during set-up can shift the roll
    // that the decision sees.
    IGameStatics::SeedGameplayRandom(kSeed);
    NewCarClass* hitter = c.hitter == Hitter::Other ? &other : c.hitter == Hitter::Self ? &car : nullptr;

    // Asks for the decision alone instead of sending the hit through the car, so what is compared
    // is the list's answer and nothing applied afterwards. A reflection is still delivered to the
    // hitter during this call, even when a later shield blocks: reflection at 5 and shield at 1
    // give -20 back and then "Block".
    const HitDecision decision =
        BaseArmorMechanicBehaviour::DecideHit(car.ArmorBehaviourList, c.change, hitter, c.type);

    EXPECT_EQ(decision.HitOrMiss, c.decision.HitOrMiss);
    EXPECT_FLOAT_EQ(decision.FloatValueToPrint, c.decision.FloatValueToPrint);
    if (!c.decision.HitOrMiss) {
        EXPECT_EQ(decision.StringValueToPrint, c.decision.StringValueToPrint);
    }
    // An expected 0 means that the hitter's event was not raised at all, not that it was raised
    // with 0.
    EXPECT_EQ(reflected, c.reflected == 0.0f ? std::vector<float>{} : std::vector<float>{c.reflected});
    if (c.reflected != 0.0f) {
        // Stops the test here when no text was shown, since front() on an empty vector is
        // undefined.
        ASSERT_FALSE(texts_->shown.empty());
        EXPECT_EQ(texts_->shown.front().text, "Reflect");
        EXPECT_EQ(texts_->shown.front().type, IDamageTextScript::Type::Custom);
        EXPECT_EQ(texts_->shown.front().color, (engine::Color{0.4f, 0.8f, 1.0f, 1.0f}));
    }
    // If nothing was drawn, this draw is the seed's first and equals FirstRoll; after one roll it
    // is the second. That works only because the first two draws of kSeed differ, so a new seed
    // has to keep that property.
    EXPECT_EQ(IGameStatics::GameplayRandom().Next(0, 100) == FirstRoll(), !c.rolled)
        << "the generator was drawn from exactly when a roll was due";
}

// The result of an untouched hit of -40, shared by the rows whose armour does not apply.
const HitDecision kThrough40{"", -40.0f, true};

// Each chance roll is the seeded generator's first; kAtRoll places an evasion exactly at it.
INSTANTIATE_TEST_SUITE_P(
    SixBehaviours, ArmorDecisionTable,
    ::testing::Values(
        DecisionCase{"no armour lets the hit through",
                     {},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a reduction of the hit's type takes its share",
                     {{ArmorTypes::DamageReduction, 1, 25}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"", -30, true},
                     0,
                     false},
        DecisionCase{"a reduction of every type takes its share of any",
                     {{ArmorTypes::DamageReduction, 1, 25, DamageType::All}},
                     -40,
                     DamageType::Laser,
                     Hitter::Other,
                     {"", -30, true},
                     0,
                     false},
        DecisionCase{"a typed and an every-type reduction past a hit's whole take it all but never heal",
                     {{ArmorTypes::DamageReduction, 2, 70, DamageType::Bullet},
                      {ArmorTypes::DamageReduction, 1, 60, DamageType::All}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"", 0, true},
                     0,
                     false},
        DecisionCase{"a reduction of another type takes nothing",
                     {{ArmorTypes::DamageReduction, 1, 25, DamageType::Fire}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{
            "two reductions each take their share of the incoming hit",
            {{ArmorTypes::DamageReduction, 1, 25, DamageType::All}, {ArmorTypes::DamageReduction, 2, 25}},
            -40,
            DamageType::Bullet,
            Hitter::Other,
            {"", -20, true},
            0,
            false},
        DecisionCase{"an evasion at the roll evades",
                     {{ArmorTypes::Evasion, 1, kAtRoll}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"Evade", 0, false},
                     0,
                     true},
        DecisionCase{"an evasion below the roll lets the hit through",
                     {{ArmorTypes::Evasion, 1, kAtRoll - 1}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     true},
        DecisionCase{"a reflection sends back its share of what the earlier behaviours left",
                     {{ArmorTypes::DamageReflection, 1, 50}, {ArmorTypes::DamageReduction, 5, 50}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"", -20, true},
                     -10,
                     false},
        DecisionCase{"reflected damage is not reflected again",
                     {{ArmorTypes::DamageReflection, 1, 50}},
                     -40,
                     DamageType::Reflection,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a hit by the car itself is not reflected",
                     {{ArmorTypes::DamageReflection, 1, 50}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Self,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a hit without a hitter is not reflected",
                     {{ArmorTypes::DamageReflection, 1, 50}},
                     -40,
                     DamageType::Bullet,
                     Hitter::None,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a raised shield blocks",
                     {{ArmorTypes::Shield, 1, 3, DamageType::Bullet, true}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"Block", 0, false},
                     0,
                     false},
        DecisionCase{"a lowered shield lets the hit through",
                     {{ArmorTypes::Shield, 1, 3}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a block stops the behaviours after it: no evasion roll",
                     {{ArmorTypes::Evasion, 1, 99}, {ArmorTypes::Shield, 5, 3, DamageType::Bullet, true}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     {"Block", 0, false},
                     0,
                     false},
        DecisionCase{
            "a reflection asked before a block has hurt the hitter already",
            {{ArmorTypes::Shield, 1, 3, DamageType::Bullet, true}, {ArmorTypes::DamageReflection, 5, 50}},
            -40,
            DamageType::Bullet,
            Hitter::Other,
            {"Block", 0, false},
            -20,
            false},
        DecisionCase{"a status-duration reduction leaves hits alone",
                     {{ArmorTypes::StatusDurationReduction, 1, 50}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"regeneration never changes a hit",
                     {{ArmorTypes::HealthRegen, 1, 100}},
                     -40,
                     DamageType::Bullet,
                     Hitter::Other,
                     kThrough40,
                     0,
                     false},
        DecisionCase{"a forced kill goes through every armour untouched",
                     {{ArmorTypes::Shield, 9, 3, DamageType::Bullet, true},
                      {ArmorTypes::Evasion, 8, 99},
                      {ArmorTypes::DamageReduction, 7, 50, DamageType::All},
                      {ArmorTypes::DamageReflection, 6, 50}},
                     -500,
                     DamageType::Death,
                     Hitter::Other,
                     {"", -500, true},
                     0,
                     false}),
    engine::testing::CaseName{});

// Priorities arrive as 5, 3, 5, 7 and must end as 7, 5, 5, 3 with the earlier 5 in front.
// Addresses are compared, because priorities alone could not tell the two fives apart.
TEST_F(ArmorTest, TheListIsSortedByPriorityHighestFirstAndKeepsTheOrderOfEqualOnes) {
    NewPlayerCar& car = Car();
    const auto& five = Add(car, {ArmorTypes::Evasion, 5, 0});
    const auto& three = Add(car, {ArmorTypes::Shield, 3, 0});
    const auto& laterFive = Add(car, {ArmorTypes::DamageReduction, 5, 0});
    const auto& seven = Add(car, {ArmorTypes::DamageReflection, 7, 0});
    std::vector<const BaseArmorMechanicBehaviour*> order;
    for (const engine::Ref<BaseArmorMechanicBehaviour>& behaviour : car.ArmorBehaviourList) {
        order.push_back(behaviour.Get());
    }
    EXPECT_EQ(order, (std::vector<const BaseArmorMechanicBehaviour*>{&seven, &five, &laterFive, &three}));
}

// The expected numbers are those of the pack's assets, so changing an asset's balance means
// changing them here too.
TEST_F(ArmorTest, EachKindCopiesItsPowerUpsValues) {
    NewPlayerCar& car = Car();
    const auto& reduction = AddArmor<DamageReductionArmorBehaviour>(car, "Powerups/Armor/BulletReduction");
    EXPECT_EQ(reduction.ArmorMechanicType, ArmorTypes::DamageReduction);
    EXPECT_EQ(reduction.ArmorPriority, 2);
    EXPECT_EQ(reduction.EffectValue, 25);
    EXPECT_EQ(reduction.DamageReductionType, DamageType::Bullet);
    EXPECT_EQ(reduction.ArmorOwner.Get(), &car);
    EXPECT_EQ(AddArmor<DamageReflectionArmorBehaviour>(car, "Powerups/Armor/Reflection").ReflectionColor,
              (engine::Color{0.4f, 0.8f, 1.0f, 1.0f}));
    EXPECT_EQ(AddArmor<HealthRegenArmorBehaviour>(car, "Powerups/Armor/HealthRegen").HealAmount, 25.0f);
    EXPECT_EQ(AddArmor<ShieldArmorBehaviour>(car, "Powerups/Armor/Shield").ShieldDownTime, 5.0f);
    // Four different kinds give four entries; none of them merges with another.
    EXPECT_EQ(car.ArmorBehaviourList.size(), 4u);
}

// With 5 s down and 3 s up the cycle lasts 8 s: up from 5 to 8 and again from 13 to 16. Each edge
// is checked 0.05 s before and exactly on it, and the second round shows that the timer does not
// drift or stop.
TEST_F(ArmorTest, AShieldIsDownForItsDownTimeThenUpForItsEffectValueAndSoOn) {
    NewPlayerCar& car = Car();
    ShieldArmorBehaviour& shield =
        AddArmor<ShieldArmorBehaviour>(car, "Powerups/Armor/Shield");  // 5 down, 3 up
    // The visible effect on the car has to switch together with the Shielded flag, so both are
    // checked at each moment.
    const SceneObject& effect = *car.PlayerEffects->ShieldEffect;
    struct Moment {
        double time;
        bool up;
    };
    double now = 0.0;
    for (const Moment moment :
         {Moment{4.95, false}, Moment{5.0, true}, Moment{7.95, true}, Moment{8.0, false},
          Moment{12.95, false}, Moment{13.0, true}, Moment{15.95, true}, Moment{16.0, false}}) {
        // RunFor takes a duration, so the absolute times of the table are turned into steps from
        // the previous moment.
        RunFor(moment.time - now);
        now = moment.time;
        EXPECT_EQ(shield.Shielded, moment.up) << "at " << moment.time << " s";
        EXPECT_EQ(effect.ActiveSelf(), moment.up) << "at " << moment.time << " s";
        if (moment.up) {
            // A raised shield blocks even a hit without a hitter.
            EXPECT_EQ(shield.ReductionEffect(-40, -40, nullptr, DamageType::Bullet),
                      (HitDecision{"Block", 0, false}));
        }
    }
}

TEST_F(ArmorTest, RegenerationHealsAtAWaveStartByChanceAndLeavesTheWaveWhenItGoes) {
    // The match must exist before the armour is added: the wave manager comes from it, and the
    // regeneration subscribes to that manager's wave start.
    Match(GameModeType::PVE, true);
    IWaveManager& waves = *IWaveManager::OfMatch();
    NewPlayerCar& car = Car();
    std::vector<float> heals;
    // A heal arrives through the same event as damage, with a positive value, the type Healing and
    // the car itself as the hitter.
    car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&heals, &car](float value, DamageType type, NewCarClass* hitter) {
            EXPECT_EQ(type, DamageType::Healing);
            EXPECT_EQ(hitter, &car);
            heals.push_back(value);
        }));
    auto& regeneration = AddArmor<HealthRegenArmorBehaviour>(car, "Powerups/Armor/HealthRegen");  // heals 25
    EXPECT_EQ(waves.OnWaveStart.Count(), 1u);

    // The first pass puts the effect value exactly at the roll and heals; the second puts it one
    // below and does not. Reseeding in each pass makes both meet the same roll, so exactly one
    // heal of 25 is expected.
    for (const int effect : {FirstRoll(), FirstRoll() - 1}) {
        regeneration.EffectValue = effect;
        IGameStatics::SeedGameplayRandom(kSeed);
        waves.OnWaveStart.Raise();
    }
    EXPECT_EQ(heals, std::vector<float>{25.0f}) << "a roll at most the effect value heals";

    // The subscription must be gone after one tick. If it stayed, the next wave start would call
    // into a destroyed component.
    engine::Destroy(regeneration);
    engine_->Tick();
    EXPECT_EQ(waves.OnWaveStart.Count(), 0u);
}

// A versus match has no wave manager, so the regeneration must cope with a null one when it is
// added and still copy its heal amount.
TEST_F(ArmorTest, RegenerationOutsideTheWaveModeJoinsNothing) {
    Match(GameModeType::PVP);
    NewPlayerCar& car = Car();
    const auto& regeneration = AddArmor<HealthRegenArmorBehaviour>(car, "Powerups/Armor/HealthRegen");
    EXPECT_EQ(IWaveManager::OfMatch(), nullptr);
    EXPECT_EQ(regeneration.HealAmount, 25.0f);
}

}  // namespace
}  // namespace combat::testing
