/*
 * Applies status effects to cars and checks their timing, their damage, the way one replaces
 * another and what the user's status bar shows. A car has one current status at a time and falls
 * back to a default state object when it ends, so many checks compare currentState with
 * defaultState. Applying a status takes hold at once; running the scene then lets it tick and
 * expire. The unreduced maximum is 3.5 s, and many of the expected durations follow from it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/armor/ArmorPowerupScriptable.h"
#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/cars/CarStatusEffect.h"
#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/tests/CarScene.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

struct Tick {
    float value;
    DamageType type;
    NewCarClass* hitter;
    double time;  // game seconds since the burn began
};

class StatusTest : public CarSceneTest {
protected:
    // Every hit the car takes from now on, with its time since now.
    std::vector<Tick>& Record(NewCarClass& car) {
        // The start time is copied into the callback, so each record has its own zero. Calling
        // Record just before ApplyStatusEffect makes the times count from the start of the burn.
        const double start = engine::Time::GameTimeExact();
        std::vector<Tick>& ticks = recorded_.emplace_back();
        car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
            [&ticks, start](float value, DamageType type, NewCarClass* hitter) {
                ticks.push_back({value, type, hitter, engine::Time::GameTimeExact() - start});
            }));
        return ticks;
    }

    std::deque<std::vector<Tick>> recorded_;  // a deque keeps each car's record in place
};

TEST_F(StatusTest, ABurnTicksAsInItsWorkedExampleAndCreditsItsApplier) {
    Match();
    NewPlayerCar& car = Car();
    NewPlayerCar& applier = Car(true, {10, 0, 0});
    InPlay(car);
    const std::vector<Tick>& ticks = Record(car);

    // A strength of 100 gives 5 a tick, one tick every half second, so 3.5 s hold seven ticks.
    car.ApplyStatusEffect(StatusNames::Burning, 3.5f, 100.0f, &applier);
    EXPECT_TRUE(car.PlayerEffects->BurnEffect->IsPlaying());
    RunFor(4.0);

    // The ticks from 0.5 to 2.0 s deal 5. Those from 2.5 to 3.5 s deal 5 / 3, rounded down to 1,
    // for a total of 23. The run lasts 4 s, so an eighth tick would be noticed.
    const std::vector<float> values{-5, -5, -5, -5, -1, -1, -1};  // a third, rounded down, past half
    ASSERT_EQ(ticks.size(), values.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].value, values[i]) << "tick " << i;
        EXPECT_EQ(ticks[i].type, DamageType::Fire);
        EXPECT_EQ(ticks[i].hitter, &applier);
        EXPECT_NEAR(ticks[i].time, 0.5 * static_cast<double>(i + 1), 1e-6);
    }
    EXPECT_EQ(car.LastHitter.Get(), &applier) << "kills are credited to the applier";
    EXPECT_EQ(car.currentState, car.defaultState);
    EXPECT_FALSE(car.PlayerEffects->BurnEffect->IsPlaying());

    NewPlayerCar& weak = Car();
    InPlay(weak);
    const std::vector<Tick>& weakTicks = Record(weak);
    // 0.5 rounds down to 0, yet the hits still arrive, at 0.5 and 1.0 s, with a value of zero.
    weak.ApplyStatusEffect(StatusNames::Burning, 1.0f, 10.0f, &applier);  // 0.5 a tick
    RunFor(1.5);
    ASSERT_EQ(weakTicks.size(), 2u) << "a burn below 1 a tick still runs its course";
    EXPECT_EQ(weakTicks.back().value, 0.0f);
}

struct ReapplyCase {
    std::string name;
    StatusNames first;
    float firstDuration;
    StatusNames second;
    float secondDuration;
    // Seconds left right after the second application, before any time passes.
    float expectedDuration;
};

class StatusReapplyTable : public StatusTest, public ::testing::WithParamInterface<ReapplyCase> {};

TEST_P(StatusReapplyTable, TheSameKindExtendsOrReplacesAndAnotherEndsTheCurrentOne) {
    const ReapplyCase& c = GetParam();
    NewPlayerCar& car = Car();
    // Holding the shared pointer keeps the first status alive after it is replaced. Its address
    // therefore cannot be reused by the second one, which would make the comparison below wrongly
    // succeed.
    const std::shared_ptr<CarStatusEffect> first = [&] {
        car.ApplyStatusEffect(c.first, c.firstDuration, 100.0f, nullptr);
        return car.currentState;
    }();
    car.ApplyStatusEffect(c.second, c.secondDuration, 100.0f, nullptr);

    EXPECT_EQ(car.currentState->statusName, c.second);
    EXPECT_FLOAT_EQ(car.currentState->duration, c.expectedDuration);
    EXPECT_EQ(car.currentState == first, c.first == c.second) << "the same kind keeps its status object";
    const Tarvo::VehicleController::VehicleBehaviour& vehicle = *car.vehicleBehaviour;
    // Unless the new status is a slow, the top speed must be the default one, which also proves
    // that a replaced slow undid its change.
    EXPECT_EQ(vehicle.MaxSpeed,
              c.second == StatusNames::Slowed ? SlowedStatus::kSlowedTopSpeed : vehicle.DefaultMaxSpeed());
    EXPECT_EQ(car.PlayerEffects->BurnEffect->IsPlaying(), c.second == StatusNames::Burning);
    EXPECT_EQ(car.CanAttack, c.second != StatusNames::Paralyzed);
}

// Burns add up to the maximum: 1 + 1.5 = 2.5, but 3 + 3 is cut to 3.5. A slow or a paralysis takes
// the new time instead, and 5 is likewise cut to 3.5. A status of another kind starts with its own
// time and inherits nothing from the one it ends.
INSTANTIATE_TEST_SUITE_P(
    KindsAndDurations, StatusReapplyTable,
    ::testing::Values(ReapplyCase{"a second burn adds its time", StatusNames::Burning, 1.0f,
                                  StatusNames::Burning, 1.5f, 2.5f},
                      ReapplyCase{"a second burn stops at the maximum", StatusNames::Burning, 3.0f,
                                  StatusNames::Burning, 3.0f, 3.5f},
                      ReapplyCase{"a second slow replaces the time and may shorten it", StatusNames::Slowed,
                                  3.0f, StatusNames::Slowed, 1.0f, 1.0f},
                      ReapplyCase{"a second paralysis is capped", StatusNames::Paralyzed, 1.0f,
                                  StatusNames::Paralyzed, 5.0f, 3.5f},
                      ReapplyCase{"a slow ends the burn", StatusNames::Burning, 2.0f, StatusNames::Slowed,
                                  2.0f, 2.0f},
                      ReapplyCase{"a paralysis ends the slow and gives the top speed back",
                                  StatusNames::Slowed, 2.0f, StatusNames::Paralyzed, 2.0f, 2.0f}),
    engine::testing::CaseName{});

TEST_F(StatusTest, AParalysisOfTheUsersCarStopsAttacksForThreeAndAHalfSecondsOnItsStatusBar) {
    CarMatch& match = Match();
    NewPlayerCar& car = UserCar(match);
    const TestControls& controls = Controls(match);
    const float topSpeed = car.vehicleBehaviour->MaxSpeed;

    // Asks for 5 s, more than the maximum, so the length measured below is the cap and not the
    // request.
    car.ApplyStatusEffect(StatusNames::Paralyzed, 5.0f, 0.0f, nullptr);
    EXPECT_FALSE(car.CanAttack);
    EXPECT_EQ(car.vehicleBehaviour->MaxSpeed, topSpeed) << "it drives and steers as before";
    EXPECT_TRUE(car.PlayerEffects->ParalysisEffect->IsPlaying());
    EXPECT_TRUE(controls.StatusEffectUIHolder->ActiveSelf());
    EXPECT_EQ(controls.StatusEffectDurationBar->FillAmount(), 1.0f);
    EXPECT_EQ(controls.StatusEffectDurationBar->color, controls.ParalyzedStatusColor);
    EXPECT_EQ(controls.StatusEffectIcon->sprite, "Status/Paralyzed");

    RunFor(1.75);
    // Half of 3.5 s has passed, so the bar is half full. The tolerance of 0.02 allows for being a
    // step or so off.
    EXPECT_NEAR(controls.StatusEffectDurationBar->FillAmount(), 0.5f, 0.02f);
    // Takes the total to 3.45 s, just short of the end, and the next 0.05 s completes 3.5.
    // Together they pin down the moment of expiry.
    RunFor(1.70);
    EXPECT_EQ(car.currentState->statusName, StatusNames::Paralyzed);
    RunFor(0.05);
    EXPECT_EQ(car.currentState, car.defaultState) << "3.5 s";
    EXPECT_TRUE(car.CanAttack);
    EXPECT_FALSE(car.PlayerEffects->ParalysisEffect->IsPlaying());
    EXPECT_FALSE(controls.StatusEffectUIHolder->ActiveSelf());
    EXPECT_EQ(controls.StatusEffectDurationBar->FillAmount(), 0.0f);

    car.ApplyStatusEffect(StatusNames::Slowed, 1.0f, 0.0f, nullptr);
    EXPECT_EQ(car.vehicleBehaviour->MaxSpeed, SlowedStatus::kSlowedTopSpeed);
    EXPECT_EQ(controls.StatusEffectDurationBar->color, controls.SlowedStatusColor);
    // When the slow runs out by itself, without another status replacing it, it must also give the
    // top speed back.
    RunFor(1.0);
    EXPECT_EQ(car.vehicleBehaviour->MaxSpeed, car.vehicleBehaviour->DefaultMaxSpeed());
}

TEST_F(StatusTest, AnotherCarsStatusLeavesTheStatusBarAlone) {
    CarMatch& match = Match();
    UserCar(match);
    const TestControls& controls = Controls(match);
    // Hidden beforehand, so the other car's burn would be noticed if it brought the bar up. The
    // white colour and empty icon below show that the bar was not written to either.
    controls.StatusEffectUIHolder->SetActive(false);
    NewPlayerCar& other = Car();
    other.ApplyStatusEffect(StatusNames::Burning, 1.0f, 100.0f, nullptr);
    RunFor(0.5);
    EXPECT_FALSE(controls.StatusEffectUIHolder->ActiveSelf());
    EXPECT_EQ(controls.StatusEffectDurationBar->color, engine::colors::White);
    EXPECT_TRUE(controls.StatusEffectIcon->sprite.empty());
}

TEST_F(StatusTest, StatusDurationArmourLowersTheMaximumThatLaterStatusesAreCappedAt) {
    CarMatch& match = Match();
    NewPlayerCar& car = UserCar(match);
    // Evasion armour comes first as a control: wearing some armour is not enough to lower the
    // maximum.
    AddArmor<EvasionArmorBehaviour>(car, "Powerups/Armor/Evasion");
    car.ApplyStatusEffect(StatusNames::Paralyzed, 3.5f, 0.0f, nullptr);
    EXPECT_EQ(car.currentState->MaxDuration, 3.5f) << "armour without a status reduction changes nothing";
    // Lets the first paralysis run out completely, so that the next one counts as new and not as a
    // re-application.
    RunFor(3.5);

    AddArmor<StatusDurationReductionArmorBehaviour>(car, "Powerups/Armor/StatusDurationReduction");  // 50
    car.ApplyStatusEffect(StatusNames::Paralyzed, 3.5f, 0.0f, nullptr);
    // A reduction of 50 percent lowers the maximum to 3.5 x 0.5 = 1.75. The fresh status keeps its
    // 3.5 s, so the bar's ratio would be 3.5 / 1.75 = 2, and it is shown as 1.
    EXPECT_EQ(car.currentState->MaxDuration, 1.75f);
    EXPECT_EQ(car.currentState->duration, 3.5f) << "a new status keeps its time";
    EXPECT_EQ(Controls(match).StatusEffectDurationBar->FillAmount(), 1.0f) << "2 shown as full";
    // After half a second the paralysis is still active, so the next call re-applies it, and here
    // the lowered maximum does cut the time.
    RunFor(0.5);
    car.ApplyStatusEffect(StatusNames::Paralyzed, 3.5f, 0.0f, nullptr);
    EXPECT_EQ(car.currentState->duration, 1.75f) << "re-applied, it is capped at the lowered maximum";
}

TEST_F(StatusTest, AStatusWithoutBehaviourIsRefusedAndADeadCarTakesNone) {
    NewPlayerCar& car = Car();
    // The burn is there to be replaced: the current status is ended before the new kind is found
    // to have no behaviour, so the car is left with the default state and not with the burn.
    car.ApplyStatusEffect(StatusNames::Burning, 2.0f, 100.0f, nullptr);
    const engine::LogCapture log;
    car.ApplyStatusEffect(StatusNames::Confused, 2.0f, 0.0f, nullptr);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "the status effect: Confused has not been implemented yet"));
    EXPECT_EQ(car.currentState, car.defaultState) << "the burn it replaced stays ended";
    EXPECT_FALSE(car.PlayerEffects->BurnEffect->IsPlaying());

    car.SetDead(true);
    // Slowed does have a behaviour, as other tests show, so it is the car being dead that turns it
    // away here.
    car.ApplyStatusEffect(StatusNames::Slowed, 2.0f, 0.0f, nullptr);
    EXPECT_EQ(car.currentState, car.defaultState);
}

}  // namespace
}  // namespace combat::testing
