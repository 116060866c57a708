#include "autoplay/Autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "hud/AVCNewInput.h"
#include "hud/DamageTextPooler.h"
#include "hud/EnemyMarkerPooler.h"
#include "hud/PVEUIManager.h"
#include "modes/powerups/PowerUpManager.h"
#include "modes/powerups/PowerupLootTableScriptable.h"
#include "modes/tests/wave/WaveScene.h"
#include "profile/ProfileContent.h"
#include "profile/service/VXHProfile.h"
#include "profile/store/StoreItem.h"
#include "profile/transactions/TransactionManager.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The wave scene with the game's own input, which the autopilot plays into.
class AutopilotTest : public modes::testing::WaveSceneTest {
protected:
    using WaveSceneTest::WaveSceneTest;

    IAVCNewInput& AddInput(SceneObject& root) override { return root.AddComponent<AVCNewInput>(); }

    // A run whose waves bring no enemy, the autopilot at the wheel once the match is on: the test's
    // own enemies are the only ones.
    NewPlayerCar& StartIdleRun() {
        Stage({{&Wave(0), &Wave(0)}});
        Start();
        Autopilot::Start();
        EXPECT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 3));
        return *UserCar();
    }

    // Degrees between the car's heading and the way to `target`, on the ground.
    static float HeadingError(const NewCarClass& car, const NewCarClass& target) {
        const Vec3 to = target.Owner().Position() - car.Owner().Position();
        return std::abs(engine::SignedAngle(car.Owner().Forward(), {to.x, 0.0f, to.z}, engine::axis::Up));
    }
};

TEST_F(AutopilotTest, TheUsersCarIsDrivenTowardTheNearestEnemyAndLetGoWhenNoneIsLeft) {
    NewPlayerCar& car = StartIdleRun();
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

// A shielded enemy draws no fire: the car goes for the one it can hurt, farther off though it is.
TEST_F(AutopilotTest, TheCarGoesForAnEnemyItCanHurtBeforeANearerShieldedOne) {
    NewPlayerCar& car = StartIdleRun();
    BaseEnemyClass& shielded =
        *spawner->SpawnEnemy(*enemy_, car.Owner().Position() + car.Owner().Right() * 12.0f,
                             engine::IdentityRotation(), EnemyCategory::Normal);
    BaseEnemyClass& open = *spawner->SpawnEnemy(*enemy_, car.Owner().Position() - car.Owner().Right() * 30.0f,
                                                engine::IdentityRotation(), EnemyCategory::Normal);
    shielded.MakeInvincible(0.0f);
    ASSERT_TRUE(RunUntil([&open] { return !open.invincible; }, 30 * 3)) << "the spawn's own shield wears off";
    RunFor(0.2);
    EXPECT_TRUE(engine::Input::GetKey(engine::Key::A));
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::D));
    RunFor(1.0);
    EXPECT_LT(HeadingError(car, open), HeadingError(car, shielded));
}

// Circling a target at speed throws the shots wide, for they carry the car's own speed; near its
// target the car keeps slow, so that its shots land and the enemy falls.
TEST_F(AutopilotTest, WithinReachTheCarSlowsSoThatItsShotsLand) {
    NewPlayerCar& car = StartIdleRun();
    const Vec3 aside = car.Owner().Position() + car.Owner().Right() * 8.0f;
    BaseEnemyClass& enemy =
        *spawner->SpawnEnemy(*enemy_, aside, engine::IdentityRotation(), EnemyCategory::Normal);
    EXPECT_TRUE(RunUntil([&enemy] { return enemy.Dead(); }, 30 * 10)) << enemy.MainHealth;
}

// Walls of the obstacle layer in front of the car: `across` one `ahead` metres on, and one either side
// `aside` metres off when that is above 0, reaching as far back as the car.
void WallIn(const NewCarClass& car, float ahead, float across, float aside) {
    const Vec3 start = car.Owner().Position() + Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 forward = car.Owner().Forward();
    const auto wall = [&](const Vec3& position, const Vec3& facing, float width) {
        SceneObject& object = SceneObject::Create("Wall");
        object.SetLayer(engine::Engine::Get().Layers().NameToLayer("Obstacle"));
        object.SetPosition(position);
        object.SetForward(facing);
        object.AddComponent<engine::BoxCollider>().SetSize({width, 4.0f, 1.0f});
    };
    wall(start + forward * ahead, forward, across);
    if (aside > 0.0f) {
        for (const float side : {-1.0f, 1.0f}) {
            wall(start + car.Owner().Right() * (side * aside) + forward * (ahead * 0.5f), car.Owner().Right(),
                 ahead);
        }
    }
}

// Out of the weapon's reach behind the wall ahead, so that the car keeps its throttle down.
void BehindTheWall(NewPlayerCar& car, SpawnManager& spawner, const NormalEnemyScriptable& kind) {
    spawner.SpawnEnemy(kind, car.Owner().Position() + car.Owner().Forward() * 40.0f,
                       engine::IdentityRotation(), EnemyCategory::Normal);
}

TEST_F(AutopilotTest, ACarHeadingIntoAWallTurnsOffItWithoutStopping) {
    NewPlayerCar& car = StartIdleRun();
    const Vec3 ahead = car.Owner().Forward();
    WallIn(car, 8.0f, 20.0f, 0.0f);
    BehindTheWall(car, *spawner, *enemy_);
    EXPECT_FALSE(RunUntil([] { return engine::Input::GetKey(engine::Key::S); }, 30 * 4))
        << "it never needs to back off";
    EXPECT_GT(std::abs(engine::SignedAngle(ahead, car.Owner().Forward(), engine::axis::Up)), 45.0f);
    EXPECT_GT(std::abs(car.vehicleBehaviour->currentSpeed), 2.0f) << "under way along the wall";
}

TEST_F(AutopilotTest, ACarHeldStillByAWallBacksOffIt) {
    NewPlayerCar& car = StartIdleRun();
    const Vec3 start = car.Owner().Position();
    const Vec3 ahead = car.Owner().Forward();
    // A pocket too narrow to turn in.
    WallIn(car, 4.0f, 20.0f, 2.0f);
    BehindTheWall(car, *spawner, *enemy_);
    ASSERT_TRUE(RunUntil([] { return engine::Input::GetKey(engine::Key::S); }, 30 * 4));
    EXPECT_FALSE(engine::Input::GetKey(engine::Key::W));
    const float againstTheWall = glm::dot(car.Owner().Position() - start, ahead);
    RunFor(1.0);
    EXPECT_LT(glm::dot(car.Owner().Position() - start, ahead), againstTheWall - 1.0f);
}

// The wave scene with the game's own in-run interface, its choice and store among it, and the
// match's own power-ups.
class AutopilotRunTest : public AutopilotTest {
protected:
    AutopilotRunTest()
        : AutopilotTest({"templates/Interface", "assets/Interface", "assets/MatchPowerups", "assets/Powerups",
                         "templates/FireTrail", "assets/Loot"},
                        RegisterProfileContent) {}

    SceneObject& AddInterface() override {
        SceneObject& texts = SceneObject::Create("DamageTexts", &pools->Owner());
        texts.AddComponent<DamageTextPooler>().damageTextPrefab = Template("Interface/DamageText");
        pools->damageTextPooler = texts.GetComponent<DamageTextPooler>();
        pools->enemyMarkerPooler =
            SceneObject::Create("EnemyMarkers", &pools->Owner()).AddComponent<EnemyMarkerPooler>();
        SceneObject& powerUps = SceneObject::Create("PowerUpManager");
        powerUps.AddComponent<PowerUpManager>().ScriptablePowerUpList =
            content_->FindAsset<PowerupLootTableScriptable>("MatchPowerups/MatchTable");
        match->PowerUpManagerObject = powerUps;
        SceneObject& interface = Instantiate("Interface/InRunInterface");
        screens = interface.GetComponent<PVEUIManager>();
        return interface;
    }

    PVEUIManager* screens = nullptr;
};

TEST_F(AutopilotRunTest, AWaveRunGetsThroughALevelUpsPickAndARoundsStoreThroughTheirButtons) {
    Stage({{&Wave(1, true), &Wave(1)}, {&Wave(1)}});
    stage_.garageStoreSpawnTable = content_->FindAsset<MultipleLootTablesScriptable>("Loot/Stage1/Store");
    Start();
    Autopilot::Start();
    ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 5));
    bool chose = false;
    bool shopped = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            KillListed();
            chose = chose || screens->powerUpScreen->CheckReady();
            shopped = shopped || screens->GarageScript->buying;
            return waves->roundNumber == 1 && waves->roundActive;
        },
        30 * 120));
    EXPECT_TRUE(chose);
    EXPECT_TRUE(shopped);
    // The pick counted against its power-up's stack.
    const auto& list = dynamic_cast<PowerUpManager&>(*match->PowerUpManager).powerupList;
    EXPECT_EQ(std::count_if(list.begin(), list.end(),
                            [](const auto& powerUp) {
                                return powerUp->allowedStack < powerUp->PowerupData->allowedStack;
                            }),
              1);
    EXPECT_FALSE(waves->leveling);
    EXPECT_FALSE(screens->GarageScript->buying);
    EXPECT_FALSE(screens->ShowingAScreen);
}

// A store visit of its own, the local purse holding `gold`, the car at `healthShare` of its health:
// true when the autopilot bought the heal, false when it left without buying.
class AutopilotStoreTest : public AutopilotRunTest {
protected:
    void SetUp() override {
        AutopilotRunTest::SetUp();
        VXH::TransactionManager::Forget();
        VXH::TransactionManager::Instance().StartStage(kStageID);
    }
    void TearDown() override {
        VXH::VXHProfile::ForgetLocalPlayer();
        VXH::TransactionManager::Forget();
        AutopilotRunTest::TearDown();
    }

    bool Visit(int gold, float healthShare) {
        VXH::CollectiveProfile player;
        player.ProfileStats.Gold = gold;
        player.ProfileStats.ActiveTutorialStage = 3;
        VXH::VXHProfile::SetLocalPlayer(player);
        NewPlayerCar& car = *UserCar();
        car.playerStats.SetCurrentHealth(healthShare * car.playerStats.CurrentMaxHealth());
        InGameGarageUIScript& store = *screens->GarageScript;
        store.CallGarageStore();
        const StoreItem& heal = dynamic_cast<StoreItem&>(*store.healPowerUpItem);
        int price = 0;  // as offered; the offer is cleared as the store closes
        EXPECT_TRUE(RunUntil(
            [&] {
                price = std::max(price, heal.Record().price);
                return !store.buying;
            },
            30 * 10))
            << "the store is left";
        const int spent = gold - VXH::VXHProfile::LocalPlayer()->ProfileStats.Gold;
        if (spent != 0) {
            EXPECT_EQ(spent, price);
            EXPECT_GT(car.playerStats.CurrentHealth(), healthShare * car.playerStats.CurrentMaxHealth());
        }
        return spent != 0;
    }
};

TEST_F(AutopilotStoreTest, TheHealIsBoughtBelowHalfHealthWhenThePurseHoldsItsPriceElseTheStoreIsLeft) {
    Stage({{&Wave(0), &Wave(0)}});
    stage_.garageStoreSpawnTable = content_->FindAsset<MultipleLootTablesScriptable>("Loot/Stage1/Store");
    Start();
    Autopilot::Start();
    ASSERT_TRUE(RunUntil([this] { return waves->gameStarted; }, 30 * 5));
    const struct {
        int gold;
        float healthShare;
        bool buys;
    } visits[] = {{100000, 0.3f, true}, {100000, 0.6f, false}, {0, 0.3f, false}, {100000, 0.45f, true}};
    for (const auto& visit : visits) {
        EXPECT_EQ(Visit(visit.gold, visit.healthShare), visit.buys)
            << visit.gold << " gold, health at " << visit.healthShare;
    }
}

}  // namespace
