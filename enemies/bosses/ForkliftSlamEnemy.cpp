/*
 * Takes a slam from its trigger to its clean-up: in each frame in which the base lets the forklift
 * attack, Action decides whether a sequence starts, ForkliftSlam::Moves carries it through, and
 * EndSlam restores driving and sets the cooldown. The sequence itself deals no damage; Slam and
 * SmallSlam do, as registered operations for the animation's events to call. FillData has to run
 * before CustomAwake, which takes the effect's id and pool from the data.
 */
#include "enemies/bosses/ForkliftSlamEnemy.h"

#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "enemies/bosses/ForkliftSlam.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

void ForkliftSlamEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<ForkLiftSlammingEnemyScriptable>(enemyData);
}

void ForkliftSlamEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (EnemyData == nullptr) {
        return;
    }
    SlamVFXID = VFXScript::IdOf(EnemyData->SlamVFX);
    if (::PoolingManager* pools = ::PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(EnemyData->SlamVFX);
    }
}

void ForkliftSlamEnemy::FrameStep() {
    if (AttackingFrameStep()) {
        Action();
    }
}

bool ForkliftSlamEnemy::Action() {
    const MovementAI* ai = AIBehaviour.Get();
    if (EnemyData == nullptr || SlamAnimation == nullptr || !AttackCheck() || ai == nullptr ||
        !ai->inVicinity) {
        return false;
    }
    attacking = true;
    actionRoutine = StartSequence(SlammingAttackRoutine());
    return true;
}

engine::Sequence ForkliftSlamEnemy::SlammingAttackRoutine() {
    co_await ForkliftSlam::Moves(*this, *SlamAnimation, {kSlamWindUpState, kSlamState, "Attacking"},
                                 EnemyData->attackAnticipation);
    EndSlam();
}

// Shared by a slam that finishes and one that is cut, so both count the cooldown from their end:
// with an ActionCooldown of 4, a slam ending at 20 s sets the timer to 24 s.
void ForkliftSlamEnemy::EndSlam() {
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->ActionCooldown : 0.0f);
    ForkliftSlam::Settle(*this, SlamAnimation.Get(), "Attacking");
    attacking = false;
    canDrive = true;
    actionRoutine.Reset();
}

void ForkliftSlamEnemy::EndAction() {
    // Guarded so that a call on an idle forklift does not push its cooldown back; the base's own
    // ending runs either way.
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
        EndSlam();
    }
    MovingEnemyClass::EndAction();
}

// Holds the forklift in place until EndSlam sets canDrive again.
void ForkliftSlamEnemy::StopDriving() {
    canDrive = false;
}

void ForkliftSlamEnemy::Slam() {
    if (const engine::SceneObject* point = SlamPoint.Get(); point != nullptr && EnemyData != nullptr) {
        ForkliftSlam::Hit(*this, SlamVFXID, *point, EnemyData->SlamRadius, EnemyData->SlamRadius,
                          GetDamage(1.0f));
    }
}

// With a SlamRadius of 8 the effect is scaled by 6, but only cars within 4 are hit, for half of a
// full slam's damage.
void ForkliftSlamEnemy::SmallSlam() {
    if (const engine::SceneObject* point = SlamPoint.Get(); point != nullptr && EnemyData != nullptr) {
        ForkliftSlam::Hit(*this, SlamVFXID, *point, kSmallSlamEffect * EnemyData->SlamRadius,
                          kSmallSlamReach * EnemyData->SlamRadius, kSmallSlamDamage * GetDamage(1.0f));
    }
}

void ForkLiftSlammingEnemyScriptable::Describe(engine::TypeBuilder<ForkLiftSlammingEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("ActionCooldown", &ForkLiftSlammingEnemyScriptable::ActionCooldown)
        .Field("SlamRadius", &ForkLiftSlammingEnemyScriptable::SlamRadius, engine::Positive)
        .Field("SlamVFX", &ForkLiftSlammingEnemyScriptable::SlamVFX, engine::Required);
}

void ForkliftSlamEnemy::Describe(engine::TypeBuilder<ForkliftSlamEnemy>& type) {
    type.Base<MovingEnemyClass>()
        .Field("SlamPoint", &ForkliftSlamEnemy::SlamPoint, engine::Required)
        .Field("SlamAnimation", &ForkliftSlamEnemy::SlamAnimation, engine::Required)
        .Operation("StopDriving", &ForkliftSlamEnemy::StopDriving)
        .Operation("Slam", &ForkliftSlamEnemy::Slam)
        .Operation("SmallSlam", &ForkliftSlamEnemy::SmallSlam);
}
