#pragma once
// The nesting-doll boss: a charging enemy that winds up (shaking, pulsing red, warning arrows) and
// then charges straight ahead at twice its speed, laying a fire trail and firing to both sides. At
// its death it splits into the enemies of its formation, usually smaller dolls whose own assets name
// the next size; the first of a boss's children takes the boss role over. A doll with no formation
// dies the normal way, the last of a boss chain through the boss finale.

#include <string>
#include <vector>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"
#include "interfaces/modes/StageScriptable.h"

class FireTrailComponent;

class MatryushkaBossEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<MatryushkaBossEnemyScriptable>& type);

    // What the doll splits into; none for a doll that dies the normal way.
    engine::AssetRef<EnemyFormations> SpawnedEnemiesOnDeath;
    float actionCooldown = 0.0f;  // seconds before the first charge of a life and after each charge
    float shakeSpeed = 0.0f;      // radians of the wind-up shake per game second
    float shakeAmount = 0.0f;     // local units of it either way
    float chargeDuration = 0.0f;  // seconds a charge lasts when it hits nothing
    float mineRadius = 0.0f;
    float MineDamageModifier = 0.0f;
    float mineThrowRadius = 0.0f;  // mines land within this of the doll
    float bulletCooldown = 0.0f;   // seconds between two pairs of side bullets
    float BulletDamageModifier = 0.0f;
    float FireTrailDamageModifier = 0.0f;
    int mineCount = 0;                // mines thrown when the split is over
    engine::Prefab minePoolerPrefab;  // the mine pool, made once for a scene without one

    std::vector<const EnemyFormations*> SpawnFormations() const override {
        return {SpawnedEnemiesOnDeath.Get()};
    }
};

class MatryushkaBossEnemyScript : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<MatryushkaBossEnemyScript>& type);

    // The speed limit of a charge, in default speed limits.
    static constexpr float kChargeSpeedFactor = 2.0f;
    // Side bullets: their speed and seconds of flight.
    static constexpr float kBulletSpeed = 30.0f;
    static constexpr float kBulletLifetime = 3.0f;
    // Degrees a second of the red pulse.
    static constexpr float kPulseDegreesPerSecond = 1500.0f;
    // Contact damage at the full charge speed, in contact damages; and what an obstacle costs.
    static constexpr float kChargeImpactShare = 0.5f;
    static constexpr float kObstacleSelfDamage = 50.0f;
    // The split: the speed to slow to first, the seconds between children, how high the later
    // children come out, and how high the mines leave.
    static constexpr float kSplitSpeed = 1.0f;
    static constexpr float kChildGap = 0.25f;
    static constexpr float kChildLift = 2.0f;
    static constexpr float kBossBarRefillSeconds = 0.5f;
    static constexpr float kMineLift = 1.5f;
    static constexpr float kMineArc = 3.0f;

    bool Shake = false;
    bool flashing = false;
    bool charging = false;  // a charge, wind-up included, is under way
    bool shooting = false;
    engine::Ref<engine::SceneObject> BaseTransform;  // the part that shakes
    engine::Vec3 BaseTransformDefaultPosition{0.0f};
    engine::Ref<engine::SceneObject> ChargeAnimatedArrows;
    engine::Ref<engine::SceneObject> CarShadowObject;
    engine::Ref<FireTrailComponent> fireTrailScript;
    const MatryushkaBossEnemyScriptable* EnemyData = nullptr;
    float ActionTimer = 0.0f;  // game time before which no charge starts
    float shootTimer = 0.0f;   // game time before which no bullet pair leaves
    float flashingVal = 0.0f;  // radians of the red pulse

    void CustomAwake() override;
    void StartStep() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    void PhysicsStep() override;
    // With a formation, the split instead of the normal death.
    void DelayedDie() override;
    bool Action() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    void ContactStep(const engine::Collision& collision) override;
    // The moving enemy's, then the fire trail put out: a fresh doll lays none until it charges.
    engine::Sequence ReadyRoutine() override;

    engine::Sequence ChargingRoutine();
    void ReadyCharge();
    void EndCharge();
    engine::Sequence SpawnBeforeDyingRoutine();
    void ThrowMines();

private:
    void FireSideBullets();
    // Shows or hides the model, the health bar and the shadow together.
    void ShowBody(bool shown);
    // The first child of a boss takes the boss role and the boss bar over.
    void HandOverBossRole(BaseEnemyClass& child);
};
