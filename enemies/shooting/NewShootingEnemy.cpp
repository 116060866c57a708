/*
 * Runs the shooting enemy's attack from frame check to bullets. FrameStep turns the aiming object
 * and, in range, calls Action, which starts ShootingRoutine through Shoot. The routine plays the
 * wind-up, fires through FireOnce and closes with EndAction. The `attacking` flag and the
 * `actionRoutine` handle tie these together: EndAction uses them to undo a burst, whether it ran
 * out or was cut short, and then restarts the cooldown.
 */
#include "enemies/shooting/NewShootingEnemy.h"

#include <utility>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "interfaces/modes/IGameManager.h"

void NewShootingEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (!muzzleFlashPrefab) {
        return;
    }
    // The id is kept even outside a match; the flash joins the effects pool only when the match
    // has a pooling manager.
    muzzleFlashID = VFXScript::IdOf(*muzzleFlashPrefab);
    const IGameManager* match = IGameManager::Instance();
    if (::PoolingManager* pools = match != nullptr ? match->PoolingManager.Get() : nullptr) {
        pools->AddToVFXPoolWithPrefab(*muzzleFlashPrefab);
    }
}

void NewShootingEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    // The shared asset is kept as its shooting kind. It may be null, so later code tests it before
    // use.
    EnemyData = AssetOfKind<ShootingEnemyScriptable>(enemyData);
    if (EnemyData == nullptr) {
        return;
    }
    // Every copy shares the asset, so the arc is put in order here rather than in the asset, which
    // would flip it again for each copy.
    minAngleLimit = EnemyData->minAngleLimit;
    maxAngleLimit = EnemyData->maxAngleLimit;
    // Limits of 330 and 30 are swapped to 30 and 330. If the arc is split, the upper one then
    // becomes 330 - 360 = -30, which puts the two limits on either side of 0.
    if (minAngleLimit > maxAngleLimit) {
        std::swap(minAngleLimit, maxAngleLimit);
    }
    if (EnemyData->splitAngles) {
        maxAngleLimit -= 360.0f;
    }
}

void NewShootingEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                  int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // A fresh enemy waits out one full cooldown before its first burst: spawned at game time 10
    // with a cooldown of 4, it gets 14 here.
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->shootingCooldown : 0.0f);
}

void NewShootingEnemy::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    const MovementAI* ai = AIBehaviour.Get();
    const NewCarClass* target = ai != nullptr ? ai->targetScript.Get() : nullptr;
    // Turning needs only a target, not range, so the aiming object already faces the car when it
    // comes into range. The direction keeps its height difference.
    if (target != nullptr && shootTransform) {
        const engine::Vec3 toTarget = engine::Normalize(target->Owner().Position() - Owner().Position());
        shootTransform->SetRotation(engine::LookRotation(toTarget));
    }
    if (ai != nullptr && ai->inVicinity) {
        Action();
    }
}

bool NewShootingEnemy::Action() {
    if (EnemyData != nullptr && AttackCheck()) {
        // Raised before the burst starts, because EndAction cleans up only while it is set. The
        // null test above also covers ShootingRoutine, which reads EnemyData without testing it.
        attacking = true;
        Shoot();
    }
    return true;
}

void NewShootingEnemy::Shoot() {
    actionRoutine = StartSequence(ShootingRoutine());
}

// The wind-up is split into a half and two quarters. With an attackAnticipation of 2 seconds, the
// glow runs alone for 1 second, the warning shows for 0.5, and its finishing animation gets the
// last 0.5 before the first shot.
engine::Sequence NewShootingEnemy::ShootingRoutine() {
    const float windUp = EnemyData->attackAnticipation;
    SetEffectActive(&PlayerEffects::ChargingUpEffect, true);
    co_await engine::WaitSeconds(windUp * 0.5f);
    SetWarningActive(true);
    co_await engine::WaitSeconds(windUp * 0.25f);
    if (PlayerEffects) {
        PlayerEffects->FinishWarningAnimation();
    }
    co_await engine::WaitSeconds(windUp * 0.25f);

    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    // The count is a float compared with a float, so a fraction adds a shot: an amount of 3 fires
    // at 0, 1 and 2, and 2.5 fires three times as well.
    for (float shot = 0.0f; shot < EnemyData->bulletAmount; shot += 1.0f) {
        // The target is looked up again for each shot, since it can change or vanish during the
        // waits. A shot without a target is lost, but its interval still passes.
        const MovementAI* ai = AIBehaviour.Get();
        if (const NewCarClass* target = ai != nullptr ? ai->targetScript.Get() : nullptr) {
            FireOnce(*target);
        }
        // The wait also follows the last shot, so the warning stays on for one more interval.
        co_await engine::WaitSeconds(EnemyData->bulletIntervals);
    }
    SetWarningActive(false);
    EndAction();
}

void NewShootingEnemy::FireOnce(const NewCarClass& target) {
    const engine::Vec3 velocity =
        vehicleBehaviour ? vehicleBehaviour->GetVehicleVelocity() : engine::Vec3{0.0f};
    // The shooter's velocity is added to the offset before normalising. A target 10 units ahead
    // with the shooter moving 5 to the right gives (5, 0, 10), about (0.45, 0, 0.89). The offset
    // is measured from the enemy's own position, although the bullet starts at the shooting point
    // when there is one.
    const engine::Vec3 aim = engine::Normalize(target.Owner().Position() - Owner().Position() + velocity);
    if (muzzleFlashPrefab) {
        muzzleFlashPrefab->SetActive(true);
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayInGameSFXOneShot(AudioType::Bullet2, vehicleAudio.Get());
    }
    if (EnemyBulletsPoolManager* bullets = EnemyBulletsPoolManager::OfMatch()) {
        const engine::Vec3 from = shootingPoint ? shootingPoint->Position() : Owner().Position();
        bullets->ShootBullet(from, aim, kBulletSpeed, GetDamage(1.0f), velocity, kBulletLifetime, this);
    }
}

void NewShootingEnemy::EndAction() {
    MovingEnemyClass::EndAction();
    // The base part runs on every call, but with no burst the rest is skipped, so a stray call
    // does not restart the cooldown.
    if (!attacking) {
        return;
    }
    // A burst can be stopped at any of its waits, so both the warning and the glow are switched
    // off here, whichever of them was showing.
    StopSequence(actionRoutine);
    SetWarningActive(false);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    attacking = false;
    actionRoutine.Reset();
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->shootingCooldown : 0.0f);
}

void NewShootingEnemy::SetWarningActive(bool active) {
    // The sign is switched through the object that carries its animator; if either reference is
    // empty, nothing happens.
    if (engine::Animator* warning = PlayerEffects ? PlayerEffects->WarningSprite.Get() : nullptr) {
        warning->Owner().SetActive(active);
    }
}

void ShootingEnemyScriptable::Describe(engine::TypeBuilder<ShootingEnemyScriptable>& type) {
    // attackAnticipation, which times the wind-up, belongs to the base asset and so is not listed
    // here.
    type.Base<NormalEnemyScriptable>()
        .Field("shootingCooldown", &ShootingEnemyScriptable::shootingCooldown)
        .Field("bulletSpeed", &ShootingEnemyScriptable::bulletSpeed)
        .Field("splitAngles", &ShootingEnemyScriptable::splitAngles)
        .Field("minAngleLimit", &ShootingEnemyScriptable::minAngleLimit)
        .Field("maxAngleLimit", &ShootingEnemyScriptable::maxAngleLimit)
        .Field("bulletIntervals", &ShootingEnemyScriptable::bulletIntervals)
        .Field("bulletAmount", &ShootingEnemyScriptable::bulletAmount);
}

void NewShootingEnemy::Describe(engine::TypeBuilder<NewShootingEnemy>& type) {
    type.Base<MovingEnemyClass>()
        .Field("shootTransform", &NewShootingEnemy::shootTransform, engine::Required)
        .Field("shootingPoint", &NewShootingEnemy::shootingPoint, engine::Required)
        .Field("muzzleFlashPrefab", &NewShootingEnemy::muzzleFlashPrefab, engine::Required);
}
