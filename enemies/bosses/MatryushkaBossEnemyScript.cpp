/*
 * Drives an enemy that alternates between chasing and a timed charge, and that can break into a
 * formation of other enemies when it dies. FrameStep asks Action each frame whether a charge may
 * start. Action then runs ChargingRoutine, which sets the shared flags that FrameStep, PhysicsStep
 * and ContactStep read to shake, shoot, pulse and deal impact damage. A charge that runs out, hits
 * something or is cut by death goes through EndCharge, which puts back what ReadyCharge changed.
 * DelayedDie swaps the normal death for SpawnBeforeDyingRoutine when the asset names a formation.
 * FillData has to come before CustomAwake and StartStep, since both read EnemyData.
 */
#include "enemies/bosses/MatryushkaBossEnemyScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/attachments/FireTrailComponent.h"
#include "enemies/mines/MinePooler.h"
#include "enemies/scene/Hazards.h"
#include "enemies/spawning/ExtraSpawns.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/WidgetTweens.h"
#include "interfaces/hud/IHealthBarScript.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IWaveManager.h"

namespace {

// A random point of the ground plane within one unit of `centre`.
engine::Vec3 NearPoint(const engine::Vec3& centre) {
    // The circle's two numbers go to the right and forward axes, so the height of the centre is
    // kept.
    const engine::Vec2 offset = engine::Random::InsideUnitCircle();
    return centre + engine::axis::Right * offset.x + engine::axis::Forward * offset.y;
}

}  // namespace

void MatryushkaBossEnemyScript::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    // Action and FrameStep turn back while EnemyData is null, which is why ChargingRoutine and
    // FireSideBullets can read it without a check of their own.
    EnemyData = AssetOfKind<MatryushkaBossEnemyScriptable>(enemyData);
}

void MatryushkaBossEnemyScript::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (EnemyData == nullptr) {
        return;
    }
    // Pools the children ahead of time, so that the split can release them later through
    // ExtraSpawns.
    if (EnemyData->SpawnedEnemiesOnDeath) {
        ExtraSpawns::PoolFormation(*EnemyData->SpawnedEnemiesOnDeath);
    }
    // The pool is shared: the first doll to wake creates it, and later ones find the instance and
    // leave it alone.
    if (MinePooler::Instance() == nullptr) {
        Hazards::CreatePool(EnemyData->minePoolerPrefab);
    }
}

void MatryushkaBossEnemyScript::StartStep() {
    MovingEnemyClass::StartStep();
    if (FireTrailComponent* trail = fireTrailScript.Get(); trail != nullptr && EnemyData != nullptr) {
        trail->AlterDamage(EnemyData->FireTrailDamageModifier);
    }
}

void MatryushkaBossEnemyScript::Initialize(CarStatsScriptable* carData, int carLevel,
                                           WeaponScriptable* weaponData, int weaponLevel,
                                           ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // The first charge waits a full cooldown. At game time 100 with a cooldown of 5, Action
    // refuses up to and including 105.
    ActionTimer = engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->actionCooldown : 0.0f);
    Hazards::Show(ChargeAnimatedArrows, false);
    Hazards::Show(CarShadowObject, true);
}

engine::Sequence MatryushkaBossEnemyScript::ReadyRoutine() {
    co_await MovingEnemyClass::ReadyRoutine();
    if (FireTrailComponent* trail = fireTrailScript.Get()) {
        trail->DisableAllFire();
    }
}

void MatryushkaBossEnemyScript::FrameStep() {
    // When the base step says no, the whole frame is skipped: no new charge, no shaking and no
    // bullets.
    if (!AttackingFrameStep()) {
        return;
    }
    Action();
    if (EnemyData == nullptr) {
        return;
    }
    Tremble(Shake, BaseTransform, EnemyData->shakeSpeed, EnemyData->shakeAmount);
    // The next pair is timed from the current frame and not from the previous due time, so a long
    // frame costs shots instead of releasing several pairs at once. The timer is not reset between
    // charges; once it has run out, the first pair of a new charge leaves without delay.
    if (shooting && engine::Time::GameTime() > shootTimer) {
        shootTimer = engine::Time::GameTime() + EnemyData->bulletCooldown;
        FireSideBullets();
    }
}

// Sends one bullet along the doll's right and one along its left, each with its own sound. The
// sound does not depend on the bullet pool, so it plays even when there is none. At 30 units a
// second for 3 seconds a bullet covers about 90 units.
void MatryushkaBossEnemyScript::FireSideBullets() {
    EnemyBulletsPoolManager* bullets = EnemyBulletsPoolManager::OfMatch();
    const engine::Vec3 right = Owner().Right();
    for (const engine::Vec3& side : {right, -right}) {
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayInGameSFXOneShot(AudioType::Bullet2, vehicleAudio.Get());
        }
        if (bullets != nullptr) {
            bullets->ShootBullet(Owner().Position(), side, kBulletSpeed,
                                 GetDamage(EnemyData->BulletDamageModifier), engine::Vec3{0.0f},
                                 kBulletLifetime, this);
        }
    }
}

void MatryushkaBossEnemyScript::PhysicsStep() {
    if (!flashing) {
        return;
    }
    // The phase grows by 1500 degrees a second, turned into radians for the cosine. The absolute
    // value repeats every 180 degrees, which gives a little over 8 red pulses a second. The phase
    // is kept between charges, so a new pulse picks up where the last one stopped.
    flashingVal += engine::Time::FixedDeltaTime() * kPulseDegreesPerSecond * engine::Deg2Rad;
    SetFlashingColor({std::abs(std::cos(flashingVal)), 0.0f, 0.0f, 1.0f});
}

// Starts a charge only when the doll may attack, the cooldown has passed, the AI reports the
// target in its vicinity and no charge is under way. Returns true only in the frame that starts
// one.
bool MatryushkaBossEnemyScript::Action() {
    const MovementAI* ai = AIBehaviour.Get();
    if (EnemyData == nullptr || actionRoutine.Running() || !CanAttack ||
        engine::Time::GameTime() <= ActionTimer || ai == nullptr || !ai->inVicinity || charging) {
        return false;
    }
    actionRoutine = StartSequence(ChargingRoutine());
    return true;
}

// Runs the two timed phases of a charge, the wind-up and the dash. With an anticipation of 1.5 and
// a duration of 3, an undisturbed charge takes 4.5 seconds. ContactStep or DelayedDie may stop it
// at either wait, so nothing after a wait can be counted on to run; the cleanup therefore lives in
// EndCharge.
engine::Sequence MatryushkaBossEnemyScript::ChargingRoutine() {
    ReadyCharge();
    Hazards::Show(ChargeAnimatedArrows, true);
    // The AI still steers the doll through the wind-up, but does not drive it.
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    if (FireTrailComponent* trail = fireTrailScript.Get()) {
        trail->TurnOnTrail();
    }
    // From here FrameStep fires the side bullets, until EndCharge clears the flag.
    shooting = true;
    canDrive = true;
    // Driving comes back while steering is taken away, which fixes the dash to the direction the
    // doll faces when the wind-up ends.
    canSteer = false;
    Hazards::Show(ChargeAnimatedArrows, false);
    co_await engine::WaitSeconds(EnemyData->chargeDuration);
    // The handle is dropped first because EndCharge stops a running actionRoutine, and here that
    // would be the very sequence making the call.
    actionRoutine.Reset();
    EndCharge();
}

// Switches on the wind-up effects and prepares the vehicle for the dash while it is still held in
// place. Whatever is changed here needs its counterpart in EndCharge.
void MatryushkaBossEnemyScript::ReadyCharge() {
    Shake = true;
    flashing = true;
    charging = true;
    canDrive = false;
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get()) {
        vehicle->MovementPenalty(kChargeSpeedFactor * vehicle->DefaultMaxSpeed());
        vehicle->Boost();
        // This multiplies the current value, so two calls without an EndCharge between them would
        // give four times the acceleration. The charging flag, checked in Action, keeps that from
        // happening.
        vehicle->Acceleration *= 2.0f;
    }
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->IgnoreObstacles = true;
    }
}

// The common way out of a charge, whether it ran its time, hit something or was cut by death. It
// restores fixed defaults instead of undoing single steps, so it works equally well from the
// wind-up and from the dash.
void MatryushkaBossEnemyScript::EndCharge() {
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
    }
    actionRoutine.Reset();
    canDrive = true;
    canSteer = true;
    Shake = false;
    flashing = false;
    charging = false;
    shooting = false;
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get()) {
        vehicle->MovementPenalty(vehicle->DefaultMaxSpeed());
        vehicle->StopBoost();
        // Set back from the stored default and not halved, so repeated charges cannot make the
        // value drift.
        vehicle->Acceleration = vehicle->defaultAcceleration;
    }
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->IgnoreObstacles = false;
    }
    if (BaseTransform) {
        // The shake can stop at any offset, so the shaken part is put back to its rest position by
        // hand.
        BaseTransform->SetLocalPosition(BaseTransformDefaultPosition);
    }
    RestoreFlashingColors();
    if (const FireTrailComponent* trail = fireTrailScript.Get()) {
        if (engine::TrailRenderer* renderer = trail->trail.Get()) {
            renderer->emitting = false;
        }
    }
    Hazards::Show(ChargeAnimatedArrows, false);
    // The cooldown counts from the end of the charge, not from its start, so a charge cut short
    // also brings the next one forward.
    ActionTimer = engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->actionCooldown : 0.0f);
}

// While charging, only the player and obstacles matter, and touching either ends the charge, even
// during the wind-up. Contacts with other layers are ignored until the charge is over, when the
// base handling takes over again.
void MatryushkaBossEnemyScript::ContactStep(const engine::Collision& collision) {
    if (!charging) {
        MovingEnemyClass::ContactStep(collision);
        return;
    }
    const engine::LayerTable& layers = engine::Engine::Get().Layers();
    const int layer = collision.Object().Layer();
    if (layer == layers.NameToLayer("Player")) {
        const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
        NewCarClass* car = collision.Object().GetComponent<NewCarClass>();
        if (car != nullptr && vehicle != nullptr && vehicle->MaxSpeed > 0.0f && EnemyData != nullptr) {
            // The harder the doll comes in, the more it hurts: nothing at rest, half at full charge.
            const float speedShare =
                std::clamp(vehicle->currentSpeed, 0.0f, vehicle->MaxSpeed) / vehicle->MaxSpeed;
            // At 15 of a top speed of 30 the share is 0.5, and with the impact share of 0.5 a
            // quarter of the contact damage is dealt. A doll rolling backwards is clamped to zero
            // and does no harm.
            car->ChangeHealth(-GetDamage(EnemyData->BumpingDamageModifier) * speedShare * kChargeImpactShare,
                              DamageType::Bumping, this, false);
        }
        EndCharge();
    } else if (layer == layers.NameToLayer("Obstacle")) {
        // The doll hurts itself here, and the damage is credited to the user's car.
        ChangeHealth(-kObstacleSelfDamage, DamageType::Bumping, UserCarOfMatch(), false);
        EndCharge();
    }
}

// The invincibility check also covers a split under way, because SpawnBeforeDyingRoutine makes the
// doll invincible. A charge is ended first so that its speed, shake and colours do not carry over
// into the death.
void MatryushkaBossEnemyScript::DelayedDie() {
    if (invincible) {
        return;
    }
    if (charging) {
        EndCharge();
    }
    if (EnemyData == nullptr || !EnemyData->SpawnedEnemiesOnDeath) {
        MovingEnemyClass::DelayedDie();
        return;
    }
    if (!dieRoutine.Running()) {
        dieRoutine = StartSequence(SpawnBeforeDyingRoutine());
    }
}

engine::Sequence MatryushkaBossEnemyScript::SpawnBeforeDyingRoutine() {
    // Invincible with no timer of its own: hits and deaths during the split change nothing.
    MakeInvincible(0.0f);
    canDrive = false;
    // Waits for the doll to roll out, so that the position read afterwards is close to where it
    // stops. Without a vehicle there is nothing to wait for and the split goes on at once.
    co_await engine::WaitUntil([this] {
        const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
        return vehicle == nullptr || vehicle->currentSpeed <= kSplitSpeed;
    });

    const engine::Vec3 position = Owner().Position();
    Hazards::PlaySound(AudioType::Explosion1, position);
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (VFXScript* effect = pools != nullptr ? pools->RequestVFX(deathEffectID) : nullptr) {
        effect->Owner().SetPositionAndRotation(position, Owner().Rotation());
    }
    ShowBody(false);
    callOnDeathLateWithEnemyClass.Raise(this);
    const bool boss = enemyCategory == EnemyCategory::Boss;
    IWaveManager* waves = IWaveManager::OfMatch();
    if (boss && waves != nullptr) {
        // Detached before the children appear, so the boss health display no longer follows the
        // old doll once the first child takes over.
        callOnHitWithRemainingHealth.Remove(waves, &IWaveManager::UpdateBossHealth);
    }

    const EnemyFormations& formation = *EnemyData->SpawnedEnemiesOnDeath;
    // The two lists run in parallel: entry k of enemyNumbers says how many of kind k to release.
    // With counts of 2 and 1, the children come at 0, 0.25 and 0.5 seconds.
    for (std::size_t k = 0; k < formation.enemyScriptables.size(); ++k) {
        const NormalEnemyScriptable& kind = *formation.enemyScriptables[k];
        for (int copy = 0; copy < formation.enemyNumbers[k]; ++copy) {
            // Only the very first child comes at once, where the doll stood; the rest pop out above it.
            if (k == 0 && copy == 0) {
                // A boss's first child is shifted by up to one unit; an ordinary doll's first
                // child takes the exact spot.
                BaseEnemyClass* child =
                    ExtraSpawns::Release(kind, boss ? NearPoint(position) : position, Owner().Rotation());
                if (child != nullptr && boss) {
                    HandOverBossRole(*child);
                }
                continue;
            }
            co_await engine::WaitSeconds(kChildGap);
            ExtraSpawns::Release(kind, NearPoint(position) + kChildLift * engine::axis::Up,
                                 Owner().Rotation());
        }
    }

    // The steps from here on close the old doll's life and undo what the split changed, namely the
    // invincibility, the driving lock and the hidden body, so that none of it is left over if the
    // object is used again.
    RemoveInvincibility();
    ThrowMines();
    CallOnDeath.Raise();
    callOnDeathEarlyWithEnemyClass.Raise(this);
    DisableEnemy();
    canDrive = true;
    ShowBody(true);
    dieRoutine.Reset();
    // The object to switch off is the parent where there is one, otherwise the doll itself.
    engine::SceneObject* root = Owner().Parent();
    (root != nullptr ? *root : Owner()).SetActive(false);
}

void MatryushkaBossEnemyScript::HandOverBossRole(BaseEnemyClass& child) {
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        child.callOnHitWithRemainingHealth.Add(waves, &IWaveManager::UpdateBossHealth);
    }
    if (IHealthBarScript* bar = child.healthScript.Get()) {
        bar->Owner().SetActive(false);
    }
    // The category is what SpawnBeforeDyingRoutine looks at, so a child that splits in turn hands
    // the role on in the same way.
    child.enemyCategory = EnemyCategory::Boss;
    const IUIManager* hud = IUIManager::OfMatch();
    const IInGameWaveMenuUIScript* waveMenu = hud != nullptr ? hud->WaveMenu() : nullptr;
    if (engine::Image* bossBar = waveMenu != nullptr ? waveMenu->bossHealthBar.Get() : nullptr) {
        engine::WidgetTweens::Fill(*bossBar, 1.0f, kBossBarRefillSeconds);
    }
}

// Only the visible parts are switched. The object itself stays active, as the split still has
// children and mines to release while the body is hidden.
void MatryushkaBossEnemyScript::ShowBody(bool shown) {
    if (const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get()) {
        Hazards::Show(vehicle->vehicleModel, shown);
    }
    if (IHealthBarScript* bar = healthScript.Get()) {
        bar->Owner().SetActive(shown);
    }
    Hazards::Show(CarShadowObject, shown);
}

void MatryushkaBossEnemyScript::ThrowMines() {
    MinePooler* mines = MinePooler::Instance();
    if (mines == nullptr || EnemyData == nullptr) {
        return;
    }
    const engine::Vec3 position = Owner().Position();
    for (int i = 0; i < EnemyData->mineCount; ++i) {
        const engine::Vec2 spot = engine::Random::InsideUnitCircle();
        // The random spot is scaled by the throw radius and the height stays the doll's own. From
        // (10, 0, 20) with a radius of 6, a spot of (0.5, -0.5) lands at (13, 0, 17). Each mine
        // draws separately, so two may land close together.
        const engine::Vec3 landing{position.x + EnemyData->mineThrowRadius * spot.x, position.y,
                                   position.z + EnemyData->mineThrowRadius * spot.y};
        mines->ThrowMine(position + kMineLift * engine::axis::Up, this, EnemyData->mineRadius,
                         GetDamage(EnemyData->MineDamageModifier), landing, kMineArc);
    }
}

// Ties the asset's field names to the members. The wind-up time attackAnticipation is not among
// them, as it is inherited from the base asset.
void MatryushkaBossEnemyScriptable::Describe(engine::TypeBuilder<MatryushkaBossEnemyScriptable>& type) {
    type.Base<NormalEnemyScriptable>()
        .Field("SpawnedEnemiesOnDeath", &MatryushkaBossEnemyScriptable::SpawnedEnemiesOnDeath)
        .Field("actionCooldown", &MatryushkaBossEnemyScriptable::actionCooldown)
        .Field("shakeSpeed", &MatryushkaBossEnemyScriptable::shakeSpeed)
        .Field("shakeAmount", &MatryushkaBossEnemyScriptable::shakeAmount)
        .Field("chargeDuration", &MatryushkaBossEnemyScriptable::chargeDuration)
        .Field("mineRadius", &MatryushkaBossEnemyScriptable::mineRadius)
        .Field("MineDamageModifier", &MatryushkaBossEnemyScriptable::MineDamageModifier)
        .Field("mineThrowRadius", &MatryushkaBossEnemyScriptable::mineThrowRadius)
        .Field("bulletCooldown", &MatryushkaBossEnemyScriptable::bulletCooldown)
        .Field("BulletDamageModifier", &MatryushkaBossEnemyScriptable::BulletDamageModifier)
        .Field("FireTrailDamageModifier", &MatryushkaBossEnemyScriptable::FireTrailDamageModifier)
        .Field("mineCount", &MatryushkaBossEnemyScriptable::mineCount)
        .Field("minePoolerPrefab", &MatryushkaBossEnemyScriptable::minePoolerPrefab, engine::Required);
}

// Only the scene references and the rest position are described. The flags and timers are run-time
// state, set by Initialize and the charge itself.
void MatryushkaBossEnemyScript::Describe(engine::TypeBuilder<MatryushkaBossEnemyScript>& type) {
    type.Base<MovingEnemyClass>()
        .Field("BaseTransform", &MatryushkaBossEnemyScript::BaseTransform, engine::Required)
        .Field("BaseTransformDefaultPosition", &MatryushkaBossEnemyScript::BaseTransformDefaultPosition)
        .Field("ChargeAnimatedArrows", &MatryushkaBossEnemyScript::ChargeAnimatedArrows)
        .Field("CarShadowObject", &MatryushkaBossEnemyScript::CarShadowObject)
        .Field("fireTrailScript", &MatryushkaBossEnemyScript::fireTrailScript, engine::Required);
}
