#include "autoplay/CarDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include "autoplay/Autopilot.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/physics/RigidBody.h"
#include "hud/AVCNewInput.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The user's car of a wave run at rest in the middle of the test arena's open ground, facing +z, the
// autopilot at its wheel, and the enemies a test sets out: they stay where the test puts them.
class CarDriverTest : public modes::testing::WaveSceneTest {
protected:
    static constexpr int kFps = 30;
    static constexpr float kHealth = 1e5f;

    CarDriverTest() : WaveSceneTest({"templates/Arenas"}) {}

    IAVCNewInput& AddInput(SceneObject& root) override { return root.AddComponent<AVCNewInput>(); }

    void SetUp() override {
        WaveSceneTest::SetUp();
        // Waves of no enemy: the test's own are the only ones, and hold the wave open.
        Stage({{&Wave(0), &Wave(0)}});
        Start();
        Autopilot::Start();
        ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, kFps * 3));
        // The map's walls and props make way for open ground.
        match->CurrentMap()->Owner().SetActive(false);
        Instantiate("Arenas/TestArena", Vec3{0.0f}, engine::IdentityRotation());
        car = UserCar();
        car->vehicleBehaviour->physicsSphere->SetPosition({0.0f, 0.5f, 0.0f});
        car->vehicleBehaviour->physicsSphere->SetVelocity(Vec3{0.0f});
        car->Owner().SetRotation(engine::IdentityRotation());
    }

    // An enemy of the pack's car at (x, z) on the ground, past its spawn shield, that neither drives
    // nor is carried by its wheels, so that only the test moves it, and with health for a long fight.
    BaseEnemyClass& Enemy(float x, float z) {
        BaseEnemyClass& enemy =
            *spawner->SpawnEnemy(*enemy_, {x, 0.5f, z}, engine::IdentityRotation(), EnemyCategory::Normal);
        enemy.vehicleBehaviour->FreeDriving = true;
        enemy.RemoveInvincibility();
        enemy.BaseMaxHealth = kHealth;
        enemy.SetHealth(kHealth);
        return enemy;
    }

    float Distance(const NewCarClass& enemy) const { return Flat(enemy.Owner().Position() - Position()); }
    float Speed() const { return std::abs(car->vehicleBehaviour->currentSpeed); }
    float Range() const { return car->playerStats.weaponScript->Range; }
    Vec3 Position() const { return car->Owner().Position(); }
    static float Flat(const Vec3& v) { return std::hypot(v.x, v.z); }

    // The settings the autopilot's driver runs with.
    static const CarDriver& Settings() {
        static engine::ScriptedInputDevice device;
        static const CarDriver driver(device);
        return driver;
    }

    NewPlayerCar* car = nullptr;
};

// Coming at a target from afar at full speed, the car brakes and slows short of it rather than run on
// into it; closing in on a target it starts within reach of, it goes slowly and needs no brake.
struct Approach {
    float ahead;    // metres to the enemy, straight ahead
    float seconds;  // watched for the brake
    bool brakes;
};

void PrintTo(const Approach& approach, std::ostream* out) {
    *out << approach.ahead << " m ahead";
}

class CarDriverBrakingTest : public CarDriverTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(CarDriverBrakingTest, TheCarBrakesWhenItComesIntoRangeFast) {
    BaseEnemyClass& enemy = Enemy(0.0f, GetParam().ahead);
    float nearest = Distance(enemy);
    const auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
        return RunUntil(
            [&] {
                nearest = std::min(nearest, Distance(enemy));
                return done();
            },
            maxFrames);
    };
    float brakedAt = 0.0f;  // the speed as the brake went down
    const bool braked = runUntil(
        [&] {
            brakedAt = Speed();
            return engine::Input::GetKey(engine::Key::S);
        },
        static_cast<int>(GetParam().seconds * kFps));
    ASSERT_EQ(braked, GetParam().brakes);
    if (!braked) {
        return;
    }
    EXPECT_GT(brakedAt, Settings().brakingSpeed);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W));
    ASSERT_TRUE(runUntil([&] { return Speed() < Settings().brakingSpeed; }, kFps * 2));
    runUntil([&] { return Speed() < Settings().firingSpeed; }, kFps * 2);
    // Clear of it, if nearer than the distance it keeps from enemies.
    EXPECT_GT(nearest, Settings().keepAway / 2.0f) << "it slowed short of the enemy";
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::S)) << "slow, it lets the brake go";
}

INSTANTIATE_TEST_SUITE_P(FromAfarOrNear, CarDriverBrakingTest,
                         ::testing::Values(Approach{60.0f, 8.0f, true}, Approach{10.0f, 3.0f, false}));

// A target the car's gun cannot hurt is left for another once its health has held for the driver's
// give-up time, and taken up again when the other is gone; one it hurts is kept at.
class CarDriverGiveUpTest : public CarDriverTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarDriverGiveUpTest, ATargetWhoseHealthHoldsIsLeftForAnotherAndTakenBackWhenTheOtherIsGone) {
    const bool hurts = GetParam();
    if (!hurts) {
        car->playerStats.weaponScript->SetCurrentDamage(0.0f);
        car->playerStats.currentBumpingDamage = 0.0f;
    }
    BaseEnemyClass& nearer = Enemy(0.0f, 25.0f);
    BaseEnemyClass& other = Enemy(0.0f, -45.0f);
    const float reach = Range() * Settings().reachShare;
    ASSERT_TRUE(RunUntil([&] { return Distance(nearer) < reach; }, kFps * 5));
    const float start = engine::Time::GameTime();
    const bool left = RunUntil([&] { return Distance(other) < reach; },
                               static_cast<int>(kFps * (Settings().giveUpTime + 8.0f)));
    ASSERT_EQ(left, !hurts);
    if (!left) {
        EXPECT_LT(Distance(nearer), Range());
        EXPECT_LT(nearer.Health(), kHealth);
        return;
    }
    EXPECT_GT(engine::Time::GameTime() - start, Settings().giveUpTime);
    other.KillCharacter();
    EXPECT_TRUE(RunUntil([&] { return Distance(nearer) < reach; }, kFps * 8)) << "taken back up";
}

INSTANTIATE_TEST_SUITE_P(HurtOrNot, CarDriverGiveUpTest, ::testing::Bool());

// A target too fast to run down, driven to and fro along a line out of reach, is waited for where the
// car meets its way: the car stops there and stays near, instead of circling after it.
TEST_F(CarDriverTest, ATargetTooFastToRunDownIsWaitedForOnItsWay) {
    constexpr float kLine = 40.0f;   // z of the line
    constexpr float kHalf = 50.0f;   // x either side
    constexpr float kSpeed = 20.0f;  // metres a second
    ASSERT_GT(kSpeed, Settings().ambushSpeed);
    BaseEnemyClass& enemy = Enemy(-kHalf, kLine);
    const float start = engine::Time::GameTime();
    const auto drive = [&] {
        const float travelled = std::fmod((engine::Time::GameTime() - start) * kSpeed, 4.0f * kHalf);
        const float x = travelled < 2.0f * kHalf ? travelled - kHalf : 3.0f * kHalf - travelled;
        enemy.Owner().SetPosition({x, 0.5f, kLine});
    };
    ASSERT_TRUE(RunUntil(
        [&] {
            drive();
            return std::abs(Position().z - kLine) < Settings().ambushSpot;
        },
        kFps * 8));
    const Vec3 met = Position();
    float farthest = 0.0f;
    bool waited = false;
    RunUntil(
        [&] {
            drive();
            farthest = std::max(farthest, Flat(Position() - met));
            waited = waited || Speed() < Settings().stuckSpeed;
            return false;
        },
        kFps * 25);
    EXPECT_TRUE(waited);
    EXPECT_LT(farthest, kHalf / 2.0f) << "it drove off after the target";
}

}  // namespace
