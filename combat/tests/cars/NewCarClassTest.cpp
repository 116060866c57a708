/*
 * Checks the behaviour a car has from its base class, using NewPlayerCar objects in a small scene:
 * hits, floating numbers, protection periods, the hit flash, effect pooling, surrounding points,
 * markers and screen events. A test calls Match() first when it needs match services, makes its
 * cars, acts on one of them, then advances simulated time with Tick or RunFor and reads the car's
 * fields. The numbers shown arrive in texts_, with the text, time and position of each, so order
 * and spacing can be checked. Timed behaviour is read just before and just after its limit, which
 * pins the duration to about one frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/tests/CarScene.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

using Hit = std::tuple<float, DamageType, NewCarClass*>;

// Reads the overlay colour of the first flashing object only. The list must not be empty, because
// front() on an empty vector is undefined.
engine::Color Overlay(const NewCarClass& car) {
    return car.flashingObjects.front()->GetColor(NewCarClass::kOverlayColor);
}

// Names the hitter symbolically because the cars do not exist yet when the table is built. The
// test turns it into a pointer: null, the car under test, or the second car.
enum class Hitter { None, Self, Other };

// One row of the table. A negative value is damage and a positive one a heal, while the expected
// number is the size of the change rounded up, so -12.4 is written "13".
struct HealthCase {
    std::string name;
    bool match;
    float value;
    DamageType type;
    Hitter hitter;
    // Passed on as the last argument of ChangeHealth. In the heal row where it is true, the amount
    // goes to the car's own text and nothing is queued.
    bool playerCar;
    std::string number;  // the floating number queued, empty for none
    // Compared only when number is not empty. In the other rows its value has no effect.
    IDamageTextScript::Type numberType;
    std::string healText;  // what the car's own text shows, empty when untouched
    bool hitterTaken;      // the hitter became LastHitter
    bool keepsChosenDeathEffect;
    bool reportsMissingHitter;
};

class HealthChangeTable : public CarSceneTest, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthChangeTable, SharedPartOfEveryHit) {
    const HealthCase& c = GetParam();
    if (c.match) {
        Match();
    }
    NewPlayerCar& car = Car();
    NewPlayerCar& other = Car(true, {10, 0, 0});
    // Gives LastHitter a known value before the hit. A row that must leave it alone can then be
    // told from one that clears it or sets it to the new hitter.
    NewPlayerCar& previous = Car(true, {-10, 0, 0});
    car.LastHitter = previous;
    car.deathEffectID = "Chosen";  // as a special attack sets it just before it hits
    std::vector<Hit> hits;
    car.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&hits](float value, DamageType type, NewCarClass* hitter) {
            hits.emplace_back(value, type, hitter);
        }));
    NewCarClass* hitter = c.hitter == Hitter::Other ? &other : c.hitter == Hitter::Self ? &car : nullptr;
    // Capturing starts after the cars are set up, so messages logged during their creation cannot
    // satisfy or spoil the check below.
    const engine::LogCapture log;

    // The qualified call bypasses the override in NewPlayerCar, so its refusals and armour play no
    // part. What comes back must be the value passed in, even for zero or a missing hitter.
    EXPECT_EQ(car.NewCarClass::ChangeHealth(c.value, c.type, hitter, c.playerCar), c.value)
        << "the base changes nothing";

    EXPECT_EQ(hits, (std::vector<Hit>{{c.value, c.type, hitter}})) << "callOnHit once, with the hit";
    EXPECT_EQ(car.LastHitter.Get(), c.hitterTaken ? static_cast<NewCarClass*>(&other) : &previous);
    // Only the row with DamageType::Special keeps "Chosen". With the other types the hit puts the
    // default effect back, so a choice made for one attack does not leak into a later death.
    EXPECT_EQ(car.deathEffectID, c.keepsChosenDeathEffect ? "Chosen" : "VehicleExplosion1");
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "Hitter is not known check your shit"),
              c.reportsMissingHitter);
    if (c.number.empty()) {
        // A missing text pool and a pool that showed nothing both count as no number, so the row
        // without a match and the heal of a player car share this check.
        EXPECT_TRUE(texts_ == nullptr || texts_->shown.empty());
    } else {
        ASSERT_EQ(texts_->shown.size(), 1u) << "the first number shows at once";
        EXPECT_EQ(texts_->shown[0].text, c.number);
        EXPECT_EQ(texts_->shown[0].type, c.numberType);
    }
    EXPECT_EQ(car.PlayerEffects->Texts.front()->text, c.healText);
}

using Type = IDamageTextScript::Type;

// Zero counts as damage, not as a heal, and still records its hitter. Heals and hits outside a
// match record the hitter too; the last one stays in place only when the hitter is the car itself
// or null.
INSTANTIATE_TEST_SUITE_P(
    DamageHealHitterAndDeathEffect, HealthChangeTable,
    ::testing::Values(HealthCase{"bullet from another car", true, -12.4f, DamageType::Bullet, Hitter::Other,
                                 false, "13", Type::Damage, "", true, false, false},
                      HealthCase{"a change of zero still queues a zero", true, 0.0f, DamageType::Bullet,
                                 Hitter::Other, false, "0", Type::Damage, "", true, false, false},
                      HealthCase{"a heal of a car that is not a player car", true, 7.2f, DamageType::Healing,
                                 Hitter::Other, false, "8", Type::Heal, "", true, false, false},
                      HealthCase{"a heal of a player car shows its own text", true, 7.2f, DamageType::Healing,
                                 Hitter::Self, true, "", Type::Heal, "+8", false, false, false},
                      HealthCase{"a hit by itself keeps the last hitter", true, -5.0f, DamageType::Bumping,
                                 Hitter::Self, false, "5", Type::Damage, "", false, false, false},
                      HealthCase{"a special attack keeps the death effect it chose", true, -30.0f,
                                 DamageType::Special, Hitter::Other, false, "30", Type::Damage, "", true,
                                 true, false},
                      HealthCase{"an unknown hitter is reported and the change goes on", true, -3.0f,
                                 DamageType::Fire, Hitter::None, false, "3", Type::Damage, "", false, false,
                                 true},
                      HealthCase{"without a match no number shows", false, -12.0f, DamageType::Bullet,
                                 Hitter::Other, false, "", Type::Damage, "", true, false, false}),
    engine::testing::CaseName{});

// The first number appears at once and the others follow 0.15 s apart, so number i+1 is due at
// 0.15 * i. The second half raises the death event while numbers are still waiting.
TEST_F(CarSceneTest, TenNumbersShowOneAtATimeInArrivalOrderAndADeathEmptiesTheQueue) {
    Match();
    NewPlayerCar& car = Car(true, {3, 0, 7});
    engine_->Tick();  // the car's first frame subscribes its death clean-ups
    // Drops what the set-up may have shown, so the indices below match the numbers queued here.
    texts_->shown.clear();
    const double start = engine::Time::GameTimeExact();
    // The values -1 to -10 differ, so each text gives away its place in the queue. The minus sign
    // must not appear in the text.
    for (int i = 1; i <= 10; ++i) {
        car.AddToDamageQueue(-static_cast<float>(i), IDamageTextScript::Type::Damage);
    }

    // Ten numbers have nine gaps, and 9 * 0.15 is 1.35 s.
    RunFor(1.35);
    ASSERT_EQ(texts_->shown.size(), 10u) << "ten numbers take 1.35 s to appear";
    for (std::size_t i = 0; i < texts_->shown.size(); ++i) {
        const ShownText& shown = texts_->shown[i];
        EXPECT_EQ(shown.text, std::to_string(i + 1));
        EXPECT_NEAR(shown.time - start, 0.15 * static_cast<double>(i), 1e-6);
        // A number may be scattered by up to half a unit around the car's x of 3 and z of 7.
        // Height is left unchecked.
        EXPECT_LE(std::abs(shown.position.x - 3.0f), 0.5f);
        EXPECT_LE(std::abs(shown.position.z - 7.0f), 0.5f);
    }
    EXPECT_TRUE(car.QueuedDamageNumbers.empty());
    // Allows one more interval after the last number, since the routine may still be waiting when
    // the queue becomes empty.
    RunFor(0.15);
    EXPECT_FALSE(car.queueDamageNumbersRoutine.Running()) << "the drain ends with its queue";

    texts_->shown.clear();
    for (int i = 0; i < 10; ++i) {
        car.AddToDamageQueue(-1.0f, IDamageTextScript::Type::Damage);
    }
    // Numbers are due at 0, 0.15 and 0.3 s, so three are out when the death comes and seven are
    // still queued.
    RunFor(0.3);
    car.CallOnDeath.Raise();
    EXPECT_TRUE(car.QueuedDamageNumbers.empty());
    // One second spans more than six intervals, enough for a surviving drain to give itself away.
    RunFor(1.0);
    EXPECT_EQ(texts_->shown.size(), 3u) << "nothing shows after the death";
}

// The latest MakeInvincible call decides when the state ends, and a duration of zero means no end
// until RemoveInvincibility. Separate cars keep the timers of the cases apart.
TEST_F(CarSceneTest, InvincibilityLastsItsTimeAndATimerlessOneOutlastsEveryEarlierTimer) {
    NewPlayerCar& spawned = Car();  // invincibleDuration 1 s
    RunFor(0.95);
    EXPECT_TRUE(spawned.invincible);
    RunFor(0.05);
    EXPECT_FALSE(spawned.invincible) << "the set-up's delayed removal";

    NewPlayerCar& timed = Car();
    // This ends after 0.5 s although the set-up's own removal is not due until 1 s, so the new
    // timer also works when it is the shorter one.
    timed.MakeInvincible(0.5f);
    RunFor(0.45);
    EXPECT_TRUE(timed.invincible);
    RunFor(0.05);
    EXPECT_FALSE(timed.invincible);

    NewPlayerCar& held = Car();
    held.MakeInvincible(0.0f);  // the set-up's removal is still pending
    NewPlayerCar& heldAfterTimer = Car();
    heldAfterTimer.MakeInvincible(0.5f);
    heldAfterTimer.MakeInvincible(0.0f);
    // Three seconds pass both the 1 s removal of the set-up and the 0.5 s timer. Had either still
    // been live, one of these cars would have lost its protection.
    RunFor(3.0);
    EXPECT_TRUE(held.invincible);
    EXPECT_TRUE(heldAfterTimer.invincible);
    held.RemoveInvincibility();
    EXPECT_FALSE(held.invincible);
}

// Frames last 0.05 s here, so a period of 0.3 s covers five pulsing frames and ends on the sixth.
TEST_F(CarSceneTest, AGracePeriodPulsesGreyEndsOnTimeAndRestartsFromZero) {
    Match(GameModeType::PVE);
    NewPlayerCar& car = Car();
    const engine::Color recorded = Overlay(car);
    // Switched off beforehand so that the end of the period can be seen to switch it on again.
    car.CanAttack = false;

    car.ActivateInvulnerability(0.3f);
    EXPECT_TRUE(car.invulnerable);
    EXPECT_EQ(Overlay(car), (engine::Color{1, 1, 1, 1}));
    for (int frame = 1; frame < 6; ++frame) {
        engine_->Tick();
        // The brightness follows the time since activation. In frame 1 the cosine's argument is
        // 0.05 * 57.29578 * 0.25, about 0.716, which gives a grey of about 0.754.
        const float grey = std::abs(std::cos(0.05f * static_cast<float>(frame) * 57.29578f * 0.25f));
        EXPECT_NEAR(Overlay(car).r, grey, 1e-5f) << "frame " << frame;
        EXPECT_EQ(Overlay(car).g, Overlay(car).r);
        EXPECT_EQ(Overlay(car).a, 1.0f);
        EXPECT_TRUE(car.invulnerable);
    }
    engine_->Tick();
    EXPECT_FALSE(car.invulnerable) << "0.3 s";
    EXPECT_EQ(Overlay(car), recorded);
    EXPECT_TRUE(car.CanAttack);

    car.ActivateInvulnerability(0.3f);
    RunFor(0.2);
    // The restart comes 0.2 s into the first period. At 0.25 s after it, 0.45 s have passed in
    // total, so a timer that kept running would already have ended the protection.
    car.ActivateInvulnerability(0.3f);
    RunFor(0.25);
    EXPECT_TRUE(car.invulnerable) << "the second period began at 0";
    RunFor(0.05);
    EXPECT_FALSE(car.invulnerable);
}

// In this mode a 0.3 s period is still on after 2 s, so its end is not merely put off until the
// first second is over. A 1.5 s period ends on time.
TEST_F(CarSceneTest, InAVersusMatchAGracePeriodNeverEndsWithinItsFirstSecond) {
    Match(GameModeType::PVP);
    NewPlayerCar& car = Car();
    car.ActivateInvulnerability(0.3f);
    RunFor(2.0);
    EXPECT_TRUE(car.invulnerable) << "a period below 1 s never ends by itself";

    // Called while the endless period is still on, which shows that a new activation replaces it
    // and can end normally.
    car.ActivateInvulnerability(1.5f);
    RunFor(1.45);
    EXPECT_TRUE(car.invulnerable);
    RunFor(0.05);
    EXPECT_FALSE(car.invulnerable);
    EXPECT_EQ(Overlay(car), car.defaultColor.front());
}

TEST_F(CarSceneTest, TheHitFlashWhitensForFifteenHundredthsAndRestoresTheRecordedColours) {
    NewPlayerCar& car = Car();
    car.invulnPeriod = 0.15f;  // a player car flashes for its grace period; this one as long as the base
    const engine::Color paint{0.2f, 0.3f, 0.4f, 1.0f};
    car.flashingObjects.front()->SetColor(NewCarClass::kOverlayColor, paint);
    // Must follow SetColor, because the colours recorded here are the ones the flash puts back.
    // Without it the car would not return to the new paint.
    car.InitializeFlashingMaterials();

    car.FlashFromDamage();
    EXPECT_EQ(Overlay(car), engine::colors::White);
    RunFor(0.1);
    // The second flash starts 0.1 s into the first. At 0.2 s the first would be over, but the car
    // stays white until 0.25 s.
    car.FlashFromDamage();  // restarts the flash
    RunFor(0.1);
    EXPECT_EQ(Overlay(car), engine::colors::White);
    RunFor(0.05);
    EXPECT_EQ(Overlay(car), paint);

    car.FlashFromDamage();
    engine_->Tick();
    car.CallOnDeath.Raise();
    EXPECT_EQ(Overlay(car), paint) << "a death stops the flash";

    NewPlayerCar& plain = Car();
    // With no objects to flash, no routine may start. Overlay must not be called on this car any
    // more.
    plain.flashingObjects.clear();
    plain.FlashFromDamage();
    EXPECT_FALSE(plain.flashingRoutine) << "nothing to flash";
}

TEST_F(CarSceneTest, ACarPoolsOnlyEffectTemplatesThatCarryAnEffect) {
    const CarMatch& match = Match();
    const NewPlayerCar& good = Car();
    EXPECT_EQ(good.hitEffectID, "vehicleHit1");
    EXPECT_EQ(good.DefaultDeathEffectID, "VehicleExplosion1");
    EXPECT_EQ(match.PoolingManager->VFXPoolers.size(), 2u);

    // SpawnCar leaves CustomAwake to the test, so the templates can be replaced before they are
    // read. One is empty and the other has no effect on its root, which gives two different
    // messages.
    NewPlayerCar& broken = SpawnCar();
    broken.hitEffect = engine::Prefab();
    broken.deathEffect = *content_->FindTemplate("Cars/TestCar");  // no effect on its root
    const engine::LogCapture log;
    broken.CustomAwake();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no hit effect is assigned to this enemy"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no VFX script assigned to this death effect"));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "cannot be pooled"))
        << "nothing was offered to the pools";
    EXPECT_TRUE(broken.hitEffectID.empty());
    EXPECT_TRUE(broken.DefaultDeathEffectID.empty());
    // The count is still the two poolers of the good car, one for its hit effect and one for its
    // death effect, so the broken car added none.
    EXPECT_EQ(match.PoolingManager->VFXPoolers.size(), 2u);
}

// Markers are numbered from 0 in the order the cars are made. The user's car takes no number, so
// the first other car gets EnemyMarker0.
TEST_F(CarSceneTest, WakeUpPlacesTheSurroundingPointsAndEveryCarButTheUsersGetsAMarker) {
    CarMatch& match = Match();
    const NewPlayerCar& user = UserCar(match);
    const NewPlayerCar& first = Car(true, {20, 0, 0});
    const NewPlayerCar& second = Car();

    EXPECT_FALSE(user.myMarker);
    ASSERT_EQ(match.UserInterfaceManager->enemyMarkers.size(), 2u);
    EXPECT_EQ(first.myMarker->Owner().Name(), "EnemyMarker0");
    EXPECT_EQ(second.myMarker->Owner().Name(), "EnemyMarker1");
    EXPECT_EQ(match.UserInterfaceManager->enemyMarkers[1].Get(), second.myMarker.Get());

    // The points lie 4.5 units out and 1 unit below the car. For a body at (20, 0, 0), Right is at
    // (24.5, -1, 0). "Player" is the car's own object, without an offset.
    const Vec3 body = first.Owner().Position();
    EXPECT_EQ(first.PointFollower->Name(), "ColliderHolder");
    EXPECT_EQ(first.SurroundingPoints.at("Right")->Position(), body + Vec3(4.5f, -1, 0));
    EXPECT_EQ(first.SurroundingPoints.at("Left")->Position(), body + Vec3(-4.5f, -1, 0));
    EXPECT_EQ(first.SurroundingPoints.at("Front")->Position(), body + Vec3(0, -1, 4.5f));
    EXPECT_EQ(first.SurroundingPoints.at("Bottom")->Position(), body + Vec3(0, -1, -4.5f));
    EXPECT_EQ(first.SurroundingPoints.at("Player").Get(), &first.Owner());
}

// Setting the same value twice raises the enter event twice, so listeners must cope with repeats.
TEST_F(CarSceneTest, SettingInsideScreenFiresItsEventEvenWhenUnchanged) {
    NewPlayerCar& car = Car();
    std::vector<std::string> fired;
    car.callOnEnterScreen.Add(std::function<void()>([&fired] { fired.push_back("enter"); }));
    car.callOnExitScreen.Add(std::function<void()>([&fired] { fired.push_back("exit"); }));
    car.SetInsideScreen(true);
    car.SetInsideScreen(true);
    car.SetInsideScreen(false);
    EXPECT_EQ(fired, (std::vector<std::string>{"enter", "enter", "exit"}));
    EXPECT_FALSE(car.insideScreen());
}

}  // namespace
}  // namespace combat::testing
