#pragma once
// The shooting enemy: in range and off cooldown it glows for half its wind-up, shows its warning sign
// for a quarter, turns the sign to its shot for the last quarter, then fires its burst from the
// enemies' shared bullet pool, one shot every bulletIntervals, aimed where the target will be seen
// from a shooter that keeps moving. It drives on throughout.

#include <string>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class ShootingEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<ShootingEnemyScriptable>& type);

    float shootingCooldown = 0.0f;  // seconds from the end of a burst, and from a spawn, to the next
    float bulletSpeed = 0.0f;       // kept for the editor: every burst flies at the same speed
    // The firing arc about the vertical axis, degrees; a split arc wraps through 0. No burst is
    // limited to it.
    bool splitAngles = false;
    float minAngleLimit = 0.0f;
    float maxAngleLimit = 0.0f;
    float bulletIntervals = 0.0f;  // seconds between two shots of a burst
    float bulletAmount = 0.0f;     // a burst fires while its count of shots is below this
};

class NewShootingEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<NewShootingEnemy>& type);

    static constexpr float kBulletSpeed = 30.0f;    // world units a second
    static constexpr float kBulletLifetime = 3.0f;  // seconds

    engine::Ref<engine::SceneObject> shootTransform;     // turned to face the target each frame
    engine::Ref<engine::SceneObject> shootingPoint;      // where the bullets appear
    engine::Ref<engine::SceneObject> muzzleFlashPrefab;  // the flash, with a VFXScript; switched on each shot
    const ShootingEnemyScriptable* EnemyData = nullptr;
    std::string muzzleFlashID;
    // The asset's firing arc put in order for this copy, degrees.
    float minAngleLimit = 0.0f;
    float maxAngleLimit = 0.0f;

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    virtual void Shoot();
    virtual engine::Sequence ShootingRoutine();

private:
    void FireOnce(const NewCarClass& target);
    void SetWarningActive(bool active);
};
