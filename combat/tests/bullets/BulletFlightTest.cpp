#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "combat/bullets/BulletManagerClass.h"
#include "combat/bullets/PlayerBulletBehaviour.h"
#include "combat/effects/VFXScript.h"
#include "combat/tests/WeaponScene.h"
#include "engine/content/TypeRegistry.h"
#include "engine/tests/core/CaseName.h"

namespace combat::testing {
namespace {

// A bullet power-up that writes what it hears into one log, so that copies of the template it sits on
// write there too.
class RecordingPowerup : public PlayerBulletBehaviour {
public:
    static void Describe(engine::TypeBuilder<RecordingPowerup>& type) {
        type.Base<PlayerBulletBehaviour>().Field("label", &RecordingPowerup::label);
    }

    static inline std::vector<std::string> log;
    std::string label;

    void EnemyHit(NewCarClass& /*other*/) override { log.push_back(label + " hears the hit"); }
    void MovementBehaviour(NewCarClass& target) override {
        log.push_back(label + " moves");
        PlayerBulletBehaviour::MovementBehaviour(target);
    }
};

void RegisterFlightTestContent(engine::TypeRegistry& registry) {
    RegisterCombatContent(registry);
    registry.Add<RecordingPowerup>();
}

class BulletFlightTest : public WeaponSceneTest {
protected:
    BulletFlightTest() : WeaponSceneTest(RegisterFlightTestContent) { RecordingPowerup::log.clear(); }

    // An armed car at the origin facing +z, and a target 10 m ahead, settled on the ground.
    void SetUpDuel() {
        Arena();
        Statics();
        Match();
        shooter_ = &ArmedCar("Weapons/FastMachineGun");  // 50 m/s
        weapon_ = &WeaponOf(*shooter_);
        target_ = &Target(0, 10, hits_);
    }

    // Aims the shooter's muzzle at the target's body as the car's own aim does, and fires.
    void FireAtTarget() {
        RunFor(0.1);
        const Vec3 muzzle = weapon_->shootingPoint->Position();
        shooter_->shootTransform->SetForward(target_->Owner().Position() - muzzle);
        weapon_->Shoot();
    }

    // A wall of the "Obstacle" layer across the line of fire, 2 m deep around `z`: deeper than a
    // bullet flies in a step.
    static SceneObject& Wall(float z) {
        SceneObject& wall = SceneObject::Create("Wall");
        wall.SetLayer(engine::Engine::Get().Layers().NameToLayer(BaseBulletScript::kObstacleLayer));
        wall.SetPosition({0.0f, 1.0f, z});
        wall.AddComponent<engine::BoxCollider>().SetSize({6.0f, 4.0f, 2.0f});
        return wall;
    }

    // The first active hit effect of the match's pools.
    static VFXScript* ShownHitEffect() {
        for (VFXScript* effect : engine::Engine::Get().FindAllActive<VFXScript>()) {
            if (effect->VFXID == "BulletHit1") {
                return effect;
            }
        }
        return nullptr;
    }

    NewPlayerCar* shooter_ = nullptr;
    NormalWeaponScript* weapon_ = nullptr;
    NewPlayerCar* target_ = nullptr;
    std::vector<Hit> hits_;
};

TEST_F(BulletFlightTest, ABulletHitsOnTheStepItsFlightPredictsPassingItsOwnerAndAnOffMaskCar) {
    SetUpDuel();
    std::vector<Hit> bystanderHits;
    NewPlayerCar& bystander = Car(0, 5, 0, "Default");  // between the two, on no layer the shooter targets
    bystander.callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&](float value, DamageType type, NewCarClass* hitter) {
            bystanderHits.emplace_back(value, type, hitter);
        }));
    std::optional<std::int64_t> hitStep;
    target_->callOnHit.Add(std::function<void(float, DamageType, NewCarClass*)>(
        [&](float, DamageType, NewCarClass*) { hitStep = engine::Time::PhysicsStepCount(); }));
    FireAtTarget();
    const std::int64_t fired = engine::Time::PhysicsStepCount();
    const engine::SceneObject& muzzle = *weapon_->shootingPoint;
    const Vec3 line = shooter_->shootTransform->Forward();

    // It starts inside its owner's body, which it must fly through.
    const std::vector<engine::Collider*> atMuzzle =
        engine::PhysicsWorld::Get().OverlapSphere(muzzle.Position(), 0.25f);
    EXPECT_NE(std::find(atMuzzle.begin(), atMuzzle.end(), shooter_->GetComponent<engine::Collider>()),
              atMuzzle.end());

    // Each step the bullet flies speed x step, and triggers find it where it stood as the step began.
    // The step whose look-ahead ray first reaches the target's face moves it that far onto the face
    // before physics looks, so that step shows the hit.
    const float perStep = 50.0f * engine::Time::FixedDeltaTime();
    const float face =
        engine::PhysicsWorld::Get().Raycast(muzzle.Position(), line, 100.0f, Mask("Enemy"))->distance;
    float flown = 0.0f;
    std::int64_t predicted = 1;
    while (face - flown > perStep) {
        flown += perStep;
        ++predicted;
    }

    RunFor(0.5);

    ASSERT_TRUE(hitStep);
    EXPECT_EQ(*hitStep - fired, predicted) << "the face is " << face << " m away";
    EXPECT_EQ(hits_, (std::vector<Hit>{{-weapon_->CurrentDamage(), DamageType::Bullet, shooter_}}));
    EXPECT_TRUE(bystanderHits.empty());
    EXPECT_TRUE(Flying(*weapon_).empty()) << "the hit spent it";
}

struct ObstacleCase {
    std::string name;
    bool targetsObstacles;  // the shooter's TargetLayer holds the obstacle layer, which its ray then sees
};

class ObstacleTable : public BulletFlightTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTable, AnObstacleEndsABulletWithTheHitEffectWhereTheRayHitOrAtTheBullet) {
    SetUpDuel();
    if (GetParam().targetsObstacles) {
        shooter_->TargetLayer |= Mask(BaseBulletScript::kObstacleLayer);
    }
    Wall(5.0f);  // from 4 to 6 m, before the target
    FireAtTarget();
    BaseBulletScript& bullet = *Flying(*weapon_).front();
    std::optional<Vec3> endedAt;
    bullet.CallOnDisable.Add(std::function<void()>([&] { endedAt = bullet.Owner().Position(); }));

    ASSERT_TRUE(RunUntil([&] { return endedAt.has_value(); }, 25));

    EXPECT_TRUE(hits_.empty());
    EXPECT_LT(endedAt->z, 6.5f) << "ended at the wall";
    const VFXScript* effect = ShownHitEffect();
    ASSERT_NE(effect, nullptr);
    if (GetParam().targetsObstacles) {
        EXPECT_NEAR(effect->Owner().Position().z, 4.0f, 1e-3f) << "on the wall's face, where the ray hit";
    } else {
        EXPECT_EQ(effect->Owner().Position(), *endedAt);
    }
}

INSTANTIATE_TEST_SUITE_P(TargetLayers, ObstacleTable,
                         ::testing::Values(ObstacleCase{"the ray sees no obstacle", false},
                                           ObstacleCase{"the ray sees obstacles too", true}),
                         engine::testing::CaseName{});

TEST_F(BulletFlightTest, TheTemplateAndAnOwnerlessBulletSwitchOffAtTheirFirstStep) {
    SetUpDuel();
    BaseBulletScript& original = *weapon_->currentBullet;
    EXPECT_TRUE(original.Owner().ActiveSelf());
    weapon_->poolerScript->ShootBullet(Vec3{0.0f, 1.0f, 3.0f}, engine::axis::Forward, 50.0f, 5.0f, Vec3{0.0f},
                                       2.0f, nullptr, shooter_->Owner().Layer());
    ASSERT_EQ(Flying(*weapon_).size(), 1u);

    engine_->Tick();

    EXPECT_FALSE(original.Owner().ActiveSelf());
    EXPECT_TRUE(Flying(*weapon_).empty());
    RunFor(0.5);
    EXPECT_TRUE(hits_.empty());
}

TEST_F(BulletFlightTest, OnlyAHitEffectWithAnEffectComponentIsPooledAndTheOthersAreReported) {
    Match();
    PoolingManager& pools = *PoolingManager::OfMatch();
    const engine::LogCapture log;
    Instantiate("Bullets/PlayerBullet");
    BaseBulletScript* plain = nullptr;
    {
        const engine::ConstructionScope wakeOnceSet;
        plain = Instantiate("Bullets/PlayerBullet").GetComponent<BaseBulletScript>();
        plain->hiteffectPrefab = Template("Weapons/AimingMarker");
    }

    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              std::vector<std::string>{"Bullet's vfx does not have have a vfxScript"})
        << "and nothing asked of the pools";
    EXPECT_EQ(plain->HitVFXID, "");
    EXPECT_EQ(pools.VFXPoolers.size(), 1u);
    EXPECT_TRUE(pools.VFXPoolers.contains("BulletHit1"));
    EXPECT_EQ(plain->BulletID, "NormalPlayer");
}

struct PowerupCase {
    std::string name;
    std::vector<int> priorities;  // of the power-ups a, b, c, ... in the order they were added
    std::vector<std::string> log;
};

class PowerupHitTable : public BulletFlightTest, public ::testing::WithParamInterface<PowerupCase> {};

TEST_P(PowerupHitTable, EveryPowerupHearsTheHitThenTheHighestPriorityMovesTheBullet) {
    const PowerupCase& c = GetParam();
    SetUpDuel();
    BaseBulletScript& original = *weapon_->currentBullet;
    for (std::size_t i = 0; i < c.priorities.size(); ++i) {
        RecordingPowerup& powerup = original.Owner().AddComponent<RecordingPowerup>();
        powerup.label = std::string(1, static_cast<char>('a' + i));
        powerup.priority = c.priorities[i];
        original.AddBulletPowerup(powerup);
    }
    weapon_->UpdateBullet();
    FireAtTarget();

    ASSERT_TRUE(RunUntil([&] { return !hits_.empty(); }, 25));

    EXPECT_EQ(RecordingPowerup::log, c.log);
    EXPECT_EQ(hits_.size(), 1u);
    EXPECT_TRUE(Flying(*weapon_).empty()) << "the base move is the bullet's own hit";
    EXPECT_NE(ShownHitEffect(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Priorities, PowerupHitTable,
    ::testing::Values(PowerupCase{"without power-ups the bullets own hit", {}, {}},
                      PowerupCase{"the highest priority moves",
                                  {1, 3, 2},
                                  {"a hears the hit", "b hears the hit", "c hears the hit", "b moves"}},
                      PowerupCase{"of equal priorities the earlier moves",
                                  {2, 1, 2},
                                  {"a hears the hit", "b hears the hit", "c hears the hit", "a moves"}}),
    engine::testing::CaseName{});

}  // namespace
}  // namespace combat::testing
