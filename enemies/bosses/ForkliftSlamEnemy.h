#pragma once
// The slamming forklift: a driving enemy whose only attack is a slam, started whenever it may attack,
// is off cooldown and is near its target. Its small slam shows wider than it hits.

#include <string>

#include "enemies/base/MovingEnemyClass.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class ForkLiftSlammingEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<ForkLiftSlammingEnemyScriptable>& type);

    float ActionCooldown = 0.0f;  // seconds from the end of a slam to the next
    float SlamRadius = 0.0f;      // of a full slam, and the scale of its effect
    engine::Prefab SlamVFX;       // an effect template with a VFXScript on its root
};

class ForkliftSlamEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<ForkliftSlamEnemy>& type);

    static constexpr const char* kSlamWindUpState = "SlamAnticipation";
    static constexpr const char* kSlamState = "SlamAttackAnimation";
    // A small slam's effect and reach, as shares of SlamRadius, and its share of the damage.
    static constexpr float kSmallSlamEffect = 0.75f;
    static constexpr float kSmallSlamReach = 0.5f;
    static constexpr float kSmallSlamDamage = 0.5f;

    const ForkLiftSlammingEnemyScriptable* EnemyData = nullptr;
    engine::Ref<engine::SceneObject> SlamPoint;  // the centre of the slam
    // Bools "ChargingAttack" and "Attacking", float "AnimationSpeed".
    engine::Ref<engine::Animator> SlamAnimation;
    std::string SlamVFXID;

    void CustomAwake() override;
    void FrameStep() override;
    bool Action() override;
    // Stops a running slam and puts the forklift back as it drives.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    engine::Sequence SlammingAttackRoutine();
    void EndSlam();
    void StopDriving();
    void Slam();
    void SmallSlam();
};
