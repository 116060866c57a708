/*
 * Drives the gun trailer's attack through three phases that share one routine. UsePhase copies the
 * phase's timings, guns and glows into the Current... members, and ShootingRoutine reads only
 * those, so a new phase needs no new routine; Shoot alone branches on CurrentPhase to pick the
 * kind of bullet. Each kind passes its own firing lambda to FireGuns, which works out origin,
 * direction and velocity for each gun that is not blocked. FillData must come before CustomAwake
 * and Initialize, as both depend on EnemyData. A finished attack and one cut by EndAction both
 * restart the cooldown.
 */
#include "enemies/bosses/GunTrainEnemy.h"

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/scene/Hazards.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

namespace {

// A copy of the pool template under the match's pooling manager, and its pool of kind T.
template <class T>
T* OwnPool(const engine::Prefab& poolTemplate) {
    // Null when no pool could be made, or when the copy carries no component of kind T; the phase
    // that needs the pool then fires nothing.
    engine::SceneObject* pool = Hazards::CreatePool(poolTemplate);
    return pool != nullptr ? pool->GetComponent<T>() : nullptr;
}

}  // namespace

void GunTrainEnemy::CustomAwake() {
    TrainTrailerEnemy::CustomAwake();
    if (EnemyData == nullptr) {
        return;
    }
    // Every gun trailer has its own two pools.
    if (EnemyData->PhaseTwoBulletPooler) {
        // The pool is made once here, not when phase two begins, and is kept for the trailer's
        // later volleys.
        ExplodeyBulletPooler = OwnPool<EnemyExplodeyBulletsPoolManager>(EnemyData->PhaseTwoBulletPooler);
    }
    if (EnemyData->PhaseThreeBulletpooler) {
        SpinnyShootyBulletPooler =
            OwnPool<EnemySpinnyShootyBulletsPoolManager>(EnemyData->PhaseThreeBulletpooler);
    }
}

void GunTrainEnemy::FillData(const NormalEnemyScriptable& enemyData) {
    TrainTrailerEnemy::FillData(enemyData);
    EnemyData = AssetOfKind<GunTrainBossScriptable>(enemyData);
}

void GunTrainEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                               int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    TrainTrailerEnemy::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // Has to come before the timer is set below, which reads the CurrentActionCoolDown that this
    // call fills in.
    UsePhase(0);
    // Phase 0 sets no animator flag in UsePhase, so the flags that an earlier fight may have
    // raised are lowered here.
    SetAnimatorBool(GunTrainAnimations, "FirstEncounter", false);
    SetAnimatorBool(GunTrainAnimations, "FinishedFirstPhase", false);
    SetAnimatorBool(GunTrainAnimations, "FinishedSecondPhase", false);
    ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
}

// CurrentPhase is read only after the base has handled the change. Phases past 2 keep the guns,
// glows and timings of phase 2, so the wind-up still plays for them while Shoot does nothing.
void GunTrainEnemy::TriggerPhase() {
    TrainTrailerEnemy::TriggerPhase();
    if (CurrentPhase == 1 || CurrentPhase == 2) {
        UsePhase(CurrentPhase);
    }
}

void GunTrainEnemy::UsePhase(int phase) {
    if (EnemyData == nullptr) {
        return;
    }
    const GunTrainBossScriptable& data = *EnemyData;
    // Must run before CurrentChargingObjects is replaced: ShowGlows reaches only the glows in that
    // list, so a phase change during a wind-up would otherwise leave the old phase's glows lit.
    ShowGlows(false);
    switch (phase) {
        case 0:
            CurrentActionAnticipation = data.PhaseOneAnticipation;
            CurrentActionCoolDown = data.PhaseOneCoolDown;
            CurrentBulletCount = data.PhaseOneBulletCount;
            CurrentBulletDelay = data.PhaseOneBulletDelay;
            // The order matters for the first entry, which phase three compares with the player's
            // position; within a volley the guns fire in list order.
            CurrentLeftShootingTransforms = {P_One_L_Gun_Front, P_One_L_Gun_Center, P_One_L_Gun_Back};
            CurrentRightShootingTransforms = {P_One_R_Gun_Front, P_One_R_Gun_Center, P_One_R_Gun_Back};
            CurrentChargingObjects = {P_One_L_Charging_Front, P_One_L_Charging_Center, P_One_L_Charging_Back,
                                      P_One_R_Charging_Front, P_One_R_Charging_Center, P_One_R_Charging_Back};
            break;
        case 1:
            CurrentActionAnticipation = data.PhaseTwoAnticipation;
            CurrentActionCoolDown = data.PhaseTwoCoolDown;
            CurrentBulletCount = data.PhaseTwoBulletCount;
            CurrentBulletDelay = data.PhaseTwoBulletDelay;
            CurrentLeftShootingTransforms = {P_Two_L_Gun_Front, P_Two_L_Gun_Back};
            CurrentRightShootingTransforms = {P_Two_R_Gun_Front, P_Two_R_Gun_Back};
            CurrentChargingObjects = {P_Two_L_Charging_Front, P_Two_L_Charging_Back, P_Two_R_Charging_Front,
                                      P_Two_R_Charging_Back};
            SetAnimatorBool(GunTrainAnimations, "FinishedFirstPhase", true);
            break;
        // Reached with phase 2 only, since Initialize passes 0 and TriggerPhase passes nothing but
        // 1 or 2.
        default:
            CurrentActionAnticipation = data.PhaseThreeAnticipation;
            CurrentActionCoolDown = data.PhaseThreeCoolDown;
            CurrentBulletCount = data.PhaseThreeBulletCount;
            CurrentBulletDelay = data.PhaseThreeBulletDelay;
            CurrentLeftShootingTransforms = {P_Three_L_Gun_Center};
            CurrentRightShootingTransforms = {P_Three_R_Gun_Center};
            CurrentChargingObjects = {P_Three_R_Charging_Center, P_Three_L_Charging_Center};
            SetAnimatorBool(GunTrainAnimations, "FinishedSecondPhase", true);
            break;
    }
}

// The encounter flag goes up as soon as the gate opens, even if AttackCheck then refuses the
// attack; setting it again in later frames changes nothing.
void GunTrainEnemy::FrameStep() {
    if (AttackGateOpen()) {
        SetAnimatorBool(GunTrainAnimations, "FirstEncounter", true);
        Action();
    }
}

bool GunTrainEnemy::Action() {
    // The data check here covers the whole attack: the phase methods use EnemyData without testing
    // it again.
    if (EnemyData != nullptr && AttackCheck()) {
        BeginAttack(ShootingRoutine());
    }
    return false;
}

// Winds up with glows and sound, fires its volleys, then frees the routine and starts the
// cooldown. The phase's values are read when they are needed, not copied at the start, so a
// UsePhase call during the attack affects the steps still to come.
engine::Sequence GunTrainEnemy::ShootingRoutine() {
    ShowGlows(true);
    StartWindUpSound();
    co_await engine::WaitSeconds(CurrentActionAnticipation);
    ShowGlows(false);
    EndWindUpSound();
    // The count is a float, so a fraction adds a whole volley: 2.5 lets volleys 0, 1 and 2
    // through, three in all. Zero or less gives a wind-up with no shot.
    for (int volley = 0; static_cast<float>(volley) < CurrentBulletCount; ++volley) {
        Shoot();
        // The wait also follows the last volley, so it delays the cooldown: three volleys 0.5 s
        // apart with a cooldown of 4 s set the timer to about 5.5 s after the first shot.
        co_await engine::WaitSeconds(CurrentBulletDelay);
    }
    actionRoutine.Reset();
    ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
}

// A stopped sequence never reaches its own closing lines, so this repeats them: glows off, sound
// ended, routine freed, cooldown restarted. With no attack running, the cooldown is left alone and
// only the base's part runs.
void GunTrainEnemy::EndAction() {
    if (actionRoutine.Running()) {
        StopSequence(actionRoutine);
        ShowGlows(false);
        EndWindUpSound();
        actionRoutine.Reset();
        ActionCoolDownTimer = engine::Time::GameTime() + CurrentActionCoolDown;
    }
    TrainTrailerEnemy::EndAction();
}

void GunTrainEnemy::Shoot() {
    switch (CurrentPhase) {
        case 0:
            PhaseOneShootBullet();
            break;
        case 1:
            PhaseTwoShootBullet();
            break;
        case 2:
            PhaseThreeShootBullet();
            break;
        default:
            break;  // the guns of later phases are spent
    }
}

// All guns of a side share one direction, taken from the train and not from the marker, so turning
// a marker does not turn its shot. Empty markers are skipped without stopping the others.
template <class Fire>
void GunTrainEnemy::FireGuns(const Markers& guns, bool left, AudioType sound, Fire fire) {
    const engine::SceneObject& self = Owner();
    const engine::Vec3 direction = left ? -self.Right() : self.Right();
    // This is the train's top speed, not its present one, so shots carry the same forward velocity
    // even while the train is slower. Without a vehicle behaviour they carry none.
    const float speed = vehicleBehaviour ? vehicleBehaviour->MaxSpeed : 0.0f;
    for (const engine::Ref<engine::SceneObject>& gun : guns) {
        if (!gun) {
            continue;
        }
        // Lowered along the train's own up axis, so the drop stays right when the train is tilted.
        // The obstacle test below starts from this lowered point, the same one the shot leaves
        // from.
        const engine::Vec3 origin = gun->Position() - kMuzzleDrop * self.Up();
        // Tested for each gun before its sound, so a blocked gun is silent as well, while its
        // neighbours still fire.
        if (CheckforObstacle(origin, direction)) {
            continue;
        }
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->PlayInGameSFXOneShot(sound, vehicleAudio.Get());
        }
        fire(Shot{origin, direction, self.Forward() * speed});
    }
}

template <class Fire>
void GunTrainEnemy::FireBothSides(AudioType sound, Fire fire) {
    FireGuns(CurrentLeftShootingTransforms, true, sound, fire);
    FireGuns(CurrentRightShootingTransforms, false, sound, fire);
}

// Uses the match's common bullet pool, unlike the two later phases, which use the pools made in
// CustomAwake. With no pool the volley ends before any gun sounds.
void GunTrainEnemy::PhaseOneShootBullet() {
    EnemyBulletsPoolManager* bullets = EnemyBulletsPoolManager::OfMatch();
    if (bullets == nullptr) {
        return;
    }
    const GunTrainBossScriptable& data = *EnemyData;
    FireBothSides(AudioType::TrainShoot, [&](const Shot& shot) {
        bullets->ShootBullet(shot.origin, shot.direction, data.PhaseOneSpeed,
                             GetDamage(data.PhaseOneDamageModifier), shot.velocity, data.PhaseOneLifetime,
                             this);
    });
}

// The pool receives two sets of values with each shot: damage, speed and lifetime of the large
// bullet, then those of the small ones along with how many it spawns.
void GunTrainEnemy::PhaseTwoShootBullet() {
    EnemyExplodeyBulletsPoolManager* bullets = ExplodeyBulletPooler.Get();
    if (bullets == nullptr) {
        return;
    }
    const GunTrainBossScriptable& data = *EnemyData;
    FireBothSides(AudioType::TrainShoot, [&](const Shot& shot) {
        bullets->ShootBullet(
            shot.origin, shot.direction, data.PhaseTwoLargeBulletSpeed,
            GetDamage(data.PhaseTwoLargeBulletDamageModifier), shot.velocity,
            data.PhaseTwoLargeBulletLifetime, this, GetDamage(data.PhaseTwoSmallBulletDamageModifier),
            data.PhaseTwoSmallBulletLifetime, data.PhaseTwoSmallBulletSpeed, data.PhaseTwoSpawnedBulletCount);
    });
}

// Fires one side only and picks it anew for each volley, so the side can change in the middle of
// an attack as the player crosses over.
void GunTrainEnemy::PhaseThreeShootBullet() {
    EnemySpinnyShootyBulletsPoolManager* bullets = SpinnyShootyBulletPooler.Get();
    if (bullets == nullptr) {
        return;
    }
    const GunTrainBossScriptable& data = *EnemyData;
    const auto fire = [&](const Shot& shot) {
        bullets->ShootBullet(shot.origin, shot.direction, data.PhaseThreeLargeBulletSpeed,
                             GetDamage(data.PhaseThreeLargeBulletDamageModifier), shot.velocity,
                             data.PhaseThreeLargeBulletLifetime, this,
                             GetDamage(data.PhaseThreeSmallBulletDamageModifier),
                             data.PhaseThreeSmallBulletLifetime, data.PhaseThreeSmallBulletSpeed,
                             data.PhaseThreeSmallBulletDelay, data.PhaseThreeLargeBulletRotationSpeed);
    };
    // The right side is the fallback: it fires when there is no player car, or when either side's
    // list is empty or starts with an empty marker, as there is then nothing to compare.
    bool left = false;
    const NewCarClass* player = UserCarOfMatch();
    const engine::SceneObject* firstLeft =
        CurrentLeftShootingTransforms.empty() ? nullptr : CurrentLeftShootingTransforms.front().Get();
    const engine::SceneObject* firstRight =
        CurrentRightShootingTransforms.empty() ? nullptr : CurrentRightShootingTransforms.front().Get();
    if (player != nullptr && firstLeft != nullptr && firstRight != nullptr) {
        left = LeftIsNearer(firstLeft->Position(), firstRight->Position(), player->Owner().Position());
    }
    FireGuns(left ? CurrentLeftShootingTransforms : CurrentRightShootingTransforms, left,
             AudioType::TrainBigBulletShoot, fire);
}

// Squared distances order the same way as real ones and need no root. With the guns at x = -2 and
// x = 2 and the player at x = -5, 9 is less than 49 and the left side fires; a player straight
// ahead gives a tie, which goes to the right.
bool GunTrainEnemy::LeftIsNearer(const engine::Vec3& firstLeft, const engine::Vec3& firstRight,
                                 const engine::Vec3& player) {
    return engine::SqrMagnitude(firstLeft - player) < engine::SqrMagnitude(firstRight - player);
}

bool GunTrainEnemy::CheckforObstacle(const engine::Vec3& position, const engine::Vec3& direction) const {
    return ObstacleWithin(position, direction, kBlockedReach, ObstacleLayer);
}

// Works on the current phase's glows only, so it must be called before that list is swapped.
void GunTrainEnemy::ShowGlows(bool shown) {
    for (const engine::Ref<engine::SceneObject>& glow : CurrentChargingObjects) {
        Hazards::Show(glow, shown);
    }
}

// The two pool templates are not marked as required, and CustomAwake checks each one before using
// it. A trailer without one still goes through its attacks, but that phase's volleys are empty.
void GunTrainBossScriptable::Describe(engine::TypeBuilder<GunTrainBossScriptable>& type) {
    using A = GunTrainBossScriptable;
    type.Base<NormalEnemyScriptable>()
        .Field("PhaseOneAnticipation", &A::PhaseOneAnticipation)
        .Field("PhaseOneCoolDown", &A::PhaseOneCoolDown)
        .Field("PhaseOneBulletDelay", &A::PhaseOneBulletDelay)
        .Field("PhaseOneBulletCount", &A::PhaseOneBulletCount)
        .Field("PhaseOneDamageModifier", &A::PhaseOneDamageModifier)
        .Field("PhaseOneSpeed", &A::PhaseOneSpeed)
        .Field("PhaseOneLifetime", &A::PhaseOneLifetime)
        .Field("PhaseTwoAnticipation", &A::PhaseTwoAnticipation)
        .Field("PhaseTwoCoolDown", &A::PhaseTwoCoolDown)
        .Field("PhaseTwoBulletDelay", &A::PhaseTwoBulletDelay)
        .Field("PhaseTwoBulletCount", &A::PhaseTwoBulletCount)
        .Field("PhaseTwoLargeBulletDamageModifier", &A::PhaseTwoLargeBulletDamageModifier)
        .Field("PhaseTwoLargeBulletLifetime", &A::PhaseTwoLargeBulletLifetime)
        .Field("PhaseTwoLargeBulletSpeed", &A::PhaseTwoLargeBulletSpeed)
        .Field("PhaseTwoBulletPooler", &A::PhaseTwoBulletPooler)
        .Field("PhaseTwoSmallBulletDamageModifier", &A::PhaseTwoSmallBulletDamageModifier)
        .Field("PhaseTwoSmallBulletLifetime", &A::PhaseTwoSmallBulletLifetime)
        .Field("PhaseTwoSmallBulletSpeed", &A::PhaseTwoSmallBulletSpeed)
        .Field("PhaseTwoSpawnedBulletCount", &A::PhaseTwoSpawnedBulletCount)
        .Field("PhaseThreeAnticipation", &A::PhaseThreeAnticipation)
        .Field("PhaseThreeCoolDown", &A::PhaseThreeCoolDown)
        .Field("PhaseThreeBulletDelay", &A::PhaseThreeBulletDelay)
        .Field("PhaseThreeBulletCount", &A::PhaseThreeBulletCount)
        .Field("PhaseThreeBulletpooler", &A::PhaseThreeBulletpooler)
        .Field("PhaseThreeLargeBulletDamageModifier", &A::PhaseThreeLargeBulletDamageModifier)
        .Field("PhaseThreeLargeBulletLifetime", &A::PhaseThreeLargeBulletLifetime)
        .Field("PhaseThreeLargeBulletSpeed", &A::PhaseThreeLargeBulletSpeed)
        .Field("PhaseThreeLargeBulletRotationSpeed", &A::PhaseThreeLargeBulletRotationSpeed)
        .Field("PhaseThreeSmallBulletDamageModifier", &A::PhaseThreeSmallBulletDamageModifier)
        .Field("PhaseThreeSmallBulletLifetime", &A::PhaseThreeSmallBulletLifetime)
        .Field("PhaseThreeSmallBulletSpeed", &A::PhaseThreeSmallBulletSpeed)
        .Field("PhaseThreeSmallBulletDelay", &A::PhaseThreeSmallBulletDelay);
}

// The guns and glows of all phases are required, whereas EnemyData, the two pools and the
// Current... members are absent from this table because the code fills them at run time.
void GunTrainEnemy::Describe(engine::TypeBuilder<GunTrainEnemy>& type) {
    using G = GunTrainEnemy;
    type.Base<TrainTrailerEnemy>()
        .Field("GunTrainAnimations", &G::GunTrainAnimations, engine::Required)
        .Field("ObstacleLayer", &G::ObstacleLayer)
        .Field("P_One_L_Gun_Front", &G::P_One_L_Gun_Front, engine::Required)
        .Field("P_One_L_Gun_Center", &G::P_One_L_Gun_Center, engine::Required)
        .Field("P_One_L_Gun_Back", &G::P_One_L_Gun_Back, engine::Required)
        .Field("P_One_R_Gun_Front", &G::P_One_R_Gun_Front, engine::Required)
        .Field("P_One_R_Gun_Center", &G::P_One_R_Gun_Center, engine::Required)
        .Field("P_One_R_Gun_Back", &G::P_One_R_Gun_Back, engine::Required)
        .Field("P_One_L_Charging_Front", &G::P_One_L_Charging_Front, engine::Required)
        .Field("P_One_L_Charging_Center", &G::P_One_L_Charging_Center, engine::Required)
        .Field("P_One_L_Charging_Back", &G::P_One_L_Charging_Back, engine::Required)
        .Field("P_One_R_Charging_Front", &G::P_One_R_Charging_Front, engine::Required)
        .Field("P_One_R_Charging_Center", &G::P_One_R_Charging_Center, engine::Required)
        .Field("P_One_R_Charging_Back", &G::P_One_R_Charging_Back, engine::Required)
        .Field("P_Two_L_Gun_Front", &G::P_Two_L_Gun_Front, engine::Required)
        .Field("P_Two_L_Gun_Back", &G::P_Two_L_Gun_Back, engine::Required)
        .Field("P_Two_R_Gun_Front", &G::P_Two_R_Gun_Front, engine::Required)
        .Field("P_Two_R_Gun_Back", &G::P_Two_R_Gun_Back, engine::Required)
        .Field("P_Two_L_Charging_Front", &G::P_Two_L_Charging_Front, engine::Required)
        .Field("P_Two_L_Charging_Back", &G::P_Two_L_Charging_Back, engine::Required)
        .Field("P_Two_R_Charging_Front", &G::P_Two_R_Charging_Front, engine::Required)
        .Field("P_Two_R_Charging_Back", &G::P_Two_R_Charging_Back, engine::Required)
        .Field("P_Three_L_Gun_Center", &G::P_Three_L_Gun_Center, engine::Required)
        .Field("P_Three_R_Gun_Center", &G::P_Three_R_Gun_Center, engine::Required)
        .Field("P_Three_L_Charging_Center", &G::P_Three_L_Charging_Center, engine::Required)
        .Field("P_Three_R_Charging_Center", &G::P_Three_R_Charging_Center, engine::Required);
}
