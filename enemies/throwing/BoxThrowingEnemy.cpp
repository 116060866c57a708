/*
 * Runs the forklift's throw as a sequence that waits on animator states, and makes sure the scene
 * has a box pool to throw from. FrameStep tries Action, which starts ThrowBoxRoutine if EnemyData
 * is set and the attack check passes. The box itself comes from ThrowBox, called from outside the
 * routine while it waits. Both a finished and an interrupted throw go through EndThrowing, which
 * restores the animator and starts the cooldown.
 */
#include "enemies/throwing/BoxThrowingEnemy.h"

#include "combat/scene/PoolingManager.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

void BoxThrowingEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    // CreateBoxPooler takes the pool's prefab from EnemyData, so FillData must have run by now for
    // a pool to be made here.
    CheckPooler();
}

void BoxThrowingEnemy::CheckPooler() {
    if (FallingBoxPoolerScript::Instance() == nullptr) {
        CreateBoxPooler();
    }
}

void BoxThrowingEnemy::CreateBoxPooler() {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (pools != nullptr && EnemyData != nullptr) {
        engine::Instantiate(EnemyData->BoxPooler, &pools->Owner());
    }
}

void BoxThrowingEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<ForkliftThrowingEnemyScriptable>(enemyData);
}

void BoxThrowingEnemy::FrameStep() {
    if (AttackingFrameStep()) {
        Action();
    }
}

bool BoxThrowingEnemy::Action() {
    // ThrowBoxRoutine reads EnemyData without testing it and relies on this check.
    if (EnemyData == nullptr || !AttackCheck()) {
        return false;
    }
    attacking = true;
    actionRoutine = StartSequence(ThrowBoxRoutine());
    return true;
}

engine::Sequence BoxThrowingEnemy::ThrowBoxRoutine() {
    SetEffectActive(&PlayerEffects::ChargingUpEffect, true);
    SetAnimatorBool("ChargingAttack", true);
    co_await engine::WaitUntil([this] { return InState(kWindUpState); });
    // The wind-up animation is stretched to last the wind-up.
    SetAnimationSpeed(1.0f / EnemyData->attackAnticipation);
    // An attackAnticipation of 2 gives a speed of 0.5, so a clip one second long at normal speed
    // fills the two seconds waited here.
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    SetAnimationSpeed(1.0f);
    SetAnimatorBool("ChargingAttack", false);
    SetAnimatorBool("Shooting", true);
    // The throw state must be entered before its end can be awaited. Without this wait, the
    // WaitWhile below could finish at once, while the animator is still in transition, and
    // EndThrowing would clear "Shooting" too early.
    co_await engine::WaitUntil([this] { return InState(kThrowState); });
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    co_await engine::WaitWhile([this] { return InState(kThrowState); });
    EndThrowing();
}

void BoxThrowingEnemy::ThrowBox() {
    FallingBoxPoolerScript* boxes = FallingBoxPoolerScript::Instance();
    const MovementAI* ai = AIBehaviour.Get();
    const NewCarClass* target = ai != nullptr ? ai->targetScript.Get() : nullptr;
    // Nothing is dropped if the pool, target or data is missing, yet the routine plays on and the
    // cooldown still applies.
    if (boxes == nullptr || target == nullptr || EnemyData == nullptr) {
        return;
    }
    const auto point = target->SurroundingPoints.find("Player");
    engine::SceneObject* aim = point != target->SurroundingPoints.end() ? point->second.Get() : nullptr;
    if (aim != nullptr) {
        boxes->RequestExplosion(GetDamage(1.0f), EnemyData->ExplosionRadius, *aim, this);
    }
}

void BoxThrowingEnemy::EndThrowing() {
    // The timer holds a moment in game time, not a duration: a throw ending at 40 s with a
    // cooldown of 5 sets it to 45.
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->ActionCooldown : 0.0f);
    SetAnimatorBool("ChargingAttack", false);
    SetAnimatorBool("Shooting", false);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    SetAnimationSpeed(1.0f);
    // EndAction takes an empty handle to mean that no throw is under way.
    actionRoutine.Reset();
    attacking = false;
}

void BoxThrowingEnemy::EndAction() {
    if (actionRoutine) {
        // The routine is stopped before the clean-up so that it cannot resume and change the
        // animator again. With no throw running both steps are skipped, which keeps an idle call
        // from restarting the cooldown.
        StopSequence(actionRoutine);
        EndThrowing();
    }
    MovingEnemyClass::EndAction();
}

void BoxThrowingEnemy::SetAnimatorBool(const char* name, bool value) {
    if (engine::Animator* animator = BoxThrowingAnimation.Get()) {
        animator->SetBool(name, value);
    }
}

void BoxThrowingEnemy::SetAnimationSpeed(float speed) {
    if (engine::Animator* animator = BoxThrowingAnimation.Get()) {
        animator->SetFloat("AnimationSpeed", speed);
    }
}

bool BoxThrowingEnemy::InState(const char* state) const {
    const engine::Animator* animator = BoxThrowingAnimation.Get();
    // Without an animator the answer is false, so ThrowBoxRoutine stays at its first wait until
    // EndAction stops it.
    return animator != nullptr && animator->IsInState(state);
}

void ForkliftThrowingEnemyScriptable::Describe(engine::TypeBuilder<ForkliftThrowingEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("BoxPooler", &ForkliftThrowingEnemyScriptable::BoxPooler, engine::Required)
        .Field("ActionCooldown", &ForkliftThrowingEnemyScriptable::ActionCooldown)
        .Field("ExplosionRadius", &ForkliftThrowingEnemyScriptable::ExplosionRadius);
}

void BoxThrowingEnemy::Describe(engine::TypeBuilder<BoxThrowingEnemy>& type) {
    type.Base<MovingEnemyClass>()
        .Field("BoxThrowingAnimation", &BoxThrowingEnemy::BoxThrowingAnimation, engine::Required)
        .Operation("ThrowBox", &BoxThrowingEnemy::ThrowBox);
}
