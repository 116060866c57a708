/*
 * Draws one of two attacks whenever Action finds the cooldown over and the target near, and
 * returns the forklift to its resting state afterwards. ChooseAttack records the draw in
 * NextAttackVal, sets the animator's choice and the driving range, and starts the matching
 * routine. EndAction later uses NextAttackVal to pick EndSlam or EndThrowing as the clean-up.
 */
#include "enemies/bosses/ForkLiftMiniBossScript.h"

#include "combat/effects/VFXScript.h"
#include "combat/scene/PoolingManager.h"
#include "enemies/bosses/ForkliftSlam.h"
#include "enemies/throwables/FallingBoxScript.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "interfaces/profile/IGameStatics.h"

void ForkLiftMiniBossScript::FillData(const NormalEnemyScriptable& enemyData) {
    BoxThrowingEnemy::FillData(enemyData);
    ForkLiftMiniBossEnemyData = AssetOfKind<ForkLiftMiniBossEnemyScriptable>(enemyData);
}

void ForkLiftMiniBossScript::CustomAwake() {
    BoxThrowingEnemy::CustomAwake();
    if (ForkLiftMiniBossEnemyData == nullptr) {
        return;
    }
    SlamVFXID = VFXScript::IdOf(ForkLiftMiniBossEnemyData->SlamVFX);
    // Slams request their effect by ID, so the pool has to be given the prefab before the first
    // one.
    if (::PoolingManager* pools = ::PoolingManager::OfMatch()) {
        pools->AddToVFXPoolWithPrefab(ForkLiftMiniBossEnemyData->SlamVFX);
    }
}

bool ForkLiftMiniBossScript::Action() {
    const MovementAI* ai = AIBehaviour.Get();
    // A running attack refuses a second one, so its handle is not overwritten. At exactly
    // ActionCoolDownTimer the attack still waits; the time has to be past it.
    if (ForkLiftMiniBossEnemyData == nullptr || actionRoutine.Running() ||
        engine::Time::GameTime() <= ActionCoolDownTimer || ai == nullptr || !ai->inVicinity) {
        return false;
    }
    attacking = true;
    ChooseAttack();
    return true;
}

void ForkLiftMiniBossScript::ChooseAttack() {
    // Draws of 0 to 50 drop boxes and 51 to 99 slam, so the drop has 51 chances in 100.
    if (IGameStatics::GameplayRandom().Next(0, 100) <= kBoxDropChance) {
        SetChoice(kBoxDropChoice);
        NextAttackVal = false;
        SetRange(ForkLiftMiniBossEnemyData->TargetDistanceRange);
        actionRoutine = StartSequence(ThrowBoxRoutine());
    } else {
        SetChoice(kSlamChoice);
        NextAttackVal = true;
        SetRange(ForkLiftMiniBossEnemyData->SlamTargetRange);
        actionRoutine = StartSequence(SlammingAttackRoutine());
    }
}

engine::Sequence ForkLiftMiniBossScript::SlammingAttackRoutine() {
    // Without an animator the moves are skipped, but EndSlam still runs, so attacking is cleared
    // and the cooldown starts.
    if (engine::Animator* animator = BoxThrowingAnimation.Get()) {
        co_await ForkliftSlam::Moves(*this, *animator, {kSlamWindUpState, kSlamState, "Shooting"},
                                     ForkLiftMiniBossEnemyData->attackAnticipation);
    }
    EndSlam();
}

// Reached both from the routine's end and from EndAction, so it resets the animator flags,
// driving, choice and range wherever the slam was cut. It reads the asset unchecked, as both paths
// have tested it beforehand.
void ForkLiftMiniBossScript::EndSlam() {
    ActionCoolDownTimer = engine::Time::GameTime() + ForkLiftMiniBossEnemyData->ActionCooldown;
    ForkliftSlam::Settle(*this, BoxThrowingAnimation.Get(), "Shooting");
    attacking = false;
    canDrive = true;
    SetChoice(0.0f);
    SetRange(ForkLiftMiniBossEnemyData->TargetDistanceRange);
    actionRoutine.Reset();
}

// EndSlam switches driving back on, also after a slam that was cut.
void ForkLiftMiniBossScript::StopDriving() {
    canDrive = false;
}

void ForkLiftMiniBossScript::Slam() {
    if (const engine::SceneObject* point = SlamPoint.Get();
        point != nullptr && ForkLiftMiniBossEnemyData != nullptr) {
        const float radius = ForkLiftMiniBossEnemyData->SlamRadius;
        ForkliftSlam::Hit(*this, SlamVFXID, *point, radius, radius,
                          GetDamage(ForkLiftMiniBossEnemyData->SlamDamageModifier));
    }
}

// With a SlamRadius of 4 this reaches 3, and it deals half of the full slam's damage.
void ForkLiftMiniBossScript::SmallSlam() {
    if (const engine::SceneObject* point = SlamPoint.Get();
        point != nullptr && ForkLiftMiniBossEnemyData != nullptr) {
        const float radius = kSmallSlamReach * ForkLiftMiniBossEnemyData->SlamRadius;
        ForkliftSlam::Hit(*this, SlamVFXID, *point, radius, radius,
                          kSmallSlamDamage * GetDamage(ForkLiftMiniBossEnemyData->SlamDamageModifier));
    }
}

void ForkLiftMiniBossScript::ThrowBox() {
    FallingBoxPoolerScript* boxes = FallingBoxPoolerScript::Instance();
    const MovementAI* ai = AIBehaviour.Get();
    const NewCarClass* target = ai != nullptr ? ai->targetScript.Get() : nullptr;
    if (boxes == nullptr || target == nullptr || ForkLiftMiniBossEnemyData == nullptr) {
        return;
    }
    // Each box carries the full damage and radius; a side the target has no point for is skipped
    // without affecting the others.
    for (const char* side : {"Front", "Right", "Left"}) {
        const auto point = target->SurroundingPoints.find(side);
        if (engine::SceneObject* aim =
                point != target->SurroundingPoints.end() ? point->second.Get() : nullptr) {
            boxes->RequestExplosion(GetDamage(ForkLiftMiniBossEnemyData->ThrownBoxDamageModifier),
                                    ForkLiftMiniBossEnemyData->ExplosionRadius, *aim, this);
        }
    }
}

void ForkLiftMiniBossScript::EndThrowing() {
    SetChoice(0.0f);
    BoxThrowingEnemy::EndThrowing();
}

// The sequence is stopped first, because EndSlam drops the handle needed to stop it. NextAttackVal
// keeps its value after an attack, so with none running the last choice's clean-up is repeated.
void ForkLiftMiniBossScript::EndAction() {
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
    }
    if (ForkLiftMiniBossEnemyData != nullptr) {
        if (NextAttackVal) {
            EndSlam();
        } else {
            EndThrowing();
        }
    }
    SetChoice(0.0f);
    BoxThrowingEnemy::EndAction();
}

void ForkLiftMiniBossScript::SetChoice(float choice) {
    if (engine::Animator* animator = BoxThrowingAnimation.Get()) {
        animator->SetFloat("ChoseAttack", choice);
    }
}

void ForkLiftMiniBossScript::SetRange(float range) {
    if (BaseEnemyAI* ai = AIBehaviour.Get()) {
        ai->CalculateRange(range);
    }
}

void ForkLiftMiniBossEnemyScriptable::Describe(engine::TypeBuilder<ForkLiftMiniBossEnemyScriptable>& type) {
    type.Base<ForkliftThrowingEnemyScriptable>()
        .Field("ThrownBoxDamageModifier", &ForkLiftMiniBossEnemyScriptable::ThrownBoxDamageModifier)
        .Field("SlamActionCooldown", &ForkLiftMiniBossEnemyScriptable::SlamActionCooldown)
        .Field("SlamTargetRange", &ForkLiftMiniBossEnemyScriptable::SlamTargetRange)
        .Field("SlamRadius", &ForkLiftMiniBossEnemyScriptable::SlamRadius, engine::Positive)
        .Field("SlamDamageModifier", &ForkLiftMiniBossEnemyScriptable::SlamDamageModifier)
        .Field("SlamVFX", &ForkLiftMiniBossEnemyScriptable::SlamVFX, engine::Required);
}

// The slam animation's events reach the operations by these names, so a rename here has to be
// matched there.
void ForkLiftMiniBossScript::Describe(engine::TypeBuilder<ForkLiftMiniBossScript>& type) {
    type.Base<BoxThrowingEnemy>()
        .Field("SlamPoint", &ForkLiftMiniBossScript::SlamPoint, engine::Required)
        .Operation("StopDriving", &ForkLiftMiniBossScript::StopDriving)
        .Operation("Slam", &ForkLiftMiniBossScript::Slam)
        .Operation("SmallSlam", &ForkLiftMiniBossScript::SmallSlam);
}
