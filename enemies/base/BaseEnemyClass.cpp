/*
 * Runs an enemy car through one life after another, from spawn to being switched off for reuse.
 * FillData supplies the figures, Initialize refills the health and starts the ready delay, and
 * until BecomeReady the enemy is held back by MoveCheck. Damage and healing go through
 * ChangeHealth, which at the death threshold starts DieRoutine by way of DelayedDie. That routine
 * calls DisableEnemy and then Die, with BossFinale in between for a boss. The invincible flag is
 * shared by all of this: it turns damage away and also holds up a death.
 */
#include "enemies/base/BaseEnemyClass.h"

#include <algorithm>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/cars/PlayerEffects.h"
#include "combat/effects/ShakeScript.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/PoolingManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "engine/anim/Tween.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IDropStats.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/ISpawnManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/modes/StageScriptable.h"

namespace {

// The wave mode puts the user's car on layer 12, which every enemy attacks.
constexpr engine::LayerMask kUserCarLayer = engine::LayerMask{1} << 12;
constexpr float kBossSpecialShare = 0.25f;
constexpr float kMiniBossSpecialShare = 0.5f;

// The hit shake of the vehicle body.
constexpr float kShakeSeconds = 0.5f;
constexpr float kShakeStrength = 0.2f;
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 60.0f;

constexpr float kShortestDeathWait = 0.1f;
constexpr float kLongestDeathWait = 0.2f;

// The boss finale.
constexpr float kFinalePause = 1.5f;
constexpr float kRumbleSeconds = 15.0f;
constexpr float kRumbleStrength = 0.35f;
constexpr int kRumbleVibrato = 10;
constexpr float kRumbleRandomness = 75.0f;
constexpr float kFirstGoldInterval = 0.75f;
constexpr float kGoldIntervalShrink = 0.75f;
constexpr float kGoldSpread = 4.0f;
constexpr float kItemSpread = 5.0f;
constexpr float kFinaleSlowMo = 0.3f;
constexpr float kFinaleSlowMoSeconds = 2.0f;

// A random point of the ground around `centre`, within `spread`.
engine::Vec3 ScatteredAround(const engine::Vec3& centre, float spread) {
    const engine::Vec2 offset = engine::Random::InsideUnitCircle();
    return centre + engine::Vec3{offset.x * spread, 0.0f, offset.y * spread};
}

}  // namespace

// Health is held in two fields that have to agree, so this class changes it only through here.
void BaseEnemyClass::SetHealth(float health) {
    _health = health;
    MainHealth = health;
}

// BaseMaxHealth has to be filled in before RefillHealth runs, and EnemyData before ReadyRoutine,
// which without it waits zero seconds.
void BaseEnemyClass::FillData(const NormalEnemyScriptable& enemyData) {
    EnemyData = &enemyData;
    EnemyScriptable = &enemyData;
    BaseDamage = enemyData.BaseDamage;
    BaseMaxHealth = enemyData.healthMax;
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get()) {
        vehicle->vehicleSettings = enemyData.vehicleSettings;
        vehicle->SetVehicleSettings();
    }
    deathEffect = enemyData.deathEffect;
    invincibleDuration = enemyData.invincibleDuration;
}

void BaseEnemyClass::GetAIComp() {
    AIBehaviour = GetComponent<BaseEnemyAI>();
}

void BaseEnemyClass::CustomAwake() {
    NewCarClass::CustomAwake();
    CarType = CarType::Enemy;
    InitializeFlashingMaterials();
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    if (const engine::SceneObject* body = vehicle != nullptr ? vehicle->vehicleBody.Get() : nullptr) {
        // The rest position that ShakeBody and DisableDamageShake return the body to, so it has to
        // be read before a hit can move the body.
        defaultPosition = body->LocalPosition();
    }
    TargetLayer |= kUserCarLayer;
    const IGameManager* match = IGameManager::Instance();
    if (ISpawnManager* spawner = match != nullptr ? match->SpawnManager.Get() : nullptr) {
        // Subscribed once per object, not per spawn: the listener stays through each reuse until
        // DestroyStep clears it.
        callOnDeathEarlyWithEnemyClass.Add(spawner, &ISpawnManager::RemoveFromList);
    }
}

void BaseEnemyClass::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    NewCarClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    SetDead(false);
    // Invincible without a timer of its own until the ready sequence ends, and no longer than the
    // car's own invincibility: MakeInvincible cancelled that one's removal, so it is asked for again.
    MakeInvincible(0.0f);
    Invoke("RemoveInvincibility", invincibleDuration);
    if (BaseEnemyAI* ai = AIBehaviour.Get()) {
        ai->Initialize();
    }
    // A second routine would leave two delays running against one handle, so the earlier one is
    // kept and only the error is logged. The rest of the set-up still goes ahead.
    if (readyRoutine.Running()) {
        engine::Log::Error("ready routine coroutine was called but its still running", this);
    } else {
        readyRoutine = StartSequence(ReadyRoutine());
    }
    InitializeAfterFillingData();
}

engine::Sequence BaseEnemyClass::ReadyRoutine() {
    co_await engine::WaitSeconds(EnemyData != nullptr ? EnemyData->readyDelay : 0.0f);
    BecomeReady();
}

void BaseEnemyClass::BecomeReady() {
    // Ends the invincibility if its timer has not done so yet. With a ready delay of 3 and a
    // duration of 5 it ends here at 3; with a duration of 2 it has already ended at 2, a second
    // before the enemy may move.
    RemoveInvincibility();
    // Raised before the flag is set, so listeners still find the enemy not ready.
    callOnReady.Raise();
    Initialized = true;
    ready = true;
    readyRoutine.Reset();
}

// For derived enemies: true means that the base frame has run and the enemy may go on to its
// attacks, false that it is held back and nothing was run.
bool BaseEnemyClass::AttackingFrameStep() {
    if (MoveCheck()) {
        return false;
    }
    // The class name keeps this call from being virtual; a plain FrameStep() would run a derived
    // override, which may itself be the caller.
    BaseEnemyClass::FrameStep();
    return true;
}

// The caller names the effect by a pointer to member, so one null-checked path serves them all.
// The leading :: picks the type, because the class has a member of the same name.
void BaseEnemyClass::SetEffectActive(engine::Ref<engine::SceneObject> PlayerEffects::*effect, bool active) {
    ::PlayerEffects* effects = PlayerEffects.Get();
    if (engine::SceneObject* object = effects != nullptr ? (effects->*effect).Get() : nullptr) {
        object->SetActive(active);
    }
}

void BaseEnemyClass::Tremble(bool shaking, const engine::Ref<engine::SceneObject>& part, float speed,
                             float amount) {
    if (shaking && part) {
        ShakeScript::Shake(*part, speed, amount);
    }
}

// Moves the part back only if it was trembling, but clears the caller's flag in either case, so it
// can be called at any end of an attack. The rest position has to be taken before the first
// Tremble.
void BaseEnemyClass::EndTremble(bool& shaking, const engine::Ref<engine::SceneObject>& part,
                                const engine::Vec3& rest) {
    if (shaking && part) {
        part->SetLocalPosition(rest);
    }
    shaking = false;
}

NewCarClass* BaseEnemyClass::UserCarOfMatch() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->UserCar.Get() : nullptr;
}

void BaseEnemyClass::ReportWrongAsset(const NormalEnemyScriptable& enemyData) const {
    engine::Log::Error("The enemy asset " + enemyData.AssetId() + " is not of the kind the enemy " +
                           Owner().Name() + " needs; it will not attack",
                       this);
}

void BaseEnemyClass::RefillHealth() {
    SetHealth(BaseMaxHealth);
    if (IHealthBarScript* bar = healthScript.Get()) {
        bar->IncreaseHealth(1.0f);
        bar->ArrangeDividers(BaseMaxHealth);
    }
}

// Listeners of callOnRespawn run after the refill and so find full health.
void BaseEnemyClass::InitializeAfterFillingData() {
    RefillHealth();
    callOnRespawn.Raise();
}

void BaseEnemyClass::FrameStep() {
    if (!MoveCheck()) {
        NewCarClass::FrameStep();
    }
}

// True means that the enemy must not move, the opposite sense to AttackCheck, where true gives
// leave.
bool BaseEnemyClass::MoveCheck() {
    return NewCarClass::MoveCheck() || !ready;
}

bool BaseEnemyClass::AttackCheck() {
    return !actionRoutine.Running() && engine::Time::GameTime() > ActionCoolDownTimer && CanAttack;
}

void BaseEnemyClass::EndAction() {
    NewCarClass::EndAction();
}

// Negative values are damage, positive ones healing. Returns 0 when the change is refused,
// otherwise the change after its limit, which can exceed the health really lost: with 30 of 100
// left, a hit of -250 is cut to -100, health stops at 0 and -100 is returned.
float BaseEnemyClass::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter,
                                   bool /*playerCar*/) {
    // A dead enemy takes no more changes, but a death that DelayedDie turned down, as it does
    // during invincibility, gets another chance here.
    if (_dead || _health <= 0.0f) {
        if (!dieRoutine.Running()) {
            SetDead(true);
            DelayedDie();
        }
        return 0.0f;
    }
    // BaseMaxHealth has to be above zero: std::clamp needs its bounds in order, and the share for
    // the health bar is divided by it.
    changeValue = std::clamp(changeValue, -BaseMaxHealth, BaseMaxHealth);
    // Comes before the invincibility test, so a hit that is turned away still flashes.
    FlashFromDamage();
    IGameManager* match = IGameManager::Instance();
    if (changeValue < 0.0f) {
        if (invincible) {
            return 0.0f;
        }
        ShakeBody();
        if (match != nullptr) {
            // Adds the negative value, so the tally runs downwards: two hits of 40 change it by
            // -80.
            match->localInflictedDamage += changeValue;
        }
    }
    NewCarClass::ChangeHealth(changeValue, type, hitter, false);
    IHealthBarScript* bar = healthScript.Get();
    if (bar != nullptr) {
        bar->ArrangeDividers(BaseMaxHealth);
    }
    SetHealth(std::clamp(_health + changeValue, 0.0f, BaseMaxHealth));
    const float remaining = _health / BaseMaxHealth;
    if (bar != nullptr) {
        if (changeValue > 0.0f) {
            bar->IncreaseHealth(remaining);
        } else {
            bar->DecreaseHealth(remaining);
        }
    }
    // Raised before the death test, so listeners hear of the fatal hit while the enemy is not yet
    // marked dead by it.
    callOnHitWithRemainingHealth.Raise(remaining);
    if (_health <= kDeathHealth) {
        SetDead(true);
        DelayedDie();
    }
    return changeValue;
}

void BaseEnemyClass::ShakeBody() {
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    engine::SceneObject* body = vehicle != nullptr ? vehicle->vehicleBody.Get() : nullptr;
    if (body == nullptr) {
        return;
    }
    // A hit during a running shake ends that shake and puts the body back first; otherwise the new
    // one would start from a displaced body.
    if (damageShake) {
        engine::Tweens::Kill(*body);
        body->SetLocalPosition(defaultPosition);
    } else {
        damageShake = true;
    }
    engine::Tweens::ShakePosition(*body, kShakeSeconds, engine::Vec3{kShakeStrength}, kShakeVibrato,
                                  kShakeRandomness, true)
        .OnComplete([this] { DisableDamageShake(); });
}

void BaseEnemyClass::DisableDamageShake() {
    damageShake = false;
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    if (engine::SceneObject* body = vehicle != nullptr ? vehicle->vehicleBody.Get() : nullptr) {
        body->SetLocalPosition(defaultPosition);
    }
}

// Softens special attacks by category before the usual path: a hit of -1000 becomes -250 on a boss
// and -500 on a mini boss, and stays whole on the others.
void BaseEnemyClass::SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) {
    if (enemyCategory == EnemyCategory::Boss) {
        changeValue *= kBossSpecialShare;
    } else if (enemyCategory == EnemyCategory::MiniBoss) {
        changeValue *= kMiniBossSpecialShare;
    }
    ChangeHealth(changeValue, type, hitter, false);
}

// Deals the whole maximum as damage, so it is enough at any health, and credits the user's car. It
// still goes through ChangeHealth, where an invincible enemy refuses it.
void BaseEnemyClass::KillCharacter() {
    NewCarClass::KillCharacter();
    ChangeHealth(-BaseMaxHealth, DamageType::Death, UserCarOfMatch(), false);
}

void BaseEnemyClass::ContactStep(const engine::Collision& collision) {
    if (collision.Object().Layer() != engine::Engine::Get().Layers().NameToLayer("Kill")) {
        return;
    }
    engine::Log::Error("Killed an enemy that went out of bounds", this);
    // Has to come before KillCharacter, whose damage would otherwise be turned away and leave the
    // enemy alive out of bounds.
    RemoveInvincibility();
    KillCharacter();
}

// Starts at most one death at a time. A call refused for invincibility is not remembered; a later
// ChangeHealth has to ask again.
void BaseEnemyClass::DelayedDie() {
    if (!invincible && !dieRoutine.Running()) {
        dieRoutine = StartSequence(DieRoutine());
    }
}

engine::Sequence BaseEnemyClass::WaitOutInvincibility() {
    // An enemy made invincible while it was dying would otherwise stay dead in the live list, and
    // its wave would never end.
    co_await engine::WaitWhile([this] { return invincible; });
}

engine::Sequence BaseEnemyClass::DieRoutine() {
    // Drawn for each death, so enemies killed in the same frame go off at slightly different
    // moments.
    co_await engine::WaitSeconds(engine::Random::Range(kShortestDeathWait, kLongestDeathWait));
    if (enemyCategory == EnemyCategory::Boss) {
        co_await BossFinale();
    } else {
        co_await WaitOutInvincibility();
        DisableEnemy();
    }
    Die();
    // Released only after Die, so hits during the wait or the finale find the routine running and
    // cannot start a second death.
    dieRoutine.Reset();
}

engine::Sequence BaseEnemyClass::BossFinale() {
    IGameManager* match = IGameManager::Instance();
    if (ISpawnManager* spawner = match != nullptr ? match->SpawnManager.Get() : nullptr) {
        // Should this reach the boss as well, ChangeHealth finds it dead with its routine running
        // and returns 0.
        spawner->KillAll();
    }
    const IUIManager* hud = IUIManager::OfMatch();
    const IInGameWaveMenuUIScript* waveMenu = hud != nullptr ? hud->WaveMenu() : nullptr;
    if (engine::Animator* bossBar =
            waveMenu != nullptr ? waveMenu->bossHealthBarAnimationToggle.Get() : nullptr) {
        bossBar->Owner().SetActive(false);
    }
    // Die requests this effect after the finale, in addition to the boss explosion below.
    deathEffectID = DefaultDeathEffectID;
    if (match != nullptr) {
        match->MakePlayersInvincible();
    }
    // Done before the long waits, so the boss is no longer ready and MoveCheck holds it still
    // while the finale plays.
    DisableEnemy();
    // The player camera is switched off only when there is a boss camera to take over, and that
    // one is initialized before it is switched on.
    if (match != nullptr && match->bossCameraScript) {
        match->bossCameraScript->Initialize(Owner());
        if (match->playerCameraScript) {
            match->playerCameraScript->Owner().SetActive(false);
        }
        match->bossCameraScript->Owner().SetActive(true);
    }
    co_await engine::WaitSeconds(kFinalePause);

    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    engine::SceneObject* model = vehicle != nullptr ? vehicle->vehicleModel.Get() : nullptr;
    if (model != nullptr) {
        engine::Tweens::ShakePosition(*model, kRumbleSeconds, engine::Vec3{kRumbleStrength}, kRumbleVibrato,
                                      kRumbleRandomness, true);
    }
    engine::SceneObject* charging = PlayerEffects ? PlayerEffects->PreExplosionChargingEffect.Get() : nullptr;
    if (charging != nullptr) {
        charging->SetActive(true);
    }

    const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr;
    IDropStats* drops = match != nullptr ? match->StageDrops() : nullptr;
    // Each wait is three quarters of the one before: 0.75, 0.5625, about 0.42 seconds and so on.
    // The waits asked for add up to less than 3 seconds, however many stacks the stage gives.
    float interval = kFirstGoldInterval;
    for (int i = 0; stage != nullptr && i < stage->BossEnemyGoldStackNum; ++i) {
        if (drops != nullptr) {
            drops->DropGold(ScatteredAround(Owner().Position(), kGoldSpread), 1);
        }
        co_await engine::WaitSeconds(interval);
        interval *= kGoldIntervalShrink;
    }
    co_await engine::WaitSeconds(kFinalePause);

    if (match != nullptr) {
        match->SlowMo(kFinaleSlowMo, kFinaleSlowMoSeconds);
    }
    const IWaveManager* waves = IWaveManager::OfMatch();
    const EnemyFormations* wave = waves != nullptr ? waves->CurrentWave() : nullptr;
    for (int i = 0; wave != nullptr && i < wave->numOfDrops; ++i) {
        IDropStats::CallOnEnemyDrop(ScatteredAround(Owner().Position(), kItemSpread),
                                    EnemyData != nullptr ? EnemyData->itemDropRarity : Rarity::Common,
                                    inGameID, true);
    }
    if (charging != nullptr) {
        charging->SetActive(false);
    }
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    // Builds the effect's name from the enumerator's name and a "1", giving "BossExplosion1";
    // renaming the enumerator changes what the pool is asked for.
    const std::string explosion = std::string(engine::EnumName(VFXType::BossExplosion)) + "1";
    if (VFXScript* effect = pools != nullptr ? pools->RequestVFX(explosion) : nullptr) {
        effect->Owner().SetPositionAndRotation(Owner().Position(), Owner().Rotation());
    }
    // The rumble is set for 15 seconds but the waits since its start ask for less than 4.5, so it
    // is normally still running and has to be ended here.
    if (model != nullptr && engine::Tweens::IsTweening(*model)) {
        engine::Tweens::Kill(*model);
    }
    // Has to be the last step, because Die returns without doing anything while the enemy is
    // invincible.
    co_await WaitOutInvincibility();
}

// The early event comes before the effects and the drop, so the spawner has been told to remove
// the enemy by then; the late event follows the drop. Without a match all of that is skipped, but
// the enemy is still switched off.
void BaseEnemyClass::Die() {
    if (invincible) {
        return;
    }
    const IGameManager* match = IGameManager::Instance();
    if (match != nullptr) {
        CallOnDeath.Raise();
        callOnDeathEarlyWithEnemyClass.Raise(this);
        ::PoolingManager* pools = match->PoolingManager.Get();
        if (VFXScript* effect = pools != nullptr ? pools->RequestVFX(deathEffectID) : nullptr) {
            effect->Owner().SetPositionAndRotation(Owner().Position(), Owner().Rotation());
        }
        AudioObjectScript* sound =
            pools != nullptr && pools->AudioObjectsPooler ? pools->AudioObjectsPooler->GetObject() : nullptr;
        if (sound != nullptr) {
            sound->PlayPitchedAudio(AudioType::Explosion1, Owner().Position());
        }
        const IGameModeManager* mode = match->GameModeManager.Get();
        IWaveManager* waves = IWaveManager::OfMatch();
        // Extra spawns leave no drop, nor does an enemy that dies before the game has started.
        if (enemyCategory != EnemyCategory::ExtraSpawn && mode != nullptr && mode->gameStarted &&
            waves != nullptr) {
            waves->DropItem(*this, enemyCategory);
        }
        callOnDeathLateWithEnemyClass.Raise(this);
    }
    // Reset only after the drop and the late event, which may still need the real category; the
    // next use then starts as a normal enemy.
    enemyCategory = EnemyCategory::Normal;
    // Switches off the parent when there is one, so whatever else hangs under it goes too.
    engine::SceneObject* root = Owner().Parent();
    (root != nullptr ? *root : Owner()).SetActive(false);
}

void BaseEnemyClass::DisableEnemy() {
    // Without this a delay still running would call BecomeReady on a dying enemy and make it ready
    // again.
    if (readyRoutine.Running()) {
        StopSequence(readyRoutine);
    }
    readyRoutine.Reset();
    // Lifts whatever bans were in force so that they do not carry over into the next spawn; the
    // cleared ready flag is what holds the enemy back until then.
    CanAttack = true;
    canDrive = true;
    canSteer = true;
    Initialized = false;
    ready = false;
    DisableFlashing();
    EndAction();
}

// Drops the listeners added over the object's whole life, among them the spawner's from
// CustomAwake.
void BaseEnemyClass::DestroyStep() {
    NewCarClass::DestroyStep();
    callOnReady.Clear();
    callOnDeathEarlyWithEnemyClass.Clear();
    callOnDeathLateWithEnemyClass.Clear();
    callOnHitWithRemainingHealth.Clear();
    callOnRespawn.Clear();
}

void BaseEnemyClass::Describe(engine::TypeBuilder<BaseEnemyClass>& type) {
    type.Base<NewCarClass>();
}
