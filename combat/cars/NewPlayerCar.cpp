/*
 * Runs the car that fights on the player's side: set-up from car, weapon and armour assets,
 * automatic gunfire, health, death and revival, the special attack's charge, collisions and
 * power-up resets. Initialize has to succeed before the rest is useful, since it fills
 * playerStats, from which health, weapon and bumping damage are then read. The frame step handles
 * engine pitch and gun turning, while the physics step picks a target, aims and shoots. Health
 * changes made here all go through ChangeHealth, where losses must first pass PassDamageGates and
 * a fall to the death threshold is handed to the game mode. The singletons and scene references
 * used along the way may be absent, so they are looked up and tested at each use.
 */
#include "combat/cars/NewPlayerCar.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "combat/armor/BaseArmorMechanicBehaviour.h"
#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/CarStatusEffect.h"
#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/PoolingManager.h"
#include "combat/specials/SpecialAttack.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "interfaces/enemies/IBaseEnemyClass.h"
#include "interfaces/hud/IAVCNewInput.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IGameModeManager.h"
#include "interfaces/modes/PowerUp.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 100;
// A mask with only bit 10 set, to be tested against 1u << layer as ContactStep does. It is not a
// layer number itself.
constexpr engine::LayerMask kPlayerSideTargets = 1u << 10;  // the layer player-side cars attack
constexpr int kUserCarAudioPriority = 100;
constexpr float kOpponentEngineVolume = 0.75f;
constexpr float kIdlePitch = 0.6f;
constexpr float kPitchRange = 0.8f;  // added at top speed
constexpr float kGunTurnRate = 20.0f;
constexpr float kAimCastRadius = 0.25f;
constexpr float kAimCastReach = 3.0f;  // times the weapon's range
// With the upper bound left out, the whole-degree draws run from -7 to 6.
constexpr int kLaserYawMin = -7;       // degrees; the generator's upper bound is exclusive
constexpr int kLaserYawMax = 7;
constexpr float kLaserAimRate = 7.5f;
constexpr float kShakeFrequencyScale = 125.0f;

// A number as the game prints it in texts: the shortest form that reads back the same.
std::string NumberText(float value) {
    // to_chars writes no terminating null, so the string is built from the range it filled. 250.0f
    // becomes "250" and 0.5f becomes "0.5"; a failed conversion gives an empty text.
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string();
}

// Returns null when there is no audio manager, no mixer or no group of that name. If several
// groups match, the first one is used.
engine::AudioMixerGroup* InGameMixerGroup() {
    const AudioManager* audio = AudioManager::Instance();
    if (audio == nullptr || !audio->AudioMixer) {
        return nullptr;
    }
    const std::vector<engine::AudioMixerGroup*> groups =
        audio->AudioMixer->FindMatchingGroups(engine::EnumName(AudioManager::Group::InGame));
    return groups.empty() ? nullptr : groups.front();
}

}  // namespace

void NewPlayerCar::CustomAwake() {
    NewCarClass::CustomAwake();
    engine::SceneObject& self = Owner();
    CarTrailObject = self.FindChild("TrailsParent");
    CarShadowObject = self.FindChild("Shadow");
    SmokeTrailObject = self.FindChild("SmokeParent");
    SetUpEngineAudio();
    // The bit is added to whatever mask the car already has, so targets set elsewhere stay valid.
    TargetLayer |= kPlayerSideTargets;
    // ContactStep later asks for the obstacle effect by this id, so the prefab is registered with
    // the pools here under the same condition that the id is not empty.
    ObstacleHitVFXID = VFXScript::IdOf(ObstacleHitVFX);
    if (::PoolingManager* pools = ::PoolingManager::OfMatch();
        pools != nullptr && !ObstacleHitVFXID.empty()) {
        pools->AddToVFXPoolWithPrefab(ObstacleHitVFX);
    }
    // The leading :: is needed because the member CarType hides the enum of the same name inside
    // the class.
    CarType = ::CarType::Player;
    // The effect stays off until CollectCoins switches it on.
    if (engine::SceneObject* coins = CollectCoinsEffect.Get()) {
        coins->SetActive(false);
    }
}

// Adds a separate source for the engine loop next to vehicleAudio, which carries the collision
// sounds. UserCar is read only at this moment, so it has to be set before CustomAwake runs for the
// priority and volume to come out right.
void NewPlayerCar::SetUpEngineAudio() {
    engine::AudioSource& engineSound = Owner().AddComponent<engine::AudioSource>();
    PlayerCarEngineAudioSource = engineSound;
    engineSound.outputGroup = InGameMixerGroup();
    engineSound.spatialBlend = 1.0f;
    engine::AudioSource* carSound = vehicleAudio.Get();
    if (UserCar) {
        engineSound.priority = kUserCarAudioPriority;
        if (carSound != nullptr) {
            carSound->priority = kUserCarAudioPriority;
        }
    } else {
        engineSound.volume = kOpponentEngineVolume;
    }
    // The roll-off settings are shared through the game statics. The engine source takes all of
    // them, the car's other source only the minimum distance; without statics both keep their own
    // values.
    if (const IGameStatics* statics = IGameStatics::Instance()) {
        if (carSound != nullptr) {
            carSound->minDistance = statics->AudioRollOfMinDistance;
        }
        engineSound.minDistance = statics->AudioRollOfMinDistance;
        engineSound.maxDistance = statics->AudioRollOfMaxDistance;
        engineSound.rolloffMode = statics->AudioRollOfMode;
    }
}

// Turns the assets into a car that can drive and fight. The car and weapon are required: without
// either, the method logs an error and returns before Initialized is set or callOnReady is raised.
// Armour is optional.
void NewPlayerCar::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                              int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    NewCarClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (carData == nullptr || weaponData == nullptr) {
        engine::Log::Error("A player car needs a car asset and a weapon asset to be set up", this);
        return;
    }
    // This must come before playerStats.Initialize, which dereferences EquippedCar and
    // EquippedWeapon and takes the clamped weapon and armour levels.
    InitializeEquipment(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    playerStats.Initialize(*EquippedCar, EquippedCarLevel, *EquippedWeapon, EquippedWeaponLevel,
                           EquippedArmor.Get(), EquippedArmorLevel, *this);
    const float maxHealth = playerStats.CurrentMaxHealth();
    if (IHealthBarScript* bar = healthScript.Get()) {
        bar->ArrangeDividers(maxHealth);
    }
    // A new car starts at full health, so both halves show the maximum, for example "250 / 250".
    for (const engine::Ref<engine::Text>& text : HealthText) {
        if (text) {
            text->text = NumberText(maxHealth) + " / " + NumberText(maxHealth);
        }
    }
    InitializeFlashingMaterials();
    if (SpecialAttack* special = specialAttackScript.Get(); special != nullptr && IGameManager::Instance()) {
        special->InitializeSpecialAttack(*this);
    }
    // The flags are set before callOnReady is raised, so that listeners already see a car that is
    // initialized, alive and able to act.
    CanAttack = true;
    canDrive = true;
    canSteer = true;
    Initialized = true;
    _dead = false;
    callOnReady.Raise();
}

void NewPlayerCar::InitializeEquipment(CarStatsScriptable* carData, int carLevel,
                                       WeaponScriptable* weaponData, int weaponLevel,
                                       ArmorScriptable* armorData, int armorLevel) {
    EquippedCar = carData;
    EquippedCarLevel = carLevel;
    EquippedWeapon = weaponData;
    // Weapon and armour levels are held within 1 to 100: a level of 0 becomes 1 and 140 becomes
    // 100. The car level above is stored as given.
    EquippedWeaponLevel = std::clamp(weaponLevel, kLowestLevel, kHighestLevel);
    // Without an armour asset, EquippedArmor and its level keep the values they had.
    if (armorData != nullptr) {
        EquippedArmor = armorData;
        EquippedArmorLevel = std::clamp(armorLevel, kLowestLevel, kHighestLevel);
    }
}

void NewPlayerCar::InitializeMarker() {
    NewCarClass::InitializeMarker();
    // The skull takes PlayerColor as it stands now, so the colour has to be chosen before the
    // marker is set up.
    if (IEnemyMarkerScript* marker = myMarker.Get(); marker != nullptr && marker->SkullImage) {
        marker->SkullImage->color = PlayerColor;
    }
}

// While there is no match, or PlayerCheck returns true, the whole frame is skipped, including the
// shared step of the base class.
void NewPlayerCar::FrameStep() {
    const IGameManager* match = IGameManager::Instance();
    if (match == nullptr || match->PlayerCheck()) {
        return;
    }
    NewCarClass::FrameStep();
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    engine::AudioSource* engineSound = PlayerCarEngineAudioSource.Get();
    // A penalty may take the top speed to 0; the pitch then stays where it was.
    if (IGameManager::MatchStarted() && vehicle != nullptr && engineSound != nullptr &&
        vehicle->MaxSpeed > 0.0f) {
        // The pitch grows linearly with speed: 0.6 at rest, 1.0 at half the top speed and 1.4 at
        // full. The absolute value makes reversing sound like driving forward.
        engineSound->pitch = kIdlePitch + std::abs(vehicle->currentSpeed) / vehicle->MaxSpeed * kPitchRange;
    }
    RotateGun();
}

// Turns the visible gun towards where the muzzle points while the weapon is firing, and back to
// the car's forward direction otherwise. AimAt sets the muzzle's direction in the physics step;
// this method only follows it.
void NewPlayerCar::RotateGun() {
    engine::SceneObject* gun = gunTransform.Get();
    if (gun == nullptr) {
        return;
    }
    WeaponPrefabScripts* weapon = playerStats.weaponScript.Get();
    engine::Vec3 wanted = Owner().Forward();
    if (weapon != nullptr && weapon->Shooting && shootTransform) {
        wanted = shootTransform->Forward();
    } else if (weapon != nullptr && weapon->shootingAnimation) {
        weapon->shootingAnimation->SetActive(false);
    }
    // The share of the turn made in a frame is the frame time times 20: about a third at 60 frames
    // per second. From 0.05 seconds upwards the clamp holds it at 1, so a slow frame reaches the
    // wanted direction without overshooting.
    gun->SetForward(
        engine::Lerp(gun->Forward(), wanted, engine::Clamp01(engine::Time::DeltaTime() * kGunTurnRate)));
}

void NewPlayerCar::PhysicsStep() {
    if (IGameManager::MatchStarted()) {
        AutomaticShooting();
    }
}

// Decides in each physics step of a started match whether to fire. Every path that has a weapon
// ends in either Shoot or NotShooting, so the weapon is always told which state it is in.
void NewPlayerCar::AutomaticShooting() {
    WeaponPrefabScripts* weapon = playerStats.weaponScript.Get();
    if (weapon == nullptr) {
        return;
    }
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
    const float speed = vehicle != nullptr ? std::abs(vehicle->currentSpeed) : 0.0f;
    // DisregardSpeed overrides both conditions, CanAttack as well as the minimum speed.
    const bool mayShoot = (CanAttack && speed >= kShootingSpeed) || DisregardSpeed;
    NewCarClass* target = mayShoot && !weapon->EnemiesInsideRange.empty() ? FindTarget() : nullptr;
    if (target == nullptr) {
        weapon->NotShooting();
        return;
    }
    // Aiming comes first so that the shot leaves along the new muzzle direction.
    AimAt(*target);
    weapon->Shoot();
}

// Returns the first suitable car in the order of the range list, not the nearest one, or null if
// none qualifies. The weapon script is dereferenced unchecked, so callers must have made sure it
// exists, as AutomaticShooting does.
NewCarClass* NewPlayerCar::FindTarget() const {
    const WeaponPrefabScripts& weapon = *playerStats.weaponScript;
    const engine::Vec3 origin = Owner().Position();
    for (const engine::Ref<NewCarClass>& entry : weapon.EnemiesInsideRange) {
        NewCarClass* car = entry.Get();
        if (car == nullptr) {
            engine::Log::Error("While looping through the range list an enemy was null", this);
            continue;
        }
        const engine::Vec3 toward = car->Owner().Position() - origin;
        // The cast only asks whether something on TargetLayer lies in the direction of this car.
        // It sweeps a sphere, not a thin ray, and reaches three times the weapon's range: 60 units
        // for a range of 20.
        const bool seen =
            engine::PhysicsWorld::Get()
                .SphereCast(origin, kAimCastRadius, toward, weapon.Range * kAimCastReach, TargetLayer)
                .has_value();
        if (seen && !car->invincible && !car->Dead()) {
            return car;
        }
    }
    return nullptr;
}

void NewPlayerCar::AimAt(const NewCarClass& target) {
    engine::SceneObject* muzzle = shootTransform.Get();
    if (muzzle == nullptr) {
        return;
    }
    engine::Vec3 toward = target.Owner().Position() - muzzle->Position();
    if (EquippedWeapon && EquippedWeapon->weaponType == WeaponTypes::Lazer) {
        // A new whole-degree yaw is drawn on each call, so a laser wavers around its target. The
        // Slerp then covers only part of the angle: with a physics step of 0.02 seconds, 0.15 of
        // it. Other weapons snap straight to the target.
        const int yaw = IGameStatics::GameplayRandom().Next(kLaserYawMin, kLaserYawMax);
        toward = engine::AngleAxis(static_cast<float>(yaw), engine::axis::Up) * toward;
        muzzle->SetForward(
            engine::Slerp(muzzle->Forward(), toward, engine::Time::FixedDeltaTime() * kLaserAimRate));
    } else {
        muzzle->SetForward(toward);
    }
}

// Whatever the caller says, the shared part runs as a player car's: its heals show on its own text.
float NewPlayerCar::ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter,
                                 bool /*playerCar*/) {
    // A car that is dead, or whose death the game mode is still judging, refuses healing as well
    // as damage. The returned 0 tells the caller that nothing was applied.
    if (Dead() || CheckingDeath) {
        return 0.0f;
    }
    // Only losses are gated. PassDamageGates takes changeValue by reference and may replace it, so
    // everything below works with the damage after armour.
    if (changeValue < 0.0f && !PassDamageGates(changeValue, type, hitter)) {
        return 0.0f;
    }
    NewCarClass::ChangeHealth(changeValue, type, hitter, true);
    const float maxHealth = playerStats.CurrentMaxHealth();
    IHealthBarScript* bar = healthScript.Get();
    if (bar != nullptr) {
        bar->ArrangeDividers(maxHealth);
    }
    // The clamp absorbs any excess: with 50 health left, a change of -80 leaves 0, and a large
    // heal stops at the maximum.
    playerStats.SetCurrentHealth(std::clamp(playerStats.CurrentHealth() + changeValue, 0.0f, maxHealth));
    const float health = playerStats.CurrentHealth();
    if (bar != nullptr) {
        // A maximum of 0 would make this a division by zero, so the bar is shown empty in that
        // case.
        const float fraction = maxHealth > 0.0f ? health / maxHealth : 0.0f;
        if (changeValue < 0.0f) {
            bar->DecreaseHealth(fraction);
        } else {
            bar->IncreaseHealth(fraction);
        }
    }
    if (health <= kDeathThreshold && !CheckingDeath) {
        // Set before CheckDeath is called, so that any health change made while the mode decides
        // is turned away at the top of this method instead of starting a second check.
        CheckingDeath = true;
        const IGameManager* match = IGameManager::Instance();
        if (IGameModeManager* mode = match != nullptr ? match->GameModeManager.Get() : nullptr) {
            mode->CheckDeath(*this, hitter);
        }
    }
    if (HealthText.size() > 1) {
        UpdateHealth(health);
    }
    // This is the change after armour but before the clamp, so a killing blow of -80 reports -80
    // even if only 50 health was left.
    return changeValue;
}

// Returns false if the hit must not cost health, after showing a text that says why. The order
// matters: invincibility is tested first, then armour, and only a hit that passes both starts the
// invulnerability or the flash. A car hitting itself is logged but not stopped.
bool NewPlayerCar::PassDamageGates(float& value, DamageType type, NewCarClass* hitter) {
    if (hitter == this) {
        engine::Log::Error("You're hurting yourself dummy check whats up: " + Owner().Name(), this);
    }
    if (invincible || invulnerable || !IGameManager::MatchStarted()) {
        ShowFloatingText("Invincible", IDamageTextScript::Type::Custom, engine::colors::Yellow,
                         ScatteredPosition(1.0f, 1.0f));
        return false;
    }
    // Behaviours from picked-up power-ups act as well as the equipped armour's own.
    if (!ArmorBehaviourList.empty()) {
        const HitDecision decision =
            BaseArmorMechanicBehaviour::DecideHit(ArmorBehaviourList, value, hitter, type);
        if (!decision.HitOrMiss) {
            ShowFloatingText(decision.StringValueToPrint, IDamageTextScript::Type::Generic, std::nullopt,
                             Owner().Position());
            return false;
        }
        // Despite its name, this value is the damage itself and not just something to print. If
        // the armour turns -50 into -30, the car loses 30.
        value = decision.FloatValueToPrint;
    }
    const IGameManager* match = IGameManager::Instance();
    // In PVE a hit that lands calls ActivateInvulnerability for invulnPeriod; in other modes, or
    // with no match object, the car only flashes.
    if (match != nullptr && match->GameType == GameModeType::PVE) {
        ActivateInvulnerability(invulnPeriod);
    } else {
        FlashFromDamage();
    }
    return true;
}

void NewPlayerCar::SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) {
    ChangeHealth(changeValue * kSpecialAttackShare, type, hitter, true);
}

// The kill is an ordinary loss of the full maximum, so it passes the same gates as any hit, and
// the mode's CheckDeath decides what follows.
void NewPlayerCar::KillCharacter() {
    ChangeHealth(-playerStats.CurrentMaxHealth(), DamageType::Death, this, true);
}

void NewPlayerCar::HitPlayer() {
    ChangeHealth(-50.0f, DamageType::Death, this, true);
}

// Carries out the death itself, whereas ChangeHealth only reports that health has run out. An
// invincible car leaves at once, without events or effects.
void NewPlayerCar::Die() {
    if (invincible) {
        return;
    }
    // Raised before anything is torn down, so listeners still find the car active and in place.
    callOnDeathEarlyWithEnemyClass.Raise(this);
    EndCameraShake();
    const engine::Vec3 position = Owner().Position();
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    if (pools != nullptr && pools->AudioObjectsPooler) {
        // The explosion is played by a pooled object at the car's position, not by the car, which
        // is deactivated at the end of this method.
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudio(AudioType::Explosion1, position);
        }
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::LoseInGame);
    }
    StopEngineAudio();
    const IGameManager* match = IGameManager::Instance();
    if (IGameModeManager* mode = match != nullptr ? match->GameModeManager.Get() : nullptr) {
        mode->CallGameOver(false);
    }
    PlaceEffect(deathEffectID, position, Owner().Rotation());
    // Deactivation comes last because the steps before it still use the car's object, its position
    // and its rotation.
    Owner().SetActive(false);
}

// Brings the car back with full health and a period of grace. The healing goes through
// ChangeHealth, so it works only once Dead() and CheckingDeath are both false again.
void NewPlayerCar::Revive() {
    callOnRespawn.Raise();
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = vehicleBehaviour.Get();
        vehicle && vehicle->physicsSphere) {
        // Removes the speed left from before the death, so the car does not carry on with its old
        // motion.
        vehicle->physicsSphere->SetVelocity(engine::Vec3{0.0f});
    }
    // One more than the maximum is asked for and the clamp trims it: with a maximum of 200, 201 is
    // requested and the car ends at 200.
    ChangeHealth(playerStats.CurrentMaxHealth() + 1.0f, DamageType::Healing, this, true);
    const IGameManager* match = IGameManager::Instance();
    if (UserCar && match != nullptr && match->PlayerInput) {
        match->PlayerInput->paused = false;
    }
    // AutomaticShooting then holds fire, unless DisregardSpeed is set, until CanAttack is turned
    // on again.
    CanAttack = false;
    if (WeaponPrefabScripts* weapon = playerStats.weaponScript.Get()) {
        // The grace period can end early: each shot calls ForcedRemoveInvulnerability until that
        // succeeds and removes itself from the event.
        weapon->OnShoot.Add(this, &NewPlayerCar::ForcedRemoveInvulnerability);
    }
    ActivateInvulnerability(kReviveGrace);
}

void NewPlayerCar::ForcedRemoveInvulnerability() {
    // If no grace period was ended, the handler stays subscribed and tries again at the next shot.
    if (!EndGracePeriod()) {
        return;
    }
    if (WeaponPrefabScripts* weapon = playerStats.weaponScript.Get()) {
        weapon->OnShoot.Remove(this, &NewPlayerCar::ForcedRemoveInvulnerability);
    }
}

engine::Sequence NewPlayerCar::FlashingRoutine() {
    return FlashFor(invulnPeriod);
}

bool NewPlayerCar::Action() {
    SpecialAttack* special = specialAttackScript.Get();
    // The special is fired as the last part of this test, so a dead car never triggers it. If
    // Shoot returns false, the charge is kept for another try.
    if (Dead() || special == nullptr || !special->Shoot()) {
        return false;
    }
    TurnOffSpecial();
    return true;
}

void NewPlayerCar::TurnOffSpecial() {
    SpecialAttackReady = false;
    if (IHealthBarScript* bar = healthScript.Get()) {
        bar->SetChargedUp(false);
    }
    // The value has to be cleared together with the flag, or the next call to SpecialAttackCharge
    // would find the bar full and make the attack ready again.
    playerStats.currentSpecialAttackValue = 0.0f;
}

// Adds one physics step's worth of charge, so it is meant to be called once per physics step. A
// rate of 0 stands for the car asset's own rate.
void NewPlayerCar::SpecialAttackCharge(float rate) {
    const IGameManager* match = IGameManager::Instance();
    if (match == nullptr || match->PlayerCheck() || !EquippedCar) {
        return;
    }
    const float barValue = EquippedCar->baseSpecialAttackBarValue;
    const float perSecond = rate == 0.0f ? EquippedCar->baseSpecialAttackIncrementRate : rate;
    // At a rate of 5 per second and a step of 0.02 seconds, each call adds 0.1. The clamp keeps
    // the value between 0 and the bar's size.
    playerStats.currentSpecialAttackValue = std::clamp(
        playerStats.currentSpecialAttackValue + perSecond * engine::Time::FixedDeltaTime(), 0.0f, barValue);
    // Reaching the bar's size sets the flag, but falling below it does not clear it here;
    // TurnOffSpecial does that.
    if (playerStats.currentSpecialAttackValue >= barValue) {
        SpecialAttackReady = true;
        if (IHealthBarScript* bar = healthScript.Get()) {
            bar->SetChargedUp(true);
        }
    }
    OnSpecialAttackRecharge.Raise(playerStats.currentSpecialAttackValue, barValue, SpecialAttackReady);
}

void NewPlayerCar::ContactStep(const engine::Collision& collision) {
    AudioManager* audio = AudioManager::Instance();
    if (IGameManager::Instance() == nullptr || audio == nullptr || collision.collider == nullptr) {
        return;
    }
    engine::SceneObject& other = collision.Object();
    // A collision may arrive without contact points; the effect is then placed at the other
    // object's position.
    const engine::Vec3 point =
        collision.contacts.empty() ? other.Position() : collision.contacts.front().point;
    const engine::LayerTable& layers = engine::Engine::Get().Layers();
    // Obstacles are handled first and end the method, so they give effects and sound but no
    // bumping damage.
    if (other.Layer() == layers.NameToLayer(BaseBulletScript::kObstacleLayer)) {
        PlaceEffect(hitEffectID, point);
        PlaceEffect(ObstacleHitVFXID, point);
        audio->PlayInGameSFXOneShot(AudioType::VehicleCollision, vehicleAudio.Get());
        return;
    }
    NewCarClass* enemy =
        other.GetComponent<IBaseEnemyClass>() != nullptr ? other.GetComponent<NewCarClass>() : nullptr;
    // Damage needs both a layer within TargetLayer and an object that carries the enemy interface
    // as well as a car class. One without the other is ignored.
    if ((TargetLayer & (1u << other.Layer())) == 0 || enemy == nullptr) {
        return;
    }
    PlaceEffect(hitEffectID, point);
    audio->PlayInGameSFXOneShot(AudioType::VehicleCollision, vehicleAudio.Get());
    if (playerStats.currentBumpingDamage > 0.0f) {
        // ChangeHealth counts losses as negative, so the positive bumping damage is negated.
        enemy->ChangeHealth(-playerStats.currentBumpingDamage, DamageType::Bumping, this, false);
    }
}

void NewPlayerCar::PlaceEffect(const std::string& id, const engine::Vec3& position,
                               const engine::Quat& rotation) {
    ::PoolingManager* pools = ::PoolingManager::OfMatch();
    // An empty id, no pools or no effect handed out all mean that nothing is shown; callers need
    // not check first.
    if (VFXScript* effect = pools != nullptr && !id.empty() ? pools->RequestVFX(id) : nullptr) {
        effect->Owner().SetPosition(position);
        effect->Owner().SetRotation(rotation);
    }
}

// Takes the car back to its equipment's own bonuses. Everything collected is removed first and the
// inherent power-ups of armour and weapon are applied afterwards; in the opposite order the reset
// would wipe them out too.
void NewPlayerCar::ResetPowerups() {
    IUIManager* inRunInterface = IUIManager::OfMatch();
    engine::SceneObject* parking = inRunInterface != nullptr && inRunInterface->EnemyMarkerCanvas
                                       ? &inRunInterface->EnemyMarkerCanvas->Owner()
                                       : nullptr;
    for (const auto& [id, icon] : SmallPowerupIconList) {
        if (ISmallPowerupIconScript* live = icon.Get()) {
            // Icons are moved off this car and hidden, not destroyed. Without a marker canvas they
            // are left with no parent.
            live->Owner().SetParent(parking);
            live->Owner().SetActive(false);
        }
    }
    SmallPowerupIconList.clear();
    WeaponPrefabScripts* weapon = playerStats.weaponScript.Get();
    if (weapon != nullptr) {
        weapon->ResetPowerups();
    }
    ResetNonReferencedPowerups();
    ResetDefensivePowerups();
    playerStats.ResetStats();
    playerStats.ActivateInherentArmorPowerup(EquippedArmor.Get());
    if (weapon != nullptr) {
        weapon->ActivateInherentPowerups();
        // The bullet is refreshed last, after the weapon's inherent power-ups are in place again.
        weapon->UpdateBullet();
    }
}

void NewPlayerCar::ResetNonReferencedPowerups() {
    // The front is read anew in each round because erasing invalidates iterators, and the erase is
    // also what brings the loop to an end.
    while (!ExtraPowerupList.empty()) {
        engine::Destroy(ExtraPowerupList.front().Get());
        ExtraPowerupList.erase(ExtraPowerupList.begin());
    }
}

// PassDamageGates consults this same list, so once it is empty, hits go through at full value
// until the armour's behaviours are added again.
void NewPlayerCar::ResetDefensivePowerups() {
    // Each leaves the list as it goes, so the armour's own power-ups, applied next, find no
    // behaviour of their kind and add fresh ones.
    while (!ArmorBehaviourList.empty()) {
        engine::Destroy(ArmorBehaviourList.front().Get());
        ArmorBehaviourList.erase(ArmorBehaviourList.begin());
    }
}

void NewPlayerCar::ApplyExtraLife(bool flag) {
    if (engine::SceneObject* visual = ExtraLifeVisual.Get()) {
        visual->SetActive(flag);
    }
    playerStats.HasExtraLife = flag;
}

// Gives only the feedback for a pickup: sound, floating text and effect. The amount is displayed,
// but no coin total changes here.
void NewPlayerCar::CollectCoins(int amount) {
    if (!IGameManager::MatchStarted()) {
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::Coins);
    }
    ShowFloatingText("+" + std::to_string(amount), IDamageTextScript::Type::Generic, std::nullopt,
                     Owner().Position());
    if (engine::SceneObject* coins = CollectCoinsEffect.Get()) {
        coins->SetActive(true);
    }
}

void NewPlayerCar::PlayEngineAudio(float delay) {
    AudioManager* audio = AudioManager::Instance();
    engine::AudioSource* engineSound = PlayerCarEngineAudioSource.Get();
    if (audio == nullptr || engineSound == nullptr) {
        return;
    }
    const auto clip = audio->GetClip.find(AudioType::CarEngine2);
    // The clip table may lack the engine sound or hold an empty entry; in either case the source
    // is left untouched.
    if (clip == audio->GetClip.end() || !clip->second) {
        return;
    }
    engineSound->clip = clip->second;
    engineSound->loop = true;
    engineSound->PlayDelayed(delay);
}

void NewPlayerCar::StopEngineAudio() {
    if (engine::AudioSource* engineSound = PlayerCarEngineAudioSource.Get()) {
        // The clip is dropped altogether, so the engine can be heard again only after
        // PlayEngineAudio has assigned it anew.
        engineSound->clip = nullptr;
    }
}

void NewPlayerCar::SetPlayerColor(const engine::Color& color) {
    PlayerColor = color;
    if (const IHealthBarScript* bar = healthScript.Get(); bar != nullptr && bar->HealthBarImage) {
        bar->HealthBarImage->color = color;
    }
    // Only the second label is tinted, hence the size test before index 1 is used.
    if (HealthText.size() > 1 && HealthText[1]) {
        HealthText[1]->color = color;
    }
}

int NewPlayerCar::GetPowerUpCount() const {
    int count = 0;
    for (const auto& [id, icon] : SmallPowerupIconList) {
        if (const ISmallPowerupIconScript* live = icon.Get()) {
            // Adds up the stacks behind the icons and not the icons themselves: two icons with
            // counts 2 and 3 give 5.
            count += live->PowerupCount;
        }
    }
    return count;
}

void NewPlayerCar::UpdateHealth(float health) {
    // Health is rounded up, so a car with 0.4 left shows 1 and not 0. The maximum is printed
    // unrounded, for example "13 / 250.5".
    const std::string text =
        std::to_string(engine::CeilToInt(health)) + " / " + NumberText(playerStats.CurrentMaxHealth());
    for (const engine::Ref<engine::Text>& label : HealthText) {
        if (label) {
            label->text = text;
        }
    }
}

void NewPlayerCar::RemoveStatusEffect() {
    // The local copy of the shared pointer keeps the state alive until EndState returns, even if
    // currentState is reset in the meantime.
    if (const std::shared_ptr<CarStatusEffect> state = currentState) {
        state->EndState();
    }
}

void NewPlayerCar::ShakeCamera(float changeValue) {
    const IGameManager* match = IGameManager::Instance();
    const CineMaCamera* rig = match != nullptr ? match->playerCameraScript.Get() : nullptr;
    engine::CameraNoise* noise = rig != nullptr ? rig->noiseVar() : nullptr;
    // One shake runs at a time; a further hit neither restarts nor strengthens it.
    if (cameraShakeRoutine.Running() || noise == nullptr) {
        return;
    }
    // The frequency follows the size of the change relative to the maximum health: 20 out of 250
    // gives 0.08 * 125 = 10.
    noise->frequencyGain = changeValue / playerStats.CurrentMaxHealth() * kShakeFrequencyScale;
    noise->amplitudeGain = 1.0f;
    cameraShakeRoutine = StartSequence(ShakeCameraRoutine());
}

// The wait is in real time, so that a slow motion does not hold the shake.
engine::Sequence NewPlayerCar::ShakeCameraRoutine() {
    const float half = invulnPeriod * 0.5f;
    co_await engine::WaitRealSeconds(half);
    float counter = half;
    while (counter > 0.0f) {
        // Match and camera are looked up again on every pass, since either may have gone while the
        // sequence was waiting.
        const IGameManager* match = IGameManager::Instance();
        const CineMaCamera* rig = match != nullptr ? match->playerCameraScript.Get() : nullptr;
        if (engine::CameraNoise* noise = rig != nullptr ? rig->noiseVar() : nullptr) {
            // The factor rises from 0 when counter equals half, through 0.5 at the midpoint,
            // towards 1 at the end. As each pass starts from the gain already lowered, the shake
            // dies away faster than a straight line.
            noise->amplitudeGain = engine::Lerp(noise->amplitudeGain, 0.0f, counter / -half + 1.0f);
        }
        // One fixed step is taken off per rendered frame, so the length of the fade depends on the
        // frame rate.
        counter -= engine::Time::FixedDeltaTime();
        co_await engine::NextFrame();
    }
    EndCameraShake();
}

// Used both at the natural end of the shake and by Die, which may cut it short. The gain belongs
// to the camera rig and not to the car, so it has to be set back to 0 explicitly.
void NewPlayerCar::EndCameraShake() {
    StopSequence(cameraShakeRoutine);
    const IGameManager* match = IGameManager::Instance();
    const CineMaCamera* rig = match != nullptr ? match->playerCameraScript.Get() : nullptr;
    if (engine::CameraNoise* noise = rig != nullptr ? rig->noiseVar() : nullptr) {
        noise->amplitudeGain = 0.0f;
    }
    cameraShakeRoutine.Reset();
}

void NewPlayerCar::ActivatePowerups(const std::vector<engine::AssetRef<PowerUp>>& powerups) {
    const IGameManager* match = IGameManager::Instance();
    IPowerUpManager* manager = match != nullptr ? match->PowerUpManager.Get() : nullptr;
    // Without a match or a power-up manager the whole list is ignored; otherwise only its empty
    // entries are skipped.
    if (manager == nullptr) {
        return;
    }
    for (const engine::AssetRef<PowerUp>& powerup : powerups) {
        if (powerup) {
            manager->ActivatePowerup(*powerup, *this);
        }
    }
}

// Each field name is a string of its own, so renaming a member in the code does not rename the
// registered field.
void NewPlayerCar::Describe(engine::TypeBuilder<NewPlayerCar>& type) {
    type.Base<NewCarClass>()
        .Field("CollectCoinsEffect", &NewPlayerCar::CollectCoinsEffect)
        .Field("specialAttackScript", &NewPlayerCar::specialAttackScript)
        .Field("arrowDirection", &NewPlayerCar::arrowDirection)
        .Field("gunTransform", &NewPlayerCar::gunTransform, engine::Required)
        .Field("shootTransform", &NewPlayerCar::shootTransform, engine::Required)
        .Field("CurrentTarget", &NewPlayerCar::CurrentTarget)
        .Field("carWidth", &NewPlayerCar::carWidth)
        .Field("HealthText", &NewPlayerCar::HealthText)
        .Field("PlayerColor", &NewPlayerCar::PlayerColor)
        .Field("PowerupIconHolder", &NewPlayerCar::PowerupIconHolder)
        .Field("ExtraLifeVisual", &NewPlayerCar::ExtraLifeVisual)
        .Field("ObstacleHitVFX", &NewPlayerCar::ObstacleHitVFX)
        .Field("DisregardSpeed", &NewPlayerCar::DisregardSpeed)
        .Field("invulnPeriod", &NewPlayerCar::invulnPeriod)
        .Field("playerStats", &NewPlayerCar::playerStats);
}
