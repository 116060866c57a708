/*
 * Plays a round up to its boss wave and checks the boss's introduction twice: shortly after the
 * boss has spawned, while everything is held, and in the frame where the input is released. The
 * first wave is cleared by killing its enemies as they become ready, and the car is moved aside
 * before the boss appears. The time of the spawn, caught from the spawner's event, is what the
 * length of the introduction is measured from.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/scene/CineMaCamera.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "modes/tests/wave/WaveScene.h"

namespace {

using engine::SceneObject;
using modes::testing::WaveSceneTest;

// One round of two waves: the second is the boss's. The car waits far to one side of the map.
struct FinaleCase {
    std::string name;
    float carX;
    // The two cases mirror each other: a car at +500 gives -130, a car at -500 gives 130.
    float turn;  // degrees from world forward the boss is turned to
};

class FinaleTable : public WaveSceneTest, public ::testing::WithParamInterface<FinaleCase> {
protected:
    void SetUp() override {
        WaveSceneTest::SetUp();
        Stage({{&Wave(1), &Wave(1)}});
        playerCamera = &SceneObject::Create("PlayerCamera").AddComponent<CineMaCamera>();
        bossCamera = &SceneObject::Create("BossCamera").AddComponent<CineMaCamera>();
        // Off at the start, so that finding it active later proves the introduction switched to
        // it.
        bossCamera->Owner().SetActive(false);
    }

    void KillReady() const {
        // Goes by index and reads the size again on each pass, since a kill may change the list.
        // Enemies that are not yet initialized are left for a later frame.
        for (std::size_t i = 0; i < spawner->enemyList.size(); ++i) {
            NewCarClass* enemy = spawner->enemyList[i].Get();
            if (enemy != nullptr && enemy->Initialized && !enemy->Dead()) {
                enemy->KillCharacter();
            }
        }
    }

    CineMaCamera* playerCamera = nullptr;
    CineMaCamera* bossCamera = nullptr;
};

TEST_P(FinaleTable, TheBossIsIntroducedWithTheInputHeldAndIsReadiedOnlyAtTheEnd) {
    const FinaleCase& c = GetParam();
    Start();
    match->playerCameraScript = *playerCamera;
    match->bossCameraScript = *bossCamera;
    double spawned = -1.0;
    spawner->FinishedSpawningEnemies.Add(std::function<void()>([&spawned, this] {
        // The first wave's spawn raises the same event, so only one that comes with the boss
        // active is timed. A negative value means it has not happened yet.
        if (waves->bossActive) {
            spawned = engine::Time::GameTimeExact();
        }
    }));
    ASSERT_TRUE(RunUntil(
        [this] {
            KillReady();
            return waves->bossActive;
        },
        30 * 20));
    NewPlayerCar& car = *UserCar();
    // Done between the start of the boss wave and the end of its spawn, so the introduction
    // already finds the car at its side.
    car.vehicleBehaviour->physicsSphere->Owner().SetPosition({c.carX, 0.5f, 0.0f});
    EXPECT_TRUE(input->paused);
    ASSERT_TRUE(RunUntil([&spawned] { return spawned >= 0.0; }, 30 * 10));

    // Introduced: the boss is turned toward the player's side and looked at, everyone held.
    RunFor(0.1);
    ASSERT_EQ(spawner->enemyList.size(), 1u);
    NewCarClass& boss = *spawner->enemyList[0];
    EXPECT_EQ(dynamic_cast<BaseEnemyClass&>(boss).enemyCategory, EnemyCategory::Boss);
    // The angle between the two rotations is compared, to a hundredth of a degree, so equal turns
    // written differently still match.
    EXPECT_NEAR(engine::Angle(boss.Owner().Rotation(), engine::Euler({0.0f, c.turn, 0.0f})), 0.0f, 1e-2f);
    EXPECT_TRUE(bossCamera->Owner().ActiveSelf());
    EXPECT_FALSE(playerCamera->Owner().ActiveSelf());
    EXPECT_FALSE(boss.Initialized);
    EXPECT_FALSE(boss.canDrive);
    EXPECT_FALSE(car.CanAttack);
    EXPECT_TRUE(car.invincible);
    EXPECT_TRUE(input->paused);

    ASSERT_TRUE(RunUntil([this] { return !input->paused; }, 30 * 10));
    // The introduction lasts 7.5 seconds from the finished spawn, give or take one and a half
    // frames.
    EXPECT_NEAR(engine::Time::GameTimeExact() - spawned, 7.5, kFrameSeconds * 1.5);
    EXPECT_FALSE(bossCamera->Owner().ActiveSelf());
    EXPECT_TRUE(playerCamera->Owner().ActiveSelf());
    // No further frame is run before these checks, so the boss and the car must be released no
    // later than the input.
    EXPECT_TRUE(boss.Initialized);
    EXPECT_TRUE(boss.canDrive);
    EXPECT_TRUE(car.CanAttack);
    EXPECT_FALSE(car.invincible);
    EXPECT_EQ(ui->log.Count("AnimateBossHealthBar"), 1);
    EXPECT_EQ(ui->log.Count("FadeWaveVignette"), 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, FinaleTable,
                         ::testing::Values(FinaleCase{"CarToTheEast", 500.0f, -130.0f},
                                           FinaleCase{"CarToTheWest", -500.0f, 130.0f}),
                         [](const ::testing::TestParamInfo<FinaleCase>& param) { return param.param.name; });

}  // namespace
