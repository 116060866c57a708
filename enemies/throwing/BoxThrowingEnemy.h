#pragma once
// The forklift that throws crates: whenever it is ready and off cooldown, wherever the user's car
// is, it plays its charging animation, winds up for its attackAnticipation (the wind-up animation
// stretched to last it), plays its throw, and at the throw's moment (an event of the throw
// animation) drops a falling box on the target car that bursts with the enemy's damage.

#include "enemies/base/MovingEnemyClass.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class ForkliftThrowingEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<ForkliftThrowingEnemyScriptable>& type);

    engine::Prefab BoxPooler;      // carries the falling-box pool; made once for a scene without one
    float ActionCooldown = 0.0f;   // seconds from the end of a throw to the next
    float ExplosionRadius = 0.0f;  // of the box's burst, world units
};

class BoxThrowingEnemy : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<BoxThrowingEnemy>& type);

    // The forklift animator's layer-0 states of the wind-up and the throw.
    static constexpr const char* kWindUpState = "BoxThrowingAnticipationAnimation";
    static constexpr const char* kThrowState = "BoxThrowingShootAnimation";

    const ForkliftThrowingEnemyScriptable* EnemyData = nullptr;
    // Bools "ChargingAttack" and "Shooting", float "AnimationSpeed".
    engine::Ref<engine::Animator> BoxThrowingAnimation;

    void CustomAwake() override;
    void FrameStep() override;
    bool Action() override;
    // Stops a throw under way and puts the forklift back as it drives.
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

    // Makes the scene's falling-box pool when it has none.
    virtual void CheckPooler();
    // The throw animation's event: a falling box on the target car.
    virtual void ThrowBox();
    virtual void EndThrowing();

protected:
    engine::Sequence ThrowBoxRoutine();
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimationSpeed(float speed);

private:
    void CreateBoxPooler();
    bool InState(const char* state) const;
};
