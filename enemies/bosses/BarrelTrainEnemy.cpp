/*
 * Runs the barrel trailer's attack cycle. Each frame the attack gate leads to Action, which starts
 * ThrowBarrelRoutine: doors open, the wind-up passes, barrels fly and the cooldown is set again.
 * CurrentOpenDoors carries the cycle from attack to attack, and the two Current marker lists carry
 * the opened pair from OpenDoors to the throw. FillData has to come before CustomAwake and
 * Initialize, since both take their pools and timings from the asset.
 */
#include "enemies/bosses/BarrelTrainEnemy.h"

#include <cstddef>

#include "combat/scene/AudioManager.h"
#include "enemies/scene/Hazards.h"
#include "enemies/throwables/ThrowableBox.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace {

constexpr const char* kDoorFlags[BarrelTrainEnemy::kDoorPairs] = {"OpenFirst", "OpenSecond", "OpenThird"};

}  // namespace

void BarrelTrainEnemy::CustomAwake() {
    TrainTrailerEnemy::CustomAwake();
    if (EnemyData != nullptr) {
        // The first barrel trailer made creates the scene's barrel pools; all share them.
        ThrowableBarrelPoolerScript::EnsureFrom(EnemyData->PhaseOneBarrelPooler);
        ThrowableFireBarrelPoolerScript::EnsureFrom(EnemyData->PhaseTwoBarrelPooler);
    }
}

void BarrelTrainEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    TrainTrailerEnemy::FillData(enemyData);
    // This class's own EnemyData hides the base's field; it is null for an asset of another kind,
    // and then no pools are made and no attack starts.
    EnemyData = AssetOfKind<BarrelTrainBossScriptable>(enemyData);
}

void BarrelTrainEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                  int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    TrainTrailerEnemy::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (EnemyData == nullptr) {
        return;
    }
    CurrentActionAnticipation = EnemyData->PhaseOneAnticipation;
    CurrentActionCoolDown = EnemyData->PhaseOneCoolDown;
    // The animation's 1.5 seconds are fitted to the wind-up: an anticipation of 3 gives speed 0.5.
    // A wind-up of zero is skipped, as it would divide by zero.
    if (engine::Animator* animator = BarrelTrainAnimator.Get();
        animator != nullptr && CurrentActionAnticipation > 0) {
        // A door opens within the wind-up.
        animator->speed = kDoorAnimationSeconds / CurrentActionAnticipation;
    }
    CloseDoorAnimation();
    ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
}

// CurrentPhase is read only after the base has run. A wind-up already running keeps its old
// length, but its throw and the cooldown after it follow the new phase.
void BarrelTrainEnemy::TriggerPhase() {
    TrainTrailerEnemy::TriggerPhase();
    if (CurrentPhase == 1 && EnemyData != nullptr) {
        CurrentActionCoolDown = EnemyData->PhaseTwoCoolDown;
        CurrentActionAnticipation = EnemyData->PhaseTwoAnticipation;
    }
}

void BarrelTrainEnemy::FrameStep() {
    if (AttackGateOpen()) {
        Action();
    }
}

// Reports false even when it starts an attack, so the result says nothing about one having begun.
bool BarrelTrainEnemy::Action() {
    if (EnemyData != nullptr && AttackCheck()) {
        BeginAttack(ThrowBarrelRoutine());
    }
    return false;
}

engine::Sequence BarrelTrainEnemy::ThrowBarrelRoutine() {
    OpenDoors();
    co_await engine::WaitSeconds(CurrentActionAnticipation);
    for (std::size_t i = 0; i < CurrentThrowingPositions.size() && i < CurrentLandingPositions.size(); ++i) {
        const engine::SceneObject* from = CurrentThrowingPositions[i].Get();
        const engine::SceneObject* to = CurrentLandingPositions[i].Get();
        // The first door of a pair is on the train's left.
        const engine::Vec3 side = i == 0 ? -Owner().Right() : Owner().Right();
        // A missing marker or an obstacle cancels only this side's barrel; the other side is still
        // tried.
        if (from == nullptr || to == nullptr || CheckforObstacle(from->Position(), side)) {
            continue;
        }
        ThrowBarrel(from->Position(), to->Position());
    }
    CheckDoors();
    actionRoutine.Reset();
    ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
}

// The stopped routine never reaches its own closing steps, so they are repeated here: doors
// checked, handle dropped, cooldown restarted. With no attack running, the cooldown is not
// restarted here.
void BarrelTrainEnemy::EndAction() {
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
        CheckDoors();
        actionRoutine.Reset();
        ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
    }
    TrainTrailerEnemy::EndAction();
}

void BarrelTrainEnemy::OpenDoors() {
    CurrentThrowingPositions.clear();
    CurrentLandingPositions.clear();
    if (CurrentOpenDoors >= 0 && CurrentOpenDoors < kDoorPairs) {
        SetAnimatorBool(BarrelTrainAnimator, kDoorFlags[CurrentOpenDoors], true);
        // Two entries per pair: with CurrentOpenDoors at 2, first is 4 and entries 4 and 5 are
        // taken.
        const std::size_t first = 2 * static_cast<std::size_t>(CurrentOpenDoors);
        for (std::size_t i = first; i < first + 2; ++i) {
            if (i < BarrelThrowingPositions.size() && i < BarrelLandingPositions.size()) {
                CurrentThrowingPositions.push_back(BarrelThrowingPositions[i]);
                CurrentLandingPositions.push_back(BarrelLandingPositions[i]);
            }
        }
    }
    if (AudioObjectScript* sound = Hazards::MatchSound()) {
        sound->PlayPitchedAudioTargeted(AudioType::TrainDoorsOpening, Owner());
    }
    // Counted at opening rather than at the throw, so an interrupted attack has still used up its
    // pair.
    ++CurrentOpenDoors;
}

// After the third opening the count is 3, which is above 2, so it returns to 0; at 1 or 2 the
// opened doors stay open for the next attack.
void BarrelTrainEnemy::CheckDoors() {
    if (CurrentOpenDoors > kDoorPairs - 1) {
        CurrentOpenDoors = 0;
        CloseDoorAnimation();
    }
}

void BarrelTrainEnemy::CloseDoorAnimation() {
    for (const char* flag : kDoorFlags) {
        SetAnimatorBool(BarrelTrainAnimator, flag, false);
    }
}

// Reads EnemyData unchecked, which holds because Action starts the routine only with an asset.
// Plain barrels are requested with zero damage, fire barrels with damage worked out from their
// modifier.
void BarrelTrainEnemy::ThrowBarrel(const engine::Vec3& throwPosition, const engine::Vec3& landPosition) {
    if (CurrentPhase == 0) {
        if (ThrowableBarrelPoolerScript* barrels = ThrowableBarrelPoolerScript::Instance()) {
            barrels->ThrowBarrel(0.0f, EnemyData->PhaseOneExplosionRadius, this, throwPosition, landPosition,
                                 kArcHeight);
        }
    } else if (CurrentPhase == 1) {
        if (ThrowableFireBarrelPoolerScript* barrels = ThrowableFireBarrelPoolerScript::Instance()) {
            barrels->ThrowBarrel(GetDamage(EnemyData->FireBarrelDamageModifier),
                                 EnemyData->PhaseTwoExplosionRadius, this, throwPosition, landPosition,
                                 kArcHeight);
        }
    }
}

bool BarrelTrainEnemy::CheckforObstacle(const engine::Vec3& position, const engine::Vec3& direction) const {
    return ObstacleWithin(position, direction, kBlockedReach, ObstacleLayer);
}

void BarrelTrainBossScriptable::Describe(engine::TypeBuilder<BarrelTrainBossScriptable>& type) {
    using A = BarrelTrainBossScriptable;
    type.Base<NormalEnemyScriptable>()
        .Field("PhaseOneAnticipation", &A::PhaseOneAnticipation)
        .Field("PhaseOneCoolDown", &A::PhaseOneCoolDown)
        .Field("PhaseOneBarrelPooler", &A::PhaseOneBarrelPooler, engine::Required)
        .Field("PhaseOneExplosionRadius", &A::PhaseOneExplosionRadius)
        .Field("FireBarrelDamageModifier", &A::FireBarrelDamageModifier)
        .Field("PhaseTwoAnticipation", &A::PhaseTwoAnticipation)
        .Field("PhaseTwoCoolDown", &A::PhaseTwoCoolDown)
        .Field("PhaseTwoBarrelPooler", &A::PhaseTwoBarrelPooler, engine::Required)
        .Field("PhaseTwoExplosionRadius", &A::PhaseTwoExplosionRadius);
}

void BarrelTrainEnemy::Describe(engine::TypeBuilder<BarrelTrainEnemy>& type) {
    using B = BarrelTrainEnemy;
    type.Base<TrainTrailerEnemy>()
        .Field("ObstacleLayer", &B::ObstacleLayer)
        .Field("BarrelTrainAnimator", &B::BarrelTrainAnimator, engine::Required)
        .Field("BarrelLandingPositions", &B::BarrelLandingPositions)
        .Field("BarrelThrowingPositions", &B::BarrelThrowingPositions);
}
