/*
 * Drives a train trailer that fires a salvo of rocket enemies after a wind-up. While the attack
 * gate is open, FrameStep calls Action, which may start ShootRockets as a sequence. The salvo sets
 * its own cooldown when it finishes, and EndAction tidies up when it is cut short. Launched
 * rockets stay in SpawnedRockets until a death callback removes them, and disabling the trailer
 * kills those left.
 */
#include "enemies/bosses/RocketLauncherTrainEnemy.h"

#include <cstddef>

#include "combat/scene/AudioManager.h"
#include "enemies/scene/Hazards.h"
#include "enemies/spawning/ExtraSpawns.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

// The salvo's kinds are pooled here only if FillData has already set EnemyData.
void RocketLauncherTrainEnemy::CustomAwake() {
    TrainTrailerEnemy::CustomAwake();
    if (EnemyData != nullptr && EnemyData->rocketFormations) {
        ExtraSpawns::PoolFormation(*EnemyData->rocketFormations);
    }
}

void RocketLauncherTrainEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    TrainTrailerEnemy::FillData(enemyData);
    EnemyData = AssetOfKind<RocketLauncherTrainBossEnemyScriptable>(enemyData);
}

void RocketLauncherTrainEnemy::Initialize(CarStatsScriptable* carData, int carLevel,
                                          WeaponScriptable* weaponData, int weaponLevel,
                                          ArmorScriptable* armorData, int armorLevel) {
    TrainTrailerEnemy::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (EnemyData == nullptr) {
        return;
    }
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->CoolDown;
    // The speed is the inverse of the wind-up: an anticipation of 2 seconds gives 0.5, so a
    // one-second clip would fill the wait. The test above zero keeps the division valid.
    if (engine::Animator* animator = RocketLauncherTrainAnimator.Get();
        animator != nullptr && EnemyData->attackAnticipation > 0.0f) {
        animator->SetFloat("AnimationSpeed", 1.0f / EnemyData->attackAnticipation);
    }
    if (RocketModel) {
        RocketModelDefaultPosition = RocketModel->LocalPosition();
    }
}

void RocketLauncherTrainEnemy::FrameStep() {
    if (AttackGateOpen()) {
        Action();
    }
}

bool RocketLauncherTrainEnemy::Action() {
    if (EnemyData != nullptr && AttackCheck()) {
        BeginAttack(ShootRockets());
    }
    return false;
}

// Reads EnemyData untested because Action has checked it. What the wind-up and the slide switch on
// or move is also undone in EndAction, so a new step of that sort needs its counterpart there.
engine::Sequence RocketLauncherTrainEnemy::ShootRockets() {
    SetShooting(true);
    Hazards::Show(ChargingEffect, true);
    StartWindUpSound();
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    Hazards::Show(ChargingEffect, false);
    EndWindUpSound();

    const EnemyFormations* salvo = EnemyData->rocketFormations.Get();
    const std::size_t rockets = salvo != nullptr ? salvo->enemyScriptables.size() : 0;
    for (std::size_t i = 0; i < rockets; ++i) {
        // The model slides against its up direction in frame-sized steps. A RocketDelay of 0.5
        // seconds at speed 3 moves it about 1.5 units, a little more when the last frame
        // overshoots. A delay of zero launches without waiting a frame.
        for (float left = EnemyData->RocketDelay; left > 0.0f;) {
            co_await engine::NextFrame();
            const float step = engine::Time::DeltaTime();
            left -= step;
            if (engine::SceneObject* model = RocketModel.Get()) {
                model->SetLocalPosition(model->LocalPosition() - model->Up() * (kRecoilSpeed * step));
            }
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayInGameSFXOneShot(AudioType::TrainRocketLauncher, vehicleAudio.Get());
        }
        const engine::SceneObject* spawn = RocketSpawnPosition.Get();
        const engine::Vec3 from = spawn != nullptr ? spawn->Position() : Owner().Position();
        BaseEnemyClass* rocket = ExtraSpawns::Release(*salvo->enemyScriptables[i], from);
        // Put back even when no rocket came out, so the next slide starts from rest instead of
        // adding to this one.
        ResetRocketModel();
        if (rocket != nullptr) {
            if (spawn != nullptr) {
                rocket->Owner().SetRotation(engine::LookRotation(spawn->Forward()));
            }
            SpawnedRockets.emplace_back(rocket);
            rocket->callOnDeathEarlyWithEnemyClass.Add(this, &RocketLauncherTrainEnemy::RemoveFromList);
        }
    }
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->CoolDown;
    SetShooting(false);
    actionRoutine.Reset();
}

void RocketLauncherTrainEnemy::EndAction() {
    // A salvo that ran to its end has reset actionRoutine, so the cooldown it set is not
    // overwritten here. Rockets already launched fly on.
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
        ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
        ResetRocketModel();
        Hazards::Show(ChargingEffect, false);
        SetShooting(false);
        EndWindUpSound();
        actionRoutine.Reset();
    }
    TrainTrailerEnemy::EndAction();
}

void RocketLauncherTrainEnemy::DisableEnemy() {
    TrainTrailerEnemy::DisableEnemy();
    KillAllSpawn();
}

// Works from the front until the list is empty, because a death can shrink the list through
// RemoveFromList meanwhile and would invalidate an iterator. The explicit removal also clears a
// rocket that was already dead, which would otherwise stay at the front and keep the loop going.
void RocketLauncherTrainEnemy::KillAllSpawn() {
    while (!SpawnedRockets.empty()) {
        NewCarClass* rocket = SpawnedRockets.front().Get();
        if (rocket == nullptr) {
            SpawnedRockets.erase(SpawnedRockets.begin());
            continue;
        }
        if (!rocket->Dead()) {
            rocket->ChangeHealth(-rocket->MainHealth, DamageType::Death, this, false);
        }
        RemoveFromList(rocket);
    }
}

// Unsubscribing as well as forgetting keeps a later death of the same object from being reported
// to this trailer.
void RocketLauncherTrainEnemy::RemoveFromList(NewCarClass* enemy) {
    enemy->callOnDeathEarlyWithEnemyClass.Remove(this, &RocketLauncherTrainEnemy::RemoveFromList);
    ExtraSpawns::Forget(SpawnedRockets, enemy);
}

void RocketLauncherTrainEnemy::ResetRocketModel() {
    if (engine::SceneObject* model = RocketModel.Get()) {
        model->SetLocalPosition(RocketModelDefaultPosition);
    }
}

void RocketLauncherTrainEnemy::SetShooting(bool shooting) {
    SetAnimatorBool(RocketLauncherTrainAnimator, "Shooting", shooting);
}

void RocketLauncherTrainBossEnemyScriptable::Describe(
    engine::TypeBuilder<RocketLauncherTrainBossEnemyScriptable>& type) {
    using A = RocketLauncherTrainBossEnemyScriptable;
    type.Base<NormalEnemyScriptable>()
        .Field("CoolDown", &A::CoolDown)
        .Field("RocketDelay", &A::RocketDelay)
        .Field("rocketFormations", &A::rocketFormations, engine::Required);
}

void RocketLauncherTrainEnemy::Describe(engine::TypeBuilder<RocketLauncherTrainEnemy>& type) {
    using R = RocketLauncherTrainEnemy;
    type.Base<TrainTrailerEnemy>()
        .Field("RocketSpawnPosition", &R::RocketSpawnPosition, engine::Required)
        .Field("RocketLauncherTrainAnimator", &R::RocketLauncherTrainAnimator, engine::Required)
        .Field("RocketModel", &R::RocketModel, engine::Required)
        .Field("ChargingEffect", &R::ChargingEffect);
}
