/*
 * Exercises a car's weapon from setup through firing to changes of its bullet, using scenes built
 * by the WeaponSceneTest fixture. A weapon keeps one template bullet and a pool of copies of it;
 * Shoot takes copies from the pool, and the tests read the result back through Flying and the
 * pool's own list. Asset edits are made before ArmedCar builds the weapon, while changes to the
 * current values are made on the finished weapon just before it shoots. The tables cover the shape
 * of a volley and the growth of a pool that runs out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/bullets/BulletManagerClass.h"
#include "combat/bullets/BulletMovementBehaviour.h"
#include "combat/bullets/PlayerBulletBehaviour.h"
#include "combat/tests/WeaponScene.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "engine/tests/core/CaseName.h"
#include "interfaces/modes/PowerUp.h"

namespace combat::testing {
namespace {

// The cast is to a reference, so a pooler of another type throws std::bad_cast and fails the test
// instead of returning a null to be read later.
const PlayerBulletsPoolManager& PoolOf(const NormalWeaponScript& weapon) {
    return dynamic_cast<const PlayerBulletsPoolManager&>(*weapon.poolerScript);
}

TEST_F(WeaponSceneTest, SettingUpMakesTheTemplateTheHiddenMarkerThePoolAndTheInherentPowerups) {
    Statics();
    Match();
    WeaponScriptable& asset = Asset<WeaponScriptable>("Weapons/FastMachineGun");
    PowerUp& inherent = Asset<PowerUp>("Powerups/Armor/Evasion");
    // Set before ArmedCar, because the weapon applies its inherent power-ups while it is set up;
    // the activation recorded below has already happened when ArmedCar returns.
    asset.inherentPowerups = {&inherent};
    NewPlayerCar& car = ArmedCar("Weapons/FastMachineGun");
    NormalWeaponScript& weapon = WeaponOf(car);

    EXPECT_EQ(&weapon.Owner(), &car.gunTransform->Child(0)) << "made under the car's gun";
    // This is the template that the pool's copies are made from, not a bullet in flight, which is
    // why it has no parent and sits at a fixed place.
    BaseBulletScript& bullet = *weapon.currentBullet;
    EXPECT_EQ(bullet.Owner().Position(), NormalWeaponScript::kTemplatePosition);
    EXPECT_EQ(bullet.Owner().Parent(), nullptr);
    EXPECT_EQ(weapon.aimingSprite->Parent(), car.shootTransform.Get());
    EXPECT_FALSE(weapon.aimingSprite->ActiveSelf());
    EXPECT_EQ(weapon.poolerScript->Owner().Parent(), &PoolingManager::OfMatch()->Owner());
    EXPECT_EQ(PoolOf(weapon).playerBulletPool.size(), 20u);
    EXPECT_TRUE(Flying(weapon).empty());
    ASSERT_EQ(powerUps_->activated.size(), 1u);
    EXPECT_EQ(powerUps_->activated[0].first, &inherent);
    EXPECT_EQ(powerUps_->activated[0].second, &car);

    // The match has to be gone before the second car is built, since the pool's parent is chosen
    // during setup. The lambda keeps both steps in that order and hands back the car by reference.
    NewPlayerCar& outside = [&]() -> NewPlayerCar& {
        engine::Destroy(IGameManager::Instance()->Owner());
        return ArmedCar("Weapons/FastMachineGun", 10, 0);
    }();
    EXPECT_EQ(WeaponOf(outside).poolerScript->Owner().Parent(), outside.gunTransform.Get())
        << "without a match the pool goes beside the weapon";
}

TEST_F(WeaponSceneTest, TheFirstCallFiresAndCallsWithinThePeriodOnlyShowTheMarker) {
    Arena();
    Statics();
    Match();
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/FastMachineGun"));  // a volley each 0.15 s
    int shots = 0;
    weapon.OnShoot.Add(std::function<void()>([&shots] { ++shots; }));
    // Shorter than the 0.15 s period, so the volley fired right after it shows that a new weapon
    // need not wait out a period first.
    RunFor(0.1);

    weapon.Shoot();
    EXPECT_EQ(Flying(weapon).size(), 1u) << "at once";
    // Seven ticks of 0.02 s end at 0.14 s, just inside the period. The eighth tick reaches 0.16 s
    // and allows the second volley.
    for (int frame = 1; frame <= 7; ++frame) {  // 0.02 to 0.14 s on
        engine_->Tick();
        weapon.Shoot();
        EXPECT_EQ(Flying(weapon).size(), 1u) << frame;
        EXPECT_TRUE(weapon.Shooting);
        EXPECT_TRUE(weapon.aimingSprite->ActiveSelf());
    }
    // OnShoot counts calls of Shoot, not volleys: one call at once and seven in the loop make 8,
    // although a single bullet is in the air.
    EXPECT_EQ(shots, 8);
    engine_->Tick();
    weapon.Shoot();  // 0.16 s on
    EXPECT_EQ(Flying(weapon).size(), 2u);
    EXPECT_TRUE(weapon.shootingAnimation->ActiveSelf());

    weapon.NotShooting();
    EXPECT_FALSE(weapon.Shooting);
    EXPECT_FALSE(weapon.aimingSprite->ActiveSelf());
}

// One volley shape and what it should produce. The amount is a float because a weapon can hold a
// fractional one; 2.5 still yields three bullets, so offsets has three entries there.
struct VolleyCase {
    std::string name;
    float amount;
    float step;
    bool shotgun;
    bool randomizeLife;
    std::vector<float> offsets;  // degrees with shotgun bullets, else units across the muzzle
};

class VolleyTable : public WeaponSceneTest, public ::testing::WithParamInterface<VolleyCase> {};

TEST_P(VolleyTable, AVolleyFansOutOrLeavesSideBySide) {
    const VolleyCase& c = GetParam();
    Statics();
    Match();
    NormalWeaponScriptable& asset = Asset<NormalWeaponScriptable>("Weapons/Shotgun");
    // These two switches belong to the shared asset and are set before the weapon exists. The
    // amount and step below belong to the weapon itself and are replaced after setup, or setup
    // would have the last word.
    asset.shotgunBullets = c.shotgun;
    asset.randomizeBulletLifetime = c.randomizeLife;
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/Shotgun", 0, 0, 30));
    weapon.currentBulletAmount = c.amount;
    weapon.currentDegreesBetweenBullets = c.step;
    const engine::SceneObject& muzzle = *weapon.shootingPoint;
    // Angles are taken from the car's forward and distances along the muzzle's right, so the
    // expected offsets hold whichever way the car faces.
    const Vec3 forward = weapon.WeaponOwner->shootTransform->Forward();
    // The allowed scatter is a quarter of the fan's start angle. Three bullets 10 degrees apart
    // start at 10, giving 2.5 degrees either way; five by 8 start at 16, giving 4. A single bullet
    // starts at 0 and so must fly straight.
    const float jitter = c.shotgun ? WeaponPrefabScripts::FanStart(c.amount, c.step) / 4.0f : 0.0f;

    weapon.Shoot();

    const std::vector<NormalBulletScript*> bullets = Flying<NormalBulletScript>(weapon);
    ASSERT_EQ(bullets.size(), c.offsets.size());
    // Offsets are matched by index, so this relies on Flying returning the bullets from the
    // leftmost offset to the rightmost.
    for (std::size_t i = 0; i < bullets.size(); ++i) {
        const engine::SceneObject& bullet = bullets[i]->Owner();
        const float yaw = engine::SignedAngle(forward, bullet.Forward(), engine::axis::Up);
        const float across = glm::dot(bullet.Position() - muzzle.Position(), muzzle.Right());
        // Shotgun bullets share the muzzle's sideways position and differ in yaw. The others fly
        // parallel and differ only in where they start.
        if (c.shotgun) {
            EXPECT_LE(std::abs(yaw - c.offsets[i]), jitter + 1e-3f) << i;
            EXPECT_NEAR(across, 0.0f, 1e-4f) << i;
        } else {
            EXPECT_NEAR(yaw, 0.0f, 1e-3f) << i;
            EXPECT_NEAR(across, c.offsets[i], 1e-4f) << i;
        }
        const float life = bullets[i]->lifeTimeValue;
        // Random lifetimes apply to volleys of more than one bullet. A lone bullet keeps the exact
        // base lifetime even with the switch on, which the case with amount 1 pins down.
        if (c.randomizeLife && c.amount > 1.0f) {
            EXPECT_GE(life, 0.75f * asset.baseBulletLifetime) << i;
            EXPECT_LE(life, asset.baseBulletLifetime) << i;
        } else {
            EXPECT_EQ(life, asset.baseBulletLifetime) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, VolleyTable,
    ::testing::Values(
        VolleyCase{
            "three by 10 fan out jittered by a quarter of the start", 3, 10, true, false, {-10, 0, 10}},
        VolleyCase{"three by 10 leave 10 units apart", 3, 10, false, false, {-10, 0, 10}},
        VolleyCase{"two by 10 fan out", 2, 10, true, false, {-5, 5}},
        VolleyCase{"two and a half fire three", 2.5f, 10, true, false, {-10, 0, 10}},
        VolleyCase{"a single bullet lives exactly the lifetime", 1, 10, true, true, {0}},
        VolleyCase{"volley bullets live three quarters to all of it", 5, 8, true, true, {-16, -8, 0, 8, 16}},
        VolleyCase{
            "without random lives volley bullets live all of it", 5, 8, true, false, {-16, -8, 0, 8, 16}}),
    engine::testing::CaseName{});

// The expected growth is three times the volley less one: 74 for 25, 8 for 3 and 2 for 1. Half a
// bullet grows the pool by 2, the same as one, so a small amount cannot leave it without a free
// copy.
struct GrowthCase {
    std::string name;
    float amount;
    bool exhaustFirst;  // every copy flies before the volley
    std::size_t flying;
    std::size_t poolSize;
};

class PoolGrowthTable : public WeaponSceneTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(PoolGrowthTable, AnExhaustedPoolGrowsAndTheVolleyCompletes) {
    const GrowthCase& c = GetParam();
    Statics();
    Match();
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/FastMachineGun"));  // 20 copies
    if (c.exhaustFirst) {
        // Takes the copies straight from the pool, without Shoot, so the weapon's firing period
        // has not started and the volley below still leaves at once. The copies start one unit
        // apart along z.
        for (int i = 0; i < 20; ++i) {
            weapon.poolerScript->ShootBullet(Vec3{0.0f, 5.0f, static_cast<float>(i)}, engine::axis::Forward,
                                             10.0f, 1.0f, Vec3{0.0f}, 5.0f, weapon.WeaponOwner.Get(), 0);
        }
    }
    weapon.currentBulletAmount = c.amount;

    weapon.Shoot();

    // With the pool exhausted first, the 20 copies already in the air stay there and the volley
    // adds to them: 20 and 3 make 23.
    EXPECT_EQ(Flying(weapon).size(), c.flying);
    EXPECT_EQ(PoolOf(weapon).playerBulletPool.size(), c.poolSize);
}

INSTANTIATE_TEST_SUITE_P(
    Volleys, PoolGrowthTable,
    ::testing::Values(GrowthCase{"a volley of 25 from 20 copies grows in its middle", 25, false, 25, 20 + 74},
                      GrowthCase{"one bullet a volley grows by 2", 1, true, 21, 22},
                      GrowthCase{"three a volley grow by 8", 3, true, 23, 28},
                      GrowthCase{"half a bullet a volley still grows by 2", 0.5f, true, 21, 22}),
    engine::testing::CaseName{});

TEST_F(WeaponSceneTest, UpdateBulletReplacesEveryCopyInFlightTooWithCopiesOfTheChangedTemplate) {
    Statics();
    Match();
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/FastMachineGun"));
    weapon.currentBulletAmount = 3;
    weapon.Shoot();
    // Engine references turn false once their object is destroyed, so they can be tested after the
    // update, when plain pointers could no longer be followed.
    std::vector<engine::Ref<BaseBulletScript>> before;
    for (const engine::Ref<NormalBulletScript>& copy : PoolOf(weapon).playerBulletPool) {
        before.emplace_back(copy.Get());
    }
    BaseBulletScript& bullet = *weapon.currentBullet;
    // Only the template gets the power-up here. The copies made earlier lack it, so finding it on
    // the new ones proves they were made afresh.
    bullet.AddBulletPowerup(bullet.Owner().AddComponent<PlayerBulletBehaviour>());

    weapon.UpdateBullet();

    for (const engine::Ref<BaseBulletScript>& copy : before) {
        EXPECT_FALSE(copy) << "old copies go, those in flight too";
    }
    ASSERT_EQ(PoolOf(weapon).playerBulletPool.size(), 20u);
    EXPECT_TRUE(Flying(weapon).empty());
    for (const engine::Ref<NormalBulletScript>& copy : PoolOf(weapon).playerBulletPool) {
        ASSERT_EQ(copy->collectedPowerups.size(), 1u);
        // The copied power-up must point at the copy that carries it; one still pointing at the
        // template would act on the wrong bullet.
        EXPECT_EQ(copy->collectedPowerups[0]->baseScript.Get(), copy.Get()) << "its power-ups initialised";
    }
}

TEST_F(WeaponSceneTest, ResettingPowerupsKeepsTheInherentOneAndDropsTheMovement) {
    Statics();
    Match();
    NormalWeaponScript& weapon = WeaponOf(ArmedCar("Weapons/FastMachineGun"));
    BaseBulletScript& bullet = *weapon.currentBullet;
    std::vector<PlayerBulletBehaviour*> added;
    for (int i = 0; i < 3; ++i) {
        PlayerBulletBehaviour& powerup = bullet.Owner().AddComponent<PlayerBulletBehaviour>();
        // Only the first is marked inherent, so the reset has one power-up to keep and two to
        // drop.
        powerup.IsAnInherentPowerup = i == 0;
        bullet.AddBulletPowerup(powerup);
        added.push_back(&powerup);
    }
    BoomerangMovementBehaviour& movement = bullet.Owner().AddComponent<BoomerangMovementBehaviour>();
    bullet.MovementBehaviour = movement;

    weapon.ResetPowerups();

    ASSERT_EQ(bullet.collectedPowerups.size(), 1u);
    EXPECT_EQ(bullet.collectedPowerups[0].Get(), added[0]);
    // Dropping a power-up means both taking it off the list and destroying its component. The
    // movement below is held to the same rule: the reference is cleared and the component goes.
    EXPECT_TRUE(added[1]->IsDestroyed());
    EXPECT_TRUE(added[2]->IsDestroyed());
    EXPECT_FALSE(bullet.MovementBehaviour);
    EXPECT_TRUE(movement.IsDestroyed());
}

}  // namespace
}  // namespace combat::testing
