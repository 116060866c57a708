/*
 * Exercises thrown boxes, thrown barrels and the tar pools that barrels leave behind. The fixture
 * creates the box, barrel, fire barrel and tar pools once the match exists, then sets up a thrower
 * and keeps the user's car as the usual victim. A throw goes through a pooler's singleton, and the
 * test runs the engine until the projectile's exploded flag is set. Results are then read from hit
 * lists, the log and the two tar lists, normal and burning. The last test skips the throwing and
 * requests tar pools directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/cars/CarStatusEffect.h"
#include "enemies/attachments/TarAttackScript.h"
#include "enemies/scene/Hazards.h"
#include "enemies/tests/EnemyScene.h"
#include "enemies/throwables/ThrowableBox.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kDamage = 30.0f;
constexpr float kRadius = 3.0f;

// Boxes, barrels and tar pools in the test arena with the match's pools, thrown by a car that
// targets the "Player" layer.
class ThrowableTest : public EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        Arena();
        Match();
        // These pools have to exist before a test asks a pooler for its Instance or the fixture
        // looks up the tar pooler below.
        for (const char* pool :
             {"Throwables/BoxPool", "Throwables/BarrelPool", "Throwables/FireBarrelPool", "Tar/TarPools"}) {
            Hazards::CreatePool(Template(pool));
        }
        RunFor(1.2);  // the pools fill; the user's car's spawn invincibility runs out
        thrower = &Car({60.0f, 0.5f, -150.0f});
        thrower->TargetLayer = engine_->Layers().Mask({"Player"});
        user = match->UserCar.Get();
        tar = engine::FindFirstActive<TarObjectsPooler>();
        ASSERT_NE(tar, nullptr);
    }

    // Another player-side car, alive and open to hits.
    NewCarClass& Car(const Vec3& position) {
        // The car is brought to life by hand: woken, initialized, marked alive and initialized,
        // then stripped of its invincibility. It can therefore be hit at once, without the 1.2 s
        // wait that SetUp spends on the user's car.
        SceneObject& root = Instantiate("Cars/TestCar", position, engine::IdentityRotation());
        NewPlayerCar& car = *root.FindChild("Vehicle")->GetComponent<NewPlayerCar>();
        car.CustomAwake();
        car.Initialize(nullptr, 1, nullptr, 1, nullptr, 1);
        car._dead = false;
        car.Initialized = true;
        car.RemoveInvincibility();
        return car;
    }

    // Returns the first switched-on pool of the list, or null when none is on. Empty references
    // are skipped before they are followed.
    static TarAttackScript* ActivePool(const std::vector<engine::Ref<TarAttackScript>>& list) {
        for (const engine::Ref<TarAttackScript>& pool : list) {
            if (pool && pool->Owner().ActiveSelf()) {
                return pool.Get();
            }
        }
        return nullptr;
    }

    NewCarClass* thrower = nullptr;
    NewCarClass* user = nullptr;
    TarObjectsPooler* tar = nullptr;
};

struct BoxCase {
    std::string name;
    bool owned;
};

class Boxes : public ThrowableTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Boxes, ABoxBurstsWhereItLandsHurtingEachCarInItsRadiusOnce) {
    const Vec3 landing{0.0f, 0.0f, -140.0f};
    // The two cars stand about 1 and 1.5 units to either side of the landing point, both well
    // inside the radius of 3.
    user->Owner().Root().SetPosition(landing + Vec3{-1.0f, 0.5f, 0.0f});
    NewCarClass& second = Car(landing + Vec3{1.5f, 0.5f, 0.0f});
    std::vector<Hit>& userHits = HitsOf(*user);
    std::vector<Hit>& secondHits = HitsOf(second);
    const engine::LogCapture log;

    // ThrowMine takes radius before damage, while ThrowBarrel takes damage before radius. Both are
    // floats, so swapped arguments would still compile.
    ThrowableBoxPooler::Instance()->ThrowMine({0.0f, 1.0f, -150.0f}, GetParam().owned ? thrower : nullptr,
                                              kRadius, kDamage, landing, 3.0f);
    BaseMineScript* box = nullptr;
    // The thrown box is recognised as the active copy in the pool. With several active the last
    // would win, but this test throws just one.
    for (const engine::Ref<BaseMineScript>& copy : ThrowableBoxPooler::Instance()->BoxPool) {
        box = copy->Owner().ActiveSelf() ? copy.Get() : box;
    }
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(RunUntil([box] { return box->exploded; }, 150));
    // A further second gives a wrongly repeated hit time to show up in the lists.
    RunFor(1.0);

    const std::vector<Hit> expected =
        GetParam().owned ? std::vector<Hit>{{-kDamage, DamageType::Bullet, thrower}} : std::vector<Hit>{};
    // Without an owner both lists stay empty, and the error below is expected just once although
    // two cars are in range.
    EXPECT_EQ(userHits, expected);
    EXPECT_EQ(secondHits, expected);
    EXPECT_FALSE(box->Grounded) << "a box never arms";
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{"Sticking to ground"});
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              GetParam().owned ? std::vector<std::string>{}
                               : std::vector<std::string>{"Throwable box does not have an owner"});
    // With the second already run this makes 2.6 s since the burst, just past the 2.5 s after
    // which the box is switched off.
    RunFor(1.6);
    EXPECT_FALSE(box->Owner().ActiveSelf()) << "back in its pool 2.5 s after it burst";
}

INSTANTIATE_TEST_SUITE_P(Owners, Boxes,
                         ::testing::Values(BoxCase{"with an owner", true},
                                           BoxCase{"without an owner", false}),
                         engine::testing::CaseName{});

struct BarrelCase {
    std::string name;
    bool burning;
    bool wallInTheWay;  // a wall a third of the way stops the flight
};

class Barrels : public ThrowableTest, public ::testing::WithParamInterface<BarrelCase> {};

TEST_P(Barrels, ABarrelLeavesItsTarPoolWhereItLandsAndHurtsNobodyItself) {
    const Vec3 from{0.0f, 1.0f, -130.0f};
    const Vec3 landing{0.0f, 0.0f, -118.0f};
    if (GetParam().wallInTheWay) {
        // The flight covers 12 units of z, from -130 to -118, and the wall stands 4 units along
        // it.
        Obstacle({0.0f, 2.0f, -126.0f}, {10.0f, 8.0f, 0.5f});
    }
    std::vector<Hit>& hits = HitsOf(*user);
    // The user's car waits on the landing point, where damage from the barrel itself would be
    // certain to show.
    user->Owner().Root().SetPosition(landing + Vec3{0.0f, 0.5f, 0.0f});

    BaseMineScript* barrel = nullptr;
    if (GetParam().burning) {
        barrel = ThrowableFireBarrelPoolerScript::Instance()->ThrowBarrel(kDamage, kRadius, thrower, from,
                                                                          landing, 3.0f);
    } else {
        barrel = ThrowableBarrelPoolerScript::Instance()->ThrowBarrel(kDamage, kRadius, thrower, from,
                                                                      landing, 3.0f);
    }
    ASSERT_NE(barrel, nullptr);
    // The flag is set by a landing and by striking the wall alike, so one wait serves all four
    // cases.
    ASSERT_TRUE(RunUntil([barrel] { return barrel->exploded; }, 150));
    const Vec3 burst = barrel->Owner().Position();

    TarAttackScript* pool = ActivePool(GetParam().burning ? tar->BurningTarList : tar->NormalTarList);
    ASSERT_NE(pool, nullptr);
    // The other list must have no active pool, which shows that the barrel's kind alone decides
    // which tar it leaves.
    EXPECT_EQ(ActivePool(GetParam().burning ? tar->NormalTarList : tar->BurningTarList), nullptr);
    EXPECT_EQ(pool->Owner().Position(), burst);
    // The pool's scale is 1.5 times the radius on each axis, so a radius of 3 gives 4.5.
    EXPECT_EQ(pool->Owner().LocalScale(), Vec3{1.5f * kRadius});
    EXPECT_EQ(pool->burning, GetParam().burning);
    EXPECT_EQ(pool->OwnerScript.Get(), thrower);
    if (GetParam().wallInTheWay) {
        EXPECT_LT(burst.z, -125.0f) << "at the wall";
    } else {
        // Height is left out of the distance, so only how far the burst is from the landing point
        // along the ground counts.
        EXPECT_LT(engine::Distance(Vec3{burst.x, 0.0f, burst.z}, landing), BaseMineScript::kLandingDistance);
    }
    EXPECT_TRUE(hits.empty()) << "the barrel itself hurts nobody";
}

INSTANTIATE_TEST_SUITE_P(Kinds, Barrels,
                         ::testing::Values(BarrelCase{"tar barrel on the ground", false, false},
                                           BarrelCase{"tar barrel on a wall", false, true},
                                           BarrelCase{"fire barrel on the ground", true, false},
                                           BarrelCase{"fire barrel on a wall", true, true}),
                         engine::testing::CaseName{});

TEST_F(ThrowableTest, ACarInANormalPoolIsSlowedEveryStepAndInABurningOneKeepsBurning) {
    TarAttackScript& normal = *tar->RequestTarPool();
    normal.Owner().SetActive(true);
    normal.Owner().SetPosition(user->Owner().Position());
    normal.ActivateAnimationWithoutRandomScale(kDamage, thrower);
    RunFor(0.1);  // the trigger meets the car
    for (int frame = 0; frame < 50; ++frame) {
        engine_->Tick();
        // These checks are fatal because the lines after them follow currentState.
        ASSERT_TRUE(user->currentState);
        ASSERT_EQ(user->currentState->statusName, StatusNames::Slowed) << frame;
        // The time left stays near its maximum only while the pool keeps renewing the slow. A slow
        // applied once would fall further behind with each frame.
        EXPECT_NEAR(user->currentState->duration, user->currentState->MaxDuration, 0.03f) << "slowed again";
    }
    EXPECT_TRUE(normal.loopedAudio) << "its animation started the bubbling";

    // Switching the pool off must undo what its animation changed, so that its next use starts
    // from the resting scale with no looped sound.
    normal.Owner().SetActive(false);
    EXPECT_EQ(normal.Owner().LocalScale(), Vec3{TarAttackScript::kRestingScale});
    EXPECT_FALSE(normal.loopedAudio);
    // The local shared pointer keeps the effect alive while its own EndState replaces
    // currentState, which might otherwise hold the last reference. Ending the slow first also
    // keeps it from carrying over into the burning half of the test.
    const std::shared_ptr<CarStatusEffect> slowed = user->currentState;  // ending it replaces it
    slowed->EndState();

    TarAttackScript& burning = *tar->RequestBurningTarPool();
    burning.Owner().SetActive(true);
    burning.Owner().SetPosition(user->Owner().Position());
    burning.ActivateAnimationWithoutRandomScale(kDamage, thrower);
    RunFor(0.1);
    for (int frame = 0; frame < 50; ++frame) {
        engine_->Tick();
        ASSERT_TRUE(user->currentState);
        ASSERT_EQ(user->currentState->statusName, StatusNames::Burning) << frame;
    }
    EXPECT_TRUE(burning.FireEffect->ActiveSelf());
}

}  // namespace
}  // namespace enemies::testing
