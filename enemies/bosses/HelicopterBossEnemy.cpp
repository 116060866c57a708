/*
 * Picks at random between two attacks, a barrage of bullets and a scatter of thrown barrels,
 * whenever the helicopter may attack and is near its target. Action starts the cooldown,
 * ChooseAttack sets the attack's flags and starts its routine, and the routine restarts the
 * cooldown when it is done. Falling health sets a rage flag that stays up until the next
 * Initialize; where the data allows rage, the barrage switches to the enraged guns and a forced
 * turn, and the barrels to burning ones. EndAction cuts either attack short.
 */
#include "enemies/bosses/HelicopterBossEnemy.h"

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/scene/AudioManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/throwables/ThrowableBox.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

void HelicopterBossEnemy::CustomAwake() {
    MovingEnemyClass::CustomAwake();
    if (EnemyData != nullptr) {
        // Both pools are prepared at once, because rage can turn the barrels into burning ones at
        // any point of the fight.
        ThrowableBarrelPoolerScript::EnsureFrom(EnemyData->ThrowableBarrelPooler);
        ThrowableFireBarrelPoolerScript::EnsureFrom(EnemyData->ThrowableFireBarrelPooler);
    }
}

void HelicopterBossEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    MovingEnemyClass::FillData(enemyData);
    EnemyData = AssetOfKind<HeliBossEnemyScriptable>(enemyData);
}

void HelicopterBossEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                     int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    enraged = false;
    const float coolDown = EnemyData != nullptr ? EnemyData->attackCoolDown : 0.0f;
    // The opening wait is a multiple of the usual cooldown; without data it is zero.
    ActionCoolDownTimer = engine::Time::GameTime() + kFirstAttackCoolDowns * coolDown;
}

void HelicopterBossEnemy::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    MovementAI* ai = AIBehaviour.Get();
    if (ai == nullptr) {
        return;
    }
    // True during an enraged barrage, when ChooseAttack has taken steering away. It repeats every
    // frame so that the forced direction replaces the one the AI holds.
    if (!canSteer && enraged) {
        Rotate();
    }
    if (ai->inVicinity) {
        Action();
    }
}

float HelicopterBossEnemy::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter,
                                        bool /*playerCar*/) {
    MovingEnemyClass::ChangeHealth(changeValue, type, hitter, false);
    // Follows the base call so that it judges the health left after this change, not before it.
    CheckRage();
    return changeValue;
}

// One-way: healing back above the share does not end the rage. Exactly at the share is not yet
// rage, as the comparison is strict.
void HelicopterBossEnemy::CheckRage() {
    if (!enraged && Health() < kRageShare * BaseMaxHealth) {
        enraged = true;
    }
}

// The flag can be up on a boss whose data forbids rage, so attacks ask this method and not the
// flag.
bool HelicopterBossEnemy::Raging() const {
    return enraged && EnemyData != nullptr && EnemyData->CanRage;
}

bool HelicopterBossEnemy::Action() {
    if (EnemyData != nullptr && AttackCheck()) {
        // Set at the start and again when the routine ends; the later value replaces this one, so
        // the full cooldown counts from the attack's end.
        ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->attackCoolDown;
        ChooseAttack();
    }
    return true;
}

void HelicopterBossEnemy::ChooseAttack() {
    attacking = true;
    if (DrawGivesBarrels(engine::Random::Range(1.0f, 100.0f))) {
        tarAttack = true;
        actionRoutine = StartSequence(TarAttackRoutine());
        return;
    }
    shootingAttack = true;
    const bool raging = Raging();
    // Rage is read once here, so a barrage begun calm stays calm even if health drops below the
    // share meanwhile. The steering taken away is given back in EndShootingAttack.
    if (raging) {
        canSteer = false;
        if (vehicleBehaviour) {
            vehicleBehaviour->SteeringPenalty(0.5f * vehicleBehaviour->DefaultSteering());
        }
    }
    actionRoutine =
        StartSequence(BulletHellAttackRoutine(raging ? enragedShootingTransforms : normalShootingTransforms));
}

engine::Sequence HelicopterBossEnemy::TarAttackRoutine() {
    SetEffectActive(&PlayerEffects::ChargingUpEffect, true);
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    TarAttack();
    actionRoutine.Reset();
    attacking = false;
    tarAttack = false;
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->attackCoolDown;
}

void HelicopterBossEnemy::TarAttack() {
    const int barrels = engine::Random::Range(EnemyData->tarPoolSizeMin, EnemyData->tarPoolSizeMax + 1);
    // Read after the wind-up, so rage that begins during it already turns this throw into burning
    // barrels.
    const bool burning = Raging();
    const engine::Vec3 position = Owner().Position();
    for (int i = 0; i < barrels; ++i) {
        // Spreads the landing points over a flat disc around the helicopter, at its own height:
        // with a tarPoolArea of 8, a draw of (0.5, -0.25) lands 4 along x and -2 along z.
        const engine::Vec2 point = engine::Random::InsideUnitCircle() * EnemyData->tarPoolArea;
        const engine::Vec3 land{position.x + point.x, position.y, position.z + point.y};
        const engine::Vec3 from = position + kBarrelRelease;
        if (burning) {
            if (ThrowableFireBarrelPoolerScript* pool = ThrowableFireBarrelPoolerScript::Instance()) {
                pool->ThrowBarrel(GetDamage(EnemyData->FireBarrelDamageModifier), kBarrelRadius, this, from,
                                  land, kBarrelArcHeight);
            }
        } else if (ThrowableBarrelPoolerScript* pool = ThrowableBarrelPoolerScript::Instance()) {
            // These barrels are thrown with zero damage, unlike the burning ones.
            pool->ThrowBarrel(0.0f, kBarrelRadius, this, from, land, kBarrelArcHeight);
        }
    }
}

// Takes its guns by value: the copy lives in the coroutine, so it stays valid and unchanged across
// the waits.
engine::Sequence HelicopterBossEnemy::BulletHellAttackRoutine(Markers guns) {
    canDrive = false;
    const float delay = EnemyData->BulletDelay;
    float budget = EnemyData->AttackDuration;
    // With a duration of 1, a delay of 0.25 and frames of 0.0625 s, the marks are 0.75, 0.5, 0.25
    // and 0, giving four volleys. Frames of 0.5 s use up the budget in two steps and give only
    // two.
    float nextVolley = EnemyData->AttackDuration - delay;
    SetEffectActive(&PlayerEffects::ChargingUpEffect, true);
    co_await engine::WaitSeconds(EnemyData->attackAnticipation);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    // The budget runs down in steps of the frame's length, all within one frame, until it reaches
    // the next volley's mark; so how many volleys fit depends on how the steps add up.
    while (budget > 0.0f) {
        const float step = engine::Time::DeltaTime();
        if (step <= 0.0f) {
            co_await engine::NextFrame();  // a frozen frame would spin here for good
            continue;
        }
        budget -= step;
        if (budget > nextVolley) {
            continue;
        }
        Volley(guns);
        nextVolley -= delay;
        co_await engine::WaitSeconds(delay);
    }
    EndShootingAttack();
    attacking = false;
    actionRoutine.Reset();
    ActionCoolDownTimer = engine::Time::GameTime() + EnemyData->attackCoolDown;
}

// Bullets follow each gun's own forward axis and take no velocity from the helicopter. The sound
// does not depend on the pool, so it plays even when no bullet can be fired.
void HelicopterBossEnemy::Volley(const Markers& guns) {
    EnemyBulletsPoolManager* bullets = EnemyBulletsPoolManager::OfMatch();
    for (const engine::Ref<engine::SceneObject>& gun : guns) {
        if (!gun) {
            continue;
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayInGameSFXOneShot(AudioType::Bullet2, vehicleAudio.Get());
        }
        if (bullets != nullptr) {
            bullets->ShootBullet(gun->Position(), gun->Forward(), EnemyData->BulletSpeed,
                                 GetDamage(EnemyData->BulletDamageModifier), engine::Vec3{0.0f},
                                 kBulletLifetime, this);
        }
    }
}

// Undoes what either kind of barrage changed, so it is harmless after a calm one, whose steering
// was never reduced.
void HelicopterBossEnemy::EndShootingAttack() {
    shootingAttack = false;
    canDrive = true;
    canSteer = true;
    if (vehicleBehaviour) {
        vehicleBehaviour->SteeringPenalty(vehicleBehaviour->DefaultSteering());
    }
}

// Leaves the cooldown alone when nothing is running. Driving and steering are restored only after
// a barrage, since throwing barrels does not take them away.
void HelicopterBossEnemy::EndAction() {
    if (!actionRoutine.Running()) {
        return;
    }
    StopSequence(actionRoutine);
    SetEffectActive(&PlayerEffects::ChargingUpEffect, false);
    actionRoutine.Reset();
    attacking = false;
    ActionCoolDownTimer =
        engine::Time::GameTime() + (EnemyData != nullptr ? EnemyData->attackCoolDown : 0.0f);
    if (shootingAttack) {
        EndShootingAttack();
    }
}

void HelicopterBossEnemy::Rotate() {
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->newDirection = 1;
    }
}

void HelicopterBossEnemy::AttemptCancelAttack() {
    EndAction();
}

void HeliBossEnemyScriptable::Describe(engine::TypeBuilder<HeliBossEnemyScriptable>& type) {
    using A = HeliBossEnemyScriptable;
    type.Base<NormalEnemyScriptable>()
        .Field("attackCoolDown", &A::attackCoolDown)
        .Field("CanRage", &A::CanRage)
        .Field("BulletDelay", &A::BulletDelay)
        .Field("BulletSpeed", &A::BulletSpeed)
        .Field("BulletDamageModifier", &A::BulletDamageModifier)
        .Field("BulletLifeTime", &A::BulletLifeTime)
        .Field("AttackDuration", &A::AttackDuration)
        .Field("ThrowableBarrelPooler", &A::ThrowableBarrelPooler, engine::Required)
        .Field("ThrowableFireBarrelPooler", &A::ThrowableFireBarrelPooler, engine::Required)
        .Field("FireBarrelDamageModifier", &A::FireBarrelDamageModifier)
        .Field("tarPoolSizeMin", &A::tarPoolSizeMin)
        .Field("tarPoolSizeMax", &A::tarPoolSizeMax)
        .Field("tarPoolArea", &A::tarPoolArea);
}

void HelicopterBossEnemy::Describe(engine::TypeBuilder<HelicopterBossEnemy>& type) {
    using H = HelicopterBossEnemy;
    type.Base<MovingEnemyClass>()
        .Field("normalShootingTransforms", &H::normalShootingTransforms)
        .Field("enragedShootingTransforms", &H::enragedShootingTransforms)
        .Operation("CheckRage", &H::CheckRage)
        .Operation("Rotate", &H::Rotate)
        .Operation("AttemptCancelAttack", &H::AttemptCancelAttack);
}
