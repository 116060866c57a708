#pragma once
// The charging enemy: it drives after its chase point and, once the target is close and its cooldown
// is over, trembles through its wind-up with a raised speed limit and then rams, boosted and blind
// to obstacles, for up to three seconds. Touching the user's car hurts both; a boosted hit on a wall
// hurts the enemy. Either impact ends the charge at once and starts the cooldown.

#include <string>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class ChargingEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<ChargingEnemyScriptable>& type);

    float chargeCoolDown = 0.0f;  // seconds from the end of a charge, and from a spawn, to the next
    float shakeSpeed = 0.0f;      // radians of the wind-up tremble per game second
    float shakeAmount = 0.0f;     // metres of it either way
};

class ChargingEnemyClass : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<ChargingEnemyClass>& type);

    // Seconds a charge lasts when it hits nothing.
    static constexpr float kChargeSeconds = 3.0f;
    // Added to the speed limit during the wind-up.
    static constexpr float kWindUpSpeedGain = 10.0f;
    // What a charger takes itself from the user's car and from a wall.
    static constexpr float kPlayerImpactSelfDamage = 10.0f;
    static constexpr float kWallImpactSelfDamage = 20.0f;

    engine::Prefab impactEffect;                      // an effect template with a VFXScript on its root
    engine::Ref<engine::SceneObject> baseTransform;   // what trembles during the wind-up
    engine::Vec3 baseTransformDefaultPosition{0.0f};  // its local position, taken at each spawn
    bool shake = false;                               // the wind-up tremble runs
    std::string impactEffectID;
    const ChargingEnemyScriptable* EnemyData = nullptr;
    // The charge itself, which an impact does not stop: no new charge starts while it runs, even
    // after an impact has ended the attack.
    engine::SequenceHandle chargeRoutine;

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    // Ends the attack and puts the car back as it drives; the charge sequence runs on.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // Also false while the last charge still runs.
    bool AttackCheck() override;
    void ContactStep(const engine::Collision& collision) override;

private:
    engine::Sequence ChargeRoutine();
    void Impact(const engine::Collision& collision);
};
