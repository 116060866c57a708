/*
 * Sends one rocket at the user's car or at a wall and follows its flight stage by stage: boosted
 * launch, end of the boost, end of steering, impact and death. Both cases share the body and
 * differ in where the car stands, how many hits it takes and whether the error is logged. Each
 * RunUntil moves the clock on to the next stage, so the checks depend on their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/rocket/RocketEnemyClass.h"
#include "enemies/tests/EnemyScene.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/tests/core/CaseName.h"

namespace enemies::testing {
namespace {

constexpr float kLifetime = 0.6f;

enum class Ahead { UserCar, Wall };

struct FlightCase {
    std::string name;
    Ahead ahead;
    int userHits;
    bool wallError;
};

class RocketFlights : public EnemySceneTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(RocketFlights, BoostOffSteerForTheirLifetimeAndDieAtTheFirstThingTheyHit) {
    const FlightCase& c = GetParam();
    Match();
    Arena();
    Instantiate("Audio/AudioManager");
    NewPlayerCar& user = *match->UserCar;
    user.RemoveInvincibility();
    // In the wall case the car stands at 60, behind the wall at 20, so a rocket flying along +z
    // from the origin meets the wall first.
    user.Owner().Parent()->SetPosition({0.0f, 0.5f, c.ahead == Ahead::UserCar ? 25.0f : 60.0f});
    if (c.ahead == Ahead::Wall) {
        Obstacle({0.0f, 1.0f, 20.0f}, {8.0f, 2.0f, 1.0f});
    }
    auto& kind = Kind("Rocket", EnemyType::NormalEnemy, "Enemies/Cars/Rocket");
    kind.BaseDamage = 10.0f;
    kind.BumpingDamageModifier = 2.0f;
    kind.readyDelay = 0.1f;
    kind.invincibleDuration = 0.1f;
    std::vector<float> hits;
    user.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&hits](float value, DamageType type, NewCarClass*) {
            EXPECT_EQ(type, DamageType::Bumping);
            hits.push_back(value);
        }));
    const engine::LogCapture log;

    auto& rocket = dynamic_cast<RocketEnemyClass&>(Spawn(kind, {0.0f, 0.5f, 0.0f}));
    rocket.lifetimeValue = kLifetime;
    // The counter is an absolute game time, so it has to be moved together with the duration.
    rocket.lifeTimeCounter = engine::Time::GameTime() + kLifetime;
    const double launched = engine::Time::GameTimeExact();
    auto& vehicle = Vehicle(rocket);
    EXPECT_TRUE(vehicle.IsBoosting());
    EXPECT_FLOAT_EQ(vehicle.Acceleration, vehicle.defaultAcceleration * 3.0f);
    EXPECT_TRUE(rocket.AIBehaviour->IgnoreObstacles);
    EXPECT_TRUE(engine::NullAudioDevice::Get().IsSounding("RocketfireLoop"));
    EXPECT_TRUE(rocket.vehicleAudio->loop);

    ASSERT_TRUE(RunUntil([&vehicle] { return !vehicle.IsBoosting(); }, 100));
    // Stage times are read after a frame has run, hence the tolerance of one physics frame plus a
    // little for rounding.
    EXPECT_NEAR(engine::Time::GameTimeExact() - launched, 0.35, kPhysicsFrame + 1e-6);
    // Death also ends the wait, so a rocket that hits something too early fails on the Dead check
    // below and not as a timeout.
    ASSERT_TRUE(RunUntil([&rocket] { return !rocket.canSteer || rocket.Dead(); }, 200));
    EXPECT_NEAR(engine::Time::GameTimeExact() - launched, kLifetime, kPhysicsFrame + 1e-6);
    EXPECT_FALSE(rocket.Dead()) << "still flying, straight on";

    SceneObject& root = *rocket.Owner().Parent();
    ASSERT_TRUE(RunUntil([&root] { return !root.ActiveSelf(); }, 300)) << "its death ran its course";
    EXPECT_EQ(static_cast<int>(hits.size()), c.userHits) << "a dying rocket hits nothing more";
    for (const float hit : hits) {
        // BaseDamage 10 times BumpingDamageModifier 2, reported as a negative change of health.
        EXPECT_FLOAT_EQ(hit, -20.0f);
    }
    EXPECT_EQ(log.Contains(engine::LogLevel::Error, "rocket killed itself because it hit a wall"),
              c.wallError);
    EXPECT_FALSE(engine::NullAudioDevice::Get().IsSounding("RocketfireLoop"));
}

INSTANTIATE_TEST_SUITE_P(Targets, RocketFlights,
                         ::testing::Values(FlightCase{"into the user's car", Ahead::UserCar, 1, false},
                                           FlightCase{"into a wall", Ahead::Wall, 0, true}),
                         engine::testing::CaseName{});

}  // namespace
}  // namespace enemies::testing
