/*
 * Tests the behaviour-tree tasks that steer a versus opponent, one at a time and without building
 * its tree. Tables pair a function that sets up a scene, makes a task and ticks it with the status
 * or the target expected from it. The parameterized tests run that function on a fresh fixture,
 * then inspect the opponent's target, target type and escaping flag, or the error log. Make wakes
 * a task before a table's set-up code runs, so values that a task takes in while waking need
 * another OnAwake after they are changed. Tests that need several ticks or a child task stand on
 * their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "enemies/tests/versus/VersusScene.h"
#include "enemies/versus/OpponentActions.h"
#include "enemies/versus/OpponentConditions.h"
#include "enemies/versus/TargetPickers.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"

namespace enemies::testing {
namespace {

using engine::bt::Task;
using engine::bt::TaskStatus;

// One-letter names keep the status columns of the tables below narrow.
constexpr TaskStatus F = TaskStatus::Failure;
constexpr TaskStatus S = TaskStatus::Success;
constexpr TaskStatus R = TaskStatus::Running;

// A minimal icon whose only use here is to carry PowerupCount; the overrides are empty because the
// tests set the count directly.
class SmallIcon : public ISmallPowerupIconScript {
public:
    void InitializeIcon(const std::string& /*powerupIcon*/) override {}
    void Increment() override {}
};

// An opponent "Bot" at the origin among the cars a case sets out; each task made for it is woken as
// its tree's load wakes it.
class TaskTest : public VersusSceneTest {
public:
    TaskTest() {
        Match();
        bot = &Opponent("Bot", Vec3{0.0f, 0.5f, 0.0f});
        bot->CustomAIAwake(12.0f);
        // The position is set on the opponent's own object again after waking, because the cases
        // measure their distances from x = 0.
        bot->Owner().SetPosition(Vec3{0.0f, 0.5f, 0.0f});
    }

    template <class T>
    T& Make() {
        // The fixture keeps ownership and hands out a reference. That reference stays valid when
        // tasks_ grows, since the vector moves the pointers and not the tasks.
        auto task = std::make_unique<T>();
        // Resolved at compile time: a task type with a script variable is pointed at the bot, and
        // one without it compiles all the same. This comes before OnAwake so that waking can
        // already use the variable.
        if constexpr (requires { task->script; }) {
            task->script.Set(engine::Ref<PlayerAIScript>(bot));
        }
        // The reference is taken before the move, which leaves the local pointer null.
        T& made = *task;
        tasks_.push_back(std::move(task));
        made.OnAwake();
        return made;
    }

    NewPlayerCar& Self() const { return *bot->AIOwnerScript; }
    // A car at `x` along the ground from the opponent.
    NewPlayerCar& CarAt(const std::string& name, float x, float health = 100.0f) {
        // The car is created 40 units off to the side, and then its own object is moved onto the
        // bot's axis. Its distance from the bot is then simply the size of x.
        NewPlayerCar& car = Car(name, Vec3{x, 0.5f, 40.0f}, health);
        car.Owner().SetPosition(Vec3{x, 0.5f, 0.0f});
        return car;
    }
    SceneObject& PointAt(float x) {
        // A bare object with neither a car nor a pickup on it: enough for distance checks, and
        // also a target of the wrong kind.
        SceneObject& point = SceneObject::Create("Point");
        point.SetPosition(Vec3{x, 0.5f, 0.0f});
        return point;
    }
    // The whole count goes into one icon in slot 1, so a second call for the same car replaces the
    // count and does not add to it.
    static void GivePowerups(NewPlayerCar& car, int count) {
        SmallIcon& icon = SceneObject::Create("Icon", &car.Owner()).AddComponent<SmallIcon>();
        icon.PowerupCount = count;
        car.SmallPowerupIconList[1] = icon;
    }

    PlayerAIScript* bot = nullptr;
    // As a member it is already capturing when the constructor's body sets up the match. Checks
    // therefore look for a particular text and do not compare the whole log.
    engine::LogCapture log;
    std::vector<std::unique_ptr<Task>> tasks_;
};

struct Case {
    std::string name;
    std::function<TaskStatus(TaskTest&)> run;  // sets the scene up, makes the task and ticks it
    TaskStatus expected;
    // Left null when the status says enough; the test then skips this check.
    std::function<bool(TaskTest&)> after = nullptr;  // what else must hold
};

// The three tables AboutItself, AboutTheTarget and Actions all run through this one suite.
class TaskTable : public TaskTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TaskTable, GivesItsStatus) {
    const Case& c = GetParam();
    // Running the case includes the tick, so `after` sees the scene as the task left it.
    EXPECT_EQ(c.run(*this), c.expected);
    if (c.after) {
        EXPECT_TRUE(c.after(*this));
    }
}

// Cases reach the fixture through this, so that they can be written as plain lambdas.
struct Cases {
    template <class T>
    static T& Make(TaskTest& scene) {
        return scene.Make<T>();
    }
    static NewPlayerCar& Self(TaskTest& scene) { return scene.Self(); }
    static PlayerAIScript& Bot(TaskTest& scene) { return *scene.bot; }
    static NewPlayerCar& CarAt(TaskTest& scene, const std::string& name, float x, float health = 100.0f) {
        return scene.CarAt(name, x, health);
    }
    static SceneObject& PointAt(TaskTest& scene, float x) { return scene.PointAt(x); }
    // Looks at error messages only; the same text at another level would not count.
    static bool Logged(TaskTest& scene, const std::string& text) {
        return scene.log.Contains(engine::LogLevel::Error, text);
    }
    // Passing null asks whether the opponent has no target at all.
    static bool TargetIs(TaskTest& scene, const SceneObject* target) {
        return scene.bot->movementTarget.Get() == target;
    }
};

// Ticks the task of type T after `setUp`.
template <class T>
std::function<TaskStatus(TaskTest&)> Tick(std::function<void(TaskTest&, T&)> setUp) {
    // The task is made, and so woken, before setUp touches it. The closure holds its own copy of
    // setUp because the table entry is used long after this function returns.
    return [setUp](TaskTest& scene) {
        T& task = Cases::Make<T>(scene);
        setUp(scene, task);
        return task.Tick();
    };
}

void SetHealth(NewCarClass& car, float health) {
    // Only the current health changes. The maximum stays, which is what the threshold fractions
    // are measured against.
    car.MainHealth = health;
}

// Conditions on the opponent's own state and surroundings. CheckIfDead reads backwards from its
// name: it succeeds while the car lives, so a sequence goes on only for a living car.
INSTANTIATE_TEST_SUITE_P(
    AboutItself, TaskTable,
    ::testing::Values(
        Case{"CheckIfDead succeeds while the car lives", Tick<CheckIfDead>([](TaskTest&, CheckIfDead&) {}),
             S},
        Case{"CheckIfDead fails once it is dead",
             Tick<CheckIfDead>([](TaskTest& scene, CheckIfDead&) { Cases::Self(scene)._dead = true; }), F},
        Case{"CheckIfLowOnHealth succeeds at exactly the threshold",
             Tick<CheckIfLowOnHealth>([](TaskTest& scene, CheckIfLowOnHealth& task) {
                 // 30 of 100 is exactly the threshold of 0.3 and still counts as low; the next
                 // case shows that 31 does not.
                 SetHealth(Cases::Self(scene), 30.0f);
                 task.LowHealthThreshold.Set(0.3f);
             }),
             S},
        Case{"CheckIfLowOnHealth fails above it",
             Tick<CheckIfLowOnHealth>([](TaskTest& scene, CheckIfLowOnHealth& task) {
                 SetHealth(Cases::Self(scene), 31.0f);
                 task.LowHealthThreshold.Set(0.3f);
             }),
             F},
        Case{"CheckIfSpecialIsReady follows the special bar",
             Tick<CheckIfSpecialIsReady>([](TaskTest& scene, CheckIfSpecialIsReady&) {
                 Cases::Self(scene).SpecialAttackReady = true;
             }),
             S},
        Case{"CheckIfSpecialIsReady fails while it charges",
             Tick<CheckIfSpecialIsReady>([](TaskTest&, CheckIfSpecialIsReady&) {}), F},
        Case{"CheckIfStillEscaping follows Escaping",
             Tick<CheckIfStillEscaping>([](TaskTest& scene, CheckIfStillEscaping&) {
                 Cases::Bot(scene).Escaping = true;
             }),
             S},
        Case{"CheckPowerupCount succeeds at the count required",
             Tick<CheckPowerupCount>([](TaskTest& scene, CheckPowerupCount& task) {
                 TaskTest::GivePowerups(Cases::Self(scene), 2);
                 task.PowerupCountRequired = 2;
             }),
             S},
        Case{"CheckPowerupCount fails below it",
             Tick<CheckPowerupCount>([](TaskTest& scene, CheckPowerupCount& task) {
                 TaskTest::GivePowerups(Cases::Self(scene), 1);
                 task.PowerupCountRequired = 2;
             }),
             F},
        Case{"CheckSurroundingAverageHealth succeeds with nobody in range",
             Tick<CheckSurroundingAverageHealth>([](TaskTest& scene, CheckSurroundingAverageHealth&) {
                 // With a health of only 1 the car could hardly win a comparison, so the success
                 // comes from the empty range.
                 SetHealth(Cases::Self(scene), 1.0f);
             }),
             S},
        Case{"CheckSurroundingAverageHealth fails among stronger cars",
             Tick<CheckSurroundingAverageHealth>([](TaskTest& scene, CheckSurroundingAverageHealth&) {
                 // The range list is filled by hand, so the case need not wait for physics to
                 // report the cars.
                 auto& range = VersusSceneTest::Weapon(Cases::Self(scene)).EnemiesInsideRange;
                 range.emplace_back(&Cases::CarAt(scene, "A", 5.0f, 40.0f));
                 range.emplace_back(&Cases::CarAt(scene, "B", 6.0f, 60.0f));
                 // The others average (40 + 60) / 2 = 50, which its own health merely equals, and
                 // that is already expected to fail.
                 SetHealth(Cases::Self(scene), 50.0f);
             }),
             F},
        Case{"CheckSurroundingEnemyAmount succeeds at the amount",
             Tick<CheckSurroundingEnemyAmount>([](TaskTest& scene, CheckSurroundingEnemyAmount& task) {
                 auto& range = VersusSceneTest::Weapon(Cases::Self(scene)).EnemiesInsideRange;
                 range.emplace_back(&Cases::CarAt(scene, "A", 5.0f));
                 range.emplace_back(&Cases::CarAt(scene, "B", 6.0f));
                 // Two cars in range meet an amount of 2, so the bound is inclusive; the next case
                 // leaves one car and fails.
                 task.ComparedAmount = 2.0f;
             }),
             S},
        Case{"CheckSurroundingEnemyAmount fails below it",
             Tick<CheckSurroundingEnemyAmount>([](TaskTest& scene, CheckSurroundingEnemyAmount& task) {
                 VersusSceneTest::Weapon(Cases::Self(scene))
                     .EnemiesInsideRange.emplace_back(&Cases::CarAt(scene, "A", 5.0f));
                 task.ComparedAmount = 2.0f;
             }),
             F},
        Case{"CheckPickupSpawnerAmount succeeds at the minimum of the kind",
             Tick<CheckPickupSpawnerAmount>([](TaskTest& scene, CheckPickupSpawnerAmount& task) {
                 // Maps a pickup kind to how many are out: two of kind 1 and none of kind 2. Both
                 // kinds are listed, so the failing case below fails on a count of 0 and not on a
                 // missing entry.
                 scene.versus->pickupCounts = {{1, 2}, {2, 0}};
                 task.PickupTypeNumber.Set(1);
                 task.MinimumPickupCount = 2;
             }),
             S},
        Case{"CheckPickupSpawnerAmount fails below it",
             Tick<CheckPickupSpawnerAmount>([](TaskTest& scene, CheckPickupSpawnerAmount& task) {
                 scene.versus->pickupCounts = {{1, 2}, {2, 0}};
                 task.PickupTypeNumber.Set(2);
                 task.MinimumPickupCount = 1;
             }),
             F},
        Case{"CheckIfOwnerHasTarget fails without one",
             Tick<CheckIfOwnerHasTarget>([](TaskTest&, CheckIfOwnerHasTarget&) {}), F}),
    engine::testing::CaseName{});

// The dropped target shows as no target after the tick.
bool Dropped(TaskTest& scene) {
    // Dropping a target means both parts are reset; a null target that still had a type would not
    // pass.
    return Cases::TargetIs(scene, nullptr) && Cases::Bot(scene).MovementTargetType == TargetTypes::None;
}

// Builds a run for tasks that judge the opponent's target. The target is given as a function
// because the tables are built before any fixture exists, so the object can only be created once
// the case runs.
template <class T>
std::function<TaskStatus(TaskTest&)> WithTarget(std::function<SceneObject*(TaskTest&)> target,
                                                TargetTypes type) {
    return Tick<T>([target, type](TaskTest& scene, T&) {
        // A null result leaves the opponent as the fixture made it, without a target, and the type
        // given is then not used.
        if (SceneObject* object = target(scene)) {
            Cases::Bot(scene).SetMovementTarget(object, type);
        }
    });
}

SceneObject* LiveCar(TaskTest& scene) {
    // The target is the object that carries the car component, not the root above it.
    return &Cases::CarAt(scene, "A", 5.0f).Owner();
}
SceneObject* DeadCar(TaskTest& scene) {
    NewPlayerCar& car = Cases::CarAt(scene, "A", 5.0f);
    car._dead = true;
    return &car.Owner();
}
SceneObject* Nothing(TaskTest&) {
    return nullptr;
}
SceneObject* PlainObject(TaskTest& scene) {
    // Neither a car nor a pickup, so it leads the tasks into their error branches when the type
    // claims otherwise.
    return &Cases::PointAt(scene, 5.0f);
}
SceneObject* Pickup(TaskTest& scene) {
    return &scene.PickupAt(Pickups::Health, 0, {5.0f, 0.5f, 0.0f}).Owner();
}
SceneObject* CollectedPickup(TaskTest& scene) {
    IPVPPickup& pickup = scene.PickupAt(Pickups::Health, 0, {5.0f, 0.5f, 0.0f});
    // The pickup's object still exists; only this flag makes it unavailable as a target.
    pickup.Collected = true;
    return &pickup.Owner();
}

// Both texts repeat the logged wording exactly, missing apostrophes included, because the cases
// search the error log for them.
const char* const kNotAVehicle = "Checking if target is dead but target isnt a vehicle";
const char* const kNoPlayerScript = "Target type is player but target doesnt have player script";

// Checks on the current target. A check that fails also clears the target, which the failing cases
// confirm through Dropped wherever there was a target to lose.
INSTANTIATE_TEST_SUITE_P(
    AboutTheTarget, TaskTable,
    ::testing::Values(
        Case{"CheckIfTargetIsDead keeps a live car",
             WithTarget<CheckIfTargetIsDead>(LiveCar, TargetTypes::Player), S,
             [](TaskTest& scene) { return !Dropped(scene); }},
        Case{"CheckIfTargetIsDead drops a dead car",
             WithTarget<CheckIfTargetIsDead>(DeadCar, TargetTypes::Player), F, Dropped},
        Case{"CheckIfTargetIsDead fails without a target",
             WithTarget<CheckIfTargetIsDead>(Nothing, TargetTypes::None), F, Dropped},
        Case{"CheckIfTargetIsDead reports a target that is no car",
             WithTarget<CheckIfTargetIsDead>(PlainObject, TargetTypes::Player), F,
             [](TaskTest& scene) { return Dropped(scene) && Cases::Logged(scene, kNotAVehicle); }},
        Case{"CheckIfTargetIsFarAway keeps a target just inside the distance",
             Tick<CheckIfTargetIsFarAway>([](TaskTest& scene, CheckIfTargetIsFarAway& task) {
                 task.Distance = 10.0f;
                 // Make has already woken the task with its default distance, so it is woken again
                 // for the new one to take effect.
                 task.OnAwake();
                 // Together with the next case this pins the limit: 9.99 is kept, while exactly 10
                 // already counts as too far.
                 Cases::Bot(scene).SetMovementTarget(&Cases::PointAt(scene, 9.99f), TargetTypes::Pickup);
             }),
             S},
        Case{"CheckIfTargetIsFarAway drops a target at exactly the distance",
             Tick<CheckIfTargetIsFarAway>([](TaskTest& scene, CheckIfTargetIsFarAway& task) {
                 task.Distance = 10.0f;
                 task.OnAwake();
                 Cases::Bot(scene).SetMovementTarget(&Cases::PointAt(scene, 10.0f), TargetTypes::Pickup);
             }),
             F, Dropped},
        Case{"CheckTargetAvailability keeps a pickup out",
             WithTarget<CheckTargetAvailability>(Pickup, TargetTypes::Pickup), S},
        Case{"CheckTargetAvailability drops a collected pickup",
             WithTarget<CheckTargetAvailability>(CollectedPickup, TargetTypes::Pickup), F, Dropped},
        Case{"CheckTargetAvailability drops a dead car",
             WithTarget<CheckTargetAvailability>(DeadCar, TargetTypes::Player), F, Dropped},
        Case{"CheckTargetAvailability keeps a target of another kind",
             WithTarget<CheckTargetAvailability>(PlainObject, TargetTypes::Sides), S},
        Case{"CheckTargetAvailability reports a car target that is no car",
             WithTarget<CheckTargetAvailability>(PlainObject, TargetTypes::Player), F,
             [](TaskTest& scene) { return Dropped(scene) && Cases::Logged(scene, kNoPlayerScript); }},
        Case{"CheckTargetAvailability reports a pickup target that is no pickup in the same words",
             WithTarget<CheckTargetAvailability>(PlainObject, TargetTypes::Pickup), F,
             [](TaskTest& scene) { return Dropped(scene) && Cases::Logged(scene, kNoPlayerScript); }},
        Case{"CheckTargetAvailability fails without a target",
             WithTarget<CheckTargetAvailability>(Nothing, TargetTypes::None), F}),
    engine::testing::CaseName{});

// Returns a pointer, as WithTarget expects, where the Cases helper of the same name returns a
// reference.
SceneObject* PointAt(TaskTest& scene, float x) {
    return &Cases::PointAt(scene, x);
}

// Actions that move or fire. MoveToTarget arrives at a distance of 2 or less, so 2 succeeds and
// 2.01 keeps running. EscapeFromTarget raises Escaping even when it fails for want of a target, so
// a failure does not mean the car has stopped fleeing.
INSTANTIATE_TEST_SUITE_P(
    Actions, TaskTable,
    ::testing::Values(
        Case{"MoveToTarget reaches a target at exactly 2 units and drops it",
             WithTarget<MoveToTarget>([](TaskTest& scene) { return PointAt(scene, 2.0f); },
                                      TargetTypes::Pickup),
             S, Dropped},
        Case{"MoveToTarget runs while further",
             WithTarget<MoveToTarget>([](TaskTest& scene) { return PointAt(scene, 2.01f); },
                                      TargetTypes::Pickup),
             R},
        Case{"MoveToTarget fails without a target", WithTarget<MoveToTarget>(Nothing, TargetTypes::None), F},
        Case{"FollowTarget runs while there is a target",
             WithTarget<FollowTarget>(LiveCar, TargetTypes::Player), R},
        Case{"FollowTarget fails without one", WithTarget<FollowTarget>(Nothing, TargetTypes::None), F},
        Case{"EscapeFromTarget flees and succeeds while there is a target",
             WithTarget<EscapeFromTarget>(LiveCar, TargetTypes::Player), S,
             [](TaskTest& scene) { return Cases::Bot(scene).Escaping; }},
        Case{"EscapeFromTarget fails without one, still fleeing",
             WithTarget<EscapeFromTarget>(Nothing, TargetTypes::None), F,
             [](TaskTest& scene) { return Cases::Bot(scene).Escaping; }},
        Case{"UseSpecialAttack fires a ready special",
             Tick<UseSpecialAttack>([](TaskTest& scene, UseSpecialAttack&) {
                 VersusSceneTest::Special(Cases::Self(scene));
                 Cases::Self(scene).SpecialAttackReady = true;
             }),
             S,
             [](TaskTest& scene) {
                 // The cast is valid only because the set-up gave the car its attack through
                 // Special. One shot and a cleared ready flag show that the charge was spent.
                 const auto& special = static_cast<CountingSpecial&>(*Cases::Self(scene).specialAttackScript);
                 return special.shots == 1 && !Cases::Self(scene).SpecialAttackReady;
             }},
        Case{"UseSpecialAttack leaves a charging special alone",
             Tick<UseSpecialAttack>([](TaskTest& scene, UseSpecialAttack&) {
                 // The attack is fitted but SpecialAttackReady is left alone, so the failure is
                 // down to the missing charge.
                 VersusSceneTest::Special(Cases::Self(scene));
             }),
             F,
             [](TaskTest& scene) {
                 return static_cast<CountingSpecial&>(*Cases::Self(scene).specialAttackScript).shots == 0;
             }}),
    engine::testing::CaseName{});

// The scans: which car each chooses among the cars a case sets out; "" for none (Failure, and the
// target as it was).
struct PickCase {
    std::string name;
    std::function<TaskStatus(TaskTest&)> run;
    // Compared with the target object's name, so the cars in one case need names that differ.
    std::string chosen;
};

class Pickers : public TaskTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(Pickers, ChooseTheirCarAndTargetIt) {
    const PickCase& c = GetParam();
    // The opponent starts with a distant target of type Pickup. A successful scan must replace
    // both the object and the type, and a failed one must leave this object in place.
    SceneObject& before = PointAt(99.0f);
    bot->SetMovementTarget(&before, TargetTypes::Pickup);
    const TaskStatus status = c.run(*this);
    if (c.chosen.empty()) {
        EXPECT_EQ(status, F);
        EXPECT_EQ(bot->movementTarget.Get(), &before) << "a failed scan leaves the target";
        return;
    }
    EXPECT_EQ(status, S);
    ASSERT_NE(bot->movementTarget.Get(), nullptr);
    EXPECT_EQ(bot->movementTarget->Name(), c.chosen);
    EXPECT_EQ(bot->MovementTargetType, TargetTypes::Player);
}

template <class T>
std::function<TaskStatus(TaskTest&)> Scan(std::function<void(TaskTest&, T&)> setUp) {
    return Tick<T>(std::move(setUp));
}

// A car gets company by having the opponent itself put into its weapon's range. Passing true
// changes nothing, as a new car starts out alone.
void Lonely(TaskTest& scene, NewPlayerCar& car, bool lonely) {
    if (!lonely) {
        VersusSceneTest::Weapon(car).EnemiesInsideRange.emplace_back(&scene.Self());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, Pickers,
    ::testing::Values(
        PickCase{"GetLonePlayer takes the nearest car with nobody in its range",
                 Scan<GetLonePlayer>([](TaskTest& scene, GetLonePlayer&) {
                     // Busy at 5 and Dead at 6 are both nearer than Near at 10, so distance alone
                     // would pick the wrong car. Far is added before Near to show that order does
                     // not decide either.
                     Lonely(scene, Cases::CarAt(scene, "Busy", 5.0f), false);
                     Cases::CarAt(scene, "Far", 20.0f);
                     Cases::CarAt(scene, "Near", 10.0f);
                     Cases::CarAt(scene, "Dead", 6.0f)._dead = true;
                 }),
                 "Near"},
        PickCase{"GetLonePlayer skips a car of its own name and keeps the first of two as near",
                 Scan<GetLonePlayer>([](TaskTest& scene, GetLonePlayer&) {
                     // This car would win at a distance of 3, but it shares the opponent's name
                     // and the scan leaves such cars out.
                     Cases::CarAt(scene, "Bot", 3.0f);
                     Cases::CarAt(scene, "First", 10.0f);
                     // At x = -10 it is as far away as First, so the tie goes to the car found
                     // earlier.
                     Cases::CarAt(scene, "Second", -10.0f);
                 }),
                 "First"},
        PickCase{"GetLonePlayer fails when everyone has company",
                 Scan<GetLonePlayer>([](TaskTest& scene, GetLonePlayer&) {
                     Lonely(scene, Cases::CarAt(scene, "Busy", 5.0f), false);
                 }),
                 ""},
        PickCase{"GetLowHealthPlayer needs health strictly below the threshold",
                 Scan<GetLowHealthPlayer>([](TaskTest& scene, GetLowHealthPlayer& task) {
                     task.LowHealthThreshold.Set(0.5f);
                     // 50 of 100 equals the threshold of 0.5 and is passed over, so Weak at 49 is
                     // chosen although it is four times as far away. CheckIfLowOnHealth, by
                     // contrast, accepts the exact threshold.
                     Cases::CarAt(scene, "Half", 5.0f, 100.0f).MainHealth = 50.0f;
                     Cases::CarAt(scene, "Weak", 20.0f, 100.0f).MainHealth = 49.0f;
                 }),
                 "Weak"},
        PickCase{"GetPlayerWithMostPowerups takes the first live other car when nobody has any",
                 Scan<GetPlayerWithMostPowerups>([](TaskTest& scene, GetPlayerWithMostPowerups&) {
                     Cases::CarAt(scene, "Dead", 5.0f)._dead = true;
                     // With every count at zero the first live car is kept: First wins from 30
                     // units although Second is only 10 away.
                     Cases::CarAt(scene, "First", 30.0f);
                     Cases::CarAt(scene, "Second", 10.0f);
                 }),
                 "First"},
        PickCase{"GetPlayerWithMostPowerups takes the richest",
                 Scan<GetPlayerWithMostPowerups>([](TaskTest& scene, GetPlayerWithMostPowerups&) {
                     TaskTest::GivePowerups(Cases::CarAt(scene, "One", 5.0f), 1);
                     // Three powerups outweigh the greater distance: 30 units against 5.
                     TaskTest::GivePowerups(Cases::CarAt(scene, "Three", 30.0f), 3);
                 }),
                 "Three"},
        PickCase{"GetStrongestEnemy scores health over 1000 and damage over 100",
                 Scan<GetStrongestEnemy>([](TaskTest& scene, GetStrongestEnemy&) {
                     // Hard scores 100/1000 + 10/100 = 0.2 and Tough scores 300/1000 + 1/100 =
                     // 0.31. Tough wins although it deals less damage and stands further off.
                     NewPlayerCar& hard = Cases::CarAt(scene, "Hard", 5.0f, 100.0f);
                     hard.SetBaseDamage(10.0f);  // 0.1 + 0.1
                     NewPlayerCar& tough = Cases::CarAt(scene, "Tough", 9.0f, 300.0f);
                     tough.SetBaseDamage(1.0f);  // 0.3 + 0.01
                 }),
                 "Tough"},
        PickCase{"GetStrongestEnemy fails when it is alone",
                 Scan<GetStrongestEnemy>([](TaskTest&, GetStrongestEnemy&) {}), ""}),
    engine::testing::CaseName{});

// The task remembers a hit between evaluations. Reevaluate reports it without clearing it, so the
// second call fails too, while entering the task again through Tick or calling OnReset wipes it.
TEST_F(TaskTest, CheckIfHitFailsAfterAHitUntilItIsEnteredAgainOrReset) {
    CheckIfHit& task = Make<CheckIfHit>();
    EXPECT_EQ(task.Tick(), S);
    Self().callOnHit.Raise(5.0f, DamageType::Healing, nullptr);
    EXPECT_EQ(task.Reevaluate(), F) << "heals reach the hit event too";
    EXPECT_EQ(task.Reevaluate(), F);
    EXPECT_EQ(task.Tick(), S) << "entered again";
    // This hit is followed by OnReset before anything reads it, so the success below shows that
    // the reset discards a pending hit.
    Self().callOnHit.Raise(-5.0f, DamageType::Bullet, nullptr);
    task.OnReset();
    EXPECT_EQ(task.Reevaluate(), S);
}

// The scan table compares only status and target, so the message for an empty field is checked
// here.
TEST_F(TaskTest, GetStrongestEnemyAloneWritesItsErrorToTheEngineLog) {
    EXPECT_EQ(Make<GetStrongestEnemy>().Tick(), F);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "something is wrong no enemies were found"));
}

struct AssignCase {
    std::string name;
    std::function<void(TaskTest&)> setUp;
    std::string chosen;  // "" for none: the target dropped
};

class AssignEnemyTable : public TaskTest, public ::testing::WithParamInterface<AssignCase> {};

// The opponent's last attacker is preferred if its health is no higher than the opponent's own;
// otherwise the nearest car is taken. Unlike the scans above, finding nobody clears the old
// target.
TEST_P(AssignEnemyTable, TakesTheLastHitterNoStrongerThanItElseTheNearest) {
    const AssignCase& c = GetParam();
    bot->SetMovementTarget(&PointAt(99.0f), TargetTypes::Pickup);
    // This is the yardstick for the table: a last hitter with 50 health is accepted and one with
    // 51 is not.
    Self().MainHealth = 50.0f;
    c.setUp(*this);
    // The task is made only after the case has placed its cars and set the last hitter.
    const TaskStatus status = Make<AssignEnemy>().Tick();
    if (c.chosen.empty()) {
        EXPECT_EQ(status, F);
        EXPECT_EQ(bot->movementTarget.Get(), nullptr);
        return;
    }
    EXPECT_EQ(status, S);
    ASSERT_NE(bot->movementTarget.Get(), nullptr);
    EXPECT_EQ(bot->movementTarget->Name(), c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssignEnemyTable,
    ::testing::Values(AssignCase{"a last hitter as strong as it, even a dead one",
                                 [](TaskTest& scene) {
                                     Cases::CarAt(scene, "Near", 5.0f);
                                     NewPlayerCar& hitter = Cases::CarAt(scene, "Hitter", 30.0f, 50.0f);
                                     // Being dead does not rule the hitter out, and it is chosen
                                     // from 30 units away with a live car at 5.
                                     hitter._dead = true;
                                     scene.Self().LastHitter = hitter;
                                 },
                                 "Hitter"},
                      AssignCase{"a stronger last hitter gives way to the nearest car",
                                 [](TaskTest& scene) {
                                     Cases::CarAt(scene, "Near", 5.0f);
                                     scene.Self().LastHitter = Cases::CarAt(scene, "Hitter", 30.0f, 51.0f);
                                 },
                                 "Near"},
                      AssignCase{"itself as its last hitter gives way to the nearest car",
                                 [](TaskTest& scene) {
                                     Cases::CarAt(scene, "Near", 5.0f);
                                     // Its own health trivially equals itself and would pass the
                                     // strength test, so it has to be ruled out as a hitter
                                     // separately.
                                     scene.Self().LastHitter = scene.Self();
                                 },
                                 "Near"},
                      AssignCase{"nobody else drops the target", [](TaskTest&) {}, ""}),
    engine::testing::CaseName{});

TEST_F(TaskTest, AssignPickupTargetsTheNearestPickupOutOfTheKindOrDropsTheTarget) {
    PickupAt(Pickups::Powerup, 0, {9.0f, 0.5f, 0.0f});
    IPVPPickup& nearest = PickupAt(Pickups::Powerup, 1, {4.0f, 0.5f, 0.0f});
    // The closest pickup of all, but of another kind, so it must not win over the powerup at 4
    // units.
    PickupAt(Pickups::Special, 0, {1.0f, 0.5f, 0.0f});
    AssignPickup& task = Make<AssignPickup>();
    task.PickupTypeNumber.Set(static_cast<int>(Pickups::Powerup));
    EXPECT_EQ(task.Tick(), S);
    EXPECT_EQ(bot->movementTarget.Get(), &nearest.Owner());
    EXPECT_EQ(bot->MovementTargetType, TargetTypes::Pickup);

    // The same task is used again for a kind with no pickup out: it now fails and also drops the
    // target it chose before.
    task.PickupTypeNumber.Set(static_cast<int>(Pickups::Health));
    EXPECT_EQ(task.Tick(), F);
    EXPECT_EQ(bot->movementTarget.Get(), nullptr);
}

// One row for either decorator. `ignore` matters only to IgnoreNode and `escaping` only to
// ToggleEscape; the other decorator's rows carry false or a value that is not checked.
struct DecoratorCase {
    std::string name;
    bool ignoreNode;  // else ToggleEscape
    bool ignore;
    TaskStatus child;
    TaskStatus expected;
    bool escaping;  // ToggleEscape's
};

class Decorators : public TaskTest, public ::testing::WithParamInterface<DecoratorCase> {};

// Makes a leaf that keeps returning the given status. Whatever is neither Running nor Success
// falls to the default and gives a failing leaf.
std::unique_ptr<Task> Constant(TaskStatus status) {
    switch (status) {
        case TaskStatus::Running:
            return std::make_unique<ReturnRunning>();
        case TaskStatus::Success:
            return std::make_unique<ReturnSuccess>();
        default:
            return std::make_unique<ReturnFailure>();
    }
}

TEST_P(Decorators, MapTheirChildsStatus) {
    const DecoratorCase& c = GetParam();
    Task* decorator = nullptr;
    if (c.ignoreNode) {
        IgnoreNode& node = Make<IgnoreNode>();
        node.Ignore.Set(c.ignore);
        decorator = &node;
    } else {
        // Starting from the opposite value means the decorator has to write the flag itself; one
        // that left it alone would fail the check.
        bot->Escaping = !c.escaping;
        decorator = &Make<ToggleEscape>();
    }
    decorator->AddChild(Constant(c.child));
    EXPECT_EQ(decorator->Tick(), c.expected);
    if (!c.ignoreNode) {
        EXPECT_EQ(bot->Escaping, c.escaping);
    }
    // A running decorator has not ended, so its recorded status is checked only for rows that
    // finish with success or failure.
    if (c.expected != R) {
        // Each type has its own executionStatus, so the pointer is cast back to the type that was
        // made above.
        const TaskStatus recorded = c.ignoreNode ? static_cast<IgnoreNode*>(decorator)->executionStatus
                                                 : static_cast<ToggleEscape*>(decorator)->executionStatus;
        EXPECT_EQ(recorded, TaskStatus::Inactive) << "back to Inactive at its end";
    }
}

// ToggleEscape hands its child's status on unchanged and flees only on failure. IgnoreNode is
// transparent until Ignore is set; then it reports success even over a child that is still
// running.
INSTANTIATE_TEST_SUITE_P(
    Table, Decorators,
    ::testing::Values(
        DecoratorCase{"ToggleEscape flees while its child fails", false, false, F, F, true},
        DecoratorCase{"ToggleEscape stops fleeing when its child succeeds", false, false, S, S, false},
        DecoratorCase{"ToggleEscape stops fleeing while its child runs", false, false, R, R, false},
        DecoratorCase{"IgnoreNode passes a failure on", true, false, F, F, false},
        DecoratorCase{"IgnoreNode passes running on", true, false, R, R, false},
        DecoratorCase{"IgnoreNode set turns a failure into success", true, true, F, S, false},
        DecoratorCase{"IgnoreNode set succeeds over a running child", true, true, R, S, false}),
    engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
