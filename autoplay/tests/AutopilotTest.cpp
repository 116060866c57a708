#include "autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "hud/AVCNewInput.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The wave scene with the game's own input, which the autopilot plays into.
class AutopilotTest : public modes::testing::WaveSceneTest {
protected:
    IAVCNewInput& AddInput(SceneObject& root) override { return root.AddComponent<AVCNewInput>(); }

    // Degrees between the car's heading and the way to `target`, on the ground.
    static float HeadingError(const NewCarClass& car, const NewCarClass& target) {
        const Vec3 to = target.Owner().Position() - car.Owner().Position();
        return std::abs(engine::SignedAngle(car.Owner().Forward(), {to.x, 0.0f, to.z}, engine::axis::Up));
    }
};

TEST_F(AutopilotTest, TheUsersCarIsDrivenTowardTheNearestEnemyAndLetGoWhenNoneIsLeft) {
    Stage({{&Wave(0), &Wave(0)}});
    Start();
    Autopilot::Start();
    ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 3));
    NewPlayerCar& car = *UserCar();
    // Before the first wave is called: an enemy well off to the car's right.
    const Vec3 aside = car.Owner().Position() + car.Owner().Right() * 30.0f;
    BaseEnemyClass& enemy =
        *spawner->SpawnEnemy(*enemy_, aside, engine::IdentityRotation(), EnemyCategory::Normal);
    ASSERT_GT(HeadingError(car, enemy), 80.0f);
    RunFor(0.2);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::W));
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::D));
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::A));

    // Within a second it has turned onto the enemy; the two then pass and turn about.
    RunFor(1.0);
    EXPECT_LT(HeadingError(car, enemy), 30.0f);

    enemy.KillCharacter();
    ASSERT_TRUE(RunUntil([this] { return spawner->enemyList.empty(); }, 30 * 3));
    RunFor(0.1);
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W));
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::D));
}

}  // namespace
