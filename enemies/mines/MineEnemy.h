#pragma once
// Enemies whose attack is a mine. MineEnemy drives like any moving enemy and, on its cooldown,
// throws a mine a few units behind itself; killed, it does not die at once but rages: invincible,
// shaking and flashing red, it aims at its target for a second and then charges it with doubled
// speed and boost, dying on contact (five times its bump damage to the car it hits) or 2.5 s after
// the rage began. MineEnemyMiniBoss throws a mine of a random kind, with radius and damage per kind.
// Both make the scene's mine pool from their asset when the scene has none.

#include "enemies/base/MovingEnemyClass.h"
#include "enemies/mines/BaseMineScript.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class NormalMovement;

class MineEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<MineEnemyScriptable>& type);

    float ActionCooldown = 0.0f;  // seconds from the end of one throw to the next possible one
    float shakeSpeed = 0.0f;      // of the body's shake while enraged
    float shakeAmount = 0.0f;
    engine::Prefab MinePooler;  // the mine pool made when the scene has none
    float MineRadius = 0.0f;
};

class MineMiniBossEnemyScriptable : public MineEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<MineMiniBossEnemyScriptable>& type);

    float MineDamageModifier = 0.0f;
    float FireMineRadius = 0.0f;
    float FireMineDamageModifier = 0.0f;
    float ParalysisMineRadius = 0.0f;
    float ParalysisMineDamageModifier = 0.0f;
    float HealMineRadius = 0.0f;
    float HealMineHealingAmountModifier = 0.0f;
    float TarMineRadius = 0.0f;
    float TarMineDamageModifier = 0.0f;

    // The radius and the damage modifier of the mines of a kind.
    float RadiusOf(MineType kind) const;
    float DamageModifierOf(MineType kind) const;
};

class MineEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<MineEnemy>& type);

    // Of the throw: how far behind the car the mine lands, the widest turn to either side, the arc.
    static constexpr float kThrowDistance = 4.0f;
    static constexpr int kThrowSpread = 30;
    static constexpr float kArcHeight = 3.0f;
    // Of the rage: the aiming, the charge that follows, the red flash and the contact damage.
    static constexpr float kAimSeconds = 1.0f;
    static constexpr float kChargeSeconds = 1.5f;
    static constexpr float kFlashDegreesPerSecond = 1500.0f;
    static constexpr float kRageBumpFactor = 5.0f;

    bool Shake = false;
    bool enraged = false;
    engine::Ref<engine::SceneObject> BaseTransform;  // the body that shakes
    engine::Vec3 BaseTransformDefaultPosition{0.0f};
    // The base's asset, typed.
    const MineEnemyScriptable* EnemyData = nullptr;
    engine::SequenceHandle redFlashingRoutine;
    engine::SequenceHandle rageCoroutine;

    void CustomAwake() override;
    void FrameStep() override;
    // Rages instead of dying; a rage starts once, and none while the enemy already dies.
    void DelayedDie() override;
    bool Action() override;
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;
    // The enemy base's reaction to the out-of-bounds layer, then the bumps.
    void ContactStep(const engine::Collision& collision) override;
    virtual void CheckPooler();
    virtual void LayMine();

    void CreateMinePooler();
    void Enrage();
    void EndRage();

private:
    engine::Sequence MineThrow();
    engine::Sequence Rage();
    engine::Sequence RedFlashing();
    NormalMovement* Driver() const;
};

class MineEnemyMiniBoss : public MineEnemy {
public:
    static void Describe(engine::TypeBuilder<MineEnemyMiniBoss>& type);

    const MineMiniBossEnemyScriptable* MineMiniBossEnemyData = nullptr;

    void FillData(const NormalEnemyScriptable& enemyData) override;
    void CheckPooler() override;
    void LayMine() override;
};
