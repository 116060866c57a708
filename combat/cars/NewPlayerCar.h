#pragma once
// The player-side car: the user's own car in every match and the computer-driven opponents of a
// versus match. It is set up from a car asset, a weapon asset and an armour asset with their levels,
// keeps its combat numbers in its PlayerStats and carries the weapon made under its gun. Every physics
// step it fires at the first valid car in its weapon's range; hits pass its protection gates, its
// armour decisions and, in the wave mode, a short grace period; its health shows on its bar and its
// two texts. It charges and fires its special attack, rams enemies, and hands its death to the game
// mode, which ends the match, revives it or respawns it.

#include <map>
#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewCarClass.h"
#include "combat/cars/PlayerStats.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"
#include "interfaces/profile/CarStatsScriptable.h"

class PowerUp;
class SpecialAttack;

class NewPlayerCar : public NewCarClass {
public:
    static void Describe(engine::TypeBuilder<NewPlayerCar>& type);

    // A car at or below this health is handed to the game mode.
    static constexpr float kDeathThreshold = 0.9f;
    // The fraction of a special attack's blow that a player-side car takes.
    static constexpr float kSpecialAttackShare = 0.25f;
    // Below this speed, in units a second, a car does not fire unless it DisregardSpeed.
    static constexpr float kShootingSpeed = 1.0f;
    // Seconds a revived car stays invulnerable and holds its fire, unless its weapon fires first.
    static constexpr float kReviveGrace = 3.0f;

    engine::Ref<engine::SceneObject> CollectCoinsEffect;  // shown when coins are collected; off on wake-up
    engine::Ref<::SpecialAttack> specialAttackScript;     // may be none
    engine::Ref<engine::AudioSource> PlayerCarEngineAudioSource;  // the engine loop, added on wake-up
    engine::Ref<engine::SceneObject> arrowDirection;              // the drive direction the input shows
    engine::Ref<engine::SceneObject> gunTransform;       // the gun that turns; the weapon is made under it
    engine::Ref<engine::SceneObject> shootTransform;     // the muzzle whose forward is aimed at the target
    engine::Ref<NewCarClass> CurrentTarget;              // no logic reads it
    float carWidth = 0.0f;                               // units; no logic reads it
    float maxSpeed = 0.0f;                               // the controller's top speed, from the car's set-up
    std::vector<engine::Ref<engine::Text>> HealthText;   // two: health and maximum; the second in PlayerColor
    engine::Color PlayerColor = engine::colors::White;   // the car's colour in a versus match
    engine::Ref<engine::SceneObject> PowerupIconHolder;  // parent of the small power-up icons
    std::map<int, engine::Ref<ISmallPowerupIconScript>> SmallPowerupIconList;  // by power-up id
    bool AcquiringPowerup = false;  // taking a versus-mode power-up; no other pickup meanwhile
    engine::Ref<engine::SceneObject> ExtraLifeVisual;  // shown while the car holds an extra life
    engine::Prefab ObstacleHitVFX;                     // the extra effect of hitting an obstacle
    std::string ObstacleHitVFXID;                      // its effect id, from wake-up
    bool DisregardSpeed = false;                       // fire even when nearly standing still
    float invulnPeriod = 0.3f;                         // seconds of grace after a wave-mode hit
    engine::SequenceHandle cameraShakeRoutine;
    PlayerStats playerStats;     // the car's combat numbers
    bool CheckingDeath = false;  // from the death threshold until the game mode has dealt with it
    bool Respawning = false;     // the versus mode's: waiting to respawn
    float RespawnTimer = 0.0f;   // the versus mode's respawn count-down, seconds
    std::vector<engine::Ref<engine::Component>> ExtraPowerupList;  // power-up components a reset destroys
    engine::AssetRef<CarStatsScriptable> EquippedCar;
    int EquippedCarLevel = 0;
    engine::AssetRef<WeaponScriptable> EquippedWeapon;
    int EquippedWeaponLevel = 0;                      // 1 to 100
    engine::AssetRef<ArmorScriptable> EquippedArmor;  // may be none
    int EquippedArmorLevel = 0;                       // 1 to 100
    bool SpecialAttackReady = false;                  // the special bar is full
    bool UserCar = false;  // this is the user's car; set by the spawning match manager
    // Every charge step: the charge, the bar's size, and whether the special is ready.
    engine::Event<float, float, bool> OnSpecialAttackRecharge;
    engine::Ref<engine::SceneObject> CarShadowObject;   // the child "Shadow"
    engine::Ref<engine::SceneObject> CarTrailObject;    // the child "TrailsParent"
    engine::Ref<engine::SceneObject> SmokeTrailObject;  // the child "SmokeParent"

    void CustomAwake() override;
    // Spawn set-up by the match managers, after CustomAwake or before it.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    // Stores the equipment, the levels of weapon and armour clamped to 1..100; without an armour the
    // previous one stays.
    void InitializeEquipment(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                             int weaponLevel, ArmorScriptable* armorData, int armorLevel);
    // The base marker, its skull in the car's colour.
    void InitializeMarker() override;
    void FrameStep() override;
    void PhysicsStep() override;
    // The applied change: 0 when the car is dead or being judged, and for damage while it is
    // protected, before the match starts, or when its armour stops the hit.
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;
    void SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) override;
    void KillCharacter() override;
    // The car's end, once the game mode has decided it; nothing while invincible.
    void Die() override;
    // Fires the special attack; false when the car is dead, has none, or the special refused.
    bool Action() override;
    // The end of a revive's or a hit's grace, also when the weapon fires first.
    void ForcedRemoveInvulnerability() override;
    // The hit flash lasts the grace period.
    engine::Sequence FlashingRoutine() override;
    void ContactStep(const engine::Collision& collision) override;

    // The special is spent: not ready, the bar's glow off, the charge 0.
    void TurnOffSpecial();
    // A charge step of `rate` a second (0: the car asset's own rate); nothing before the match runs.
    void SpecialAttackCharge(float rate);
    // Full health, held still, and a grace in which it neither takes damage nor fires.
    void Revive();
    // Versus-mode death: the power-ups picked up are dropped, and the equipment's own applied afresh.
    void ResetPowerups();
    void ResetNonReferencedPowerups();
    void ResetDefensivePowerups();
    void ApplyExtraLife(bool flag);
    // The sound, the "+amount" text and the coin effect, once the match has started; counts nothing.
    void CollectCoins(int amount);
    void PlayEngineAudio(float delay);
    void StopEngineAudio();
    void SetPlayerColor(const engine::Color& color);
    int GetPowerUpCount() const;
    // Both texts: the health rounded up, then " / " and the maximum.
    void UpdateHealth(float health);
    void RemoveStatusEffect();
    void SetBaseDamage(float damage) { BaseDamage = damage; }
    void HitPlayer();
    void ShakeCamera(float changeValue);
    void EndCameraShake();

    // Equipment power-ups through the match's power-up manager, in list order; nothing is applied
    // where there is none (outside a match).
    void ActivatePowerups(const std::vector<engine::AssetRef<PowerUp>>& powerups);
    // The pooled effect of that id at `position`; nothing without one.
    static void PlaceEffect(const std::string& id, const engine::Vec3& position,
                            const engine::Quat& rotation = engine::IdentityRotation());

private:
    void SetUpEngineAudio();
    void RotateGun();
    void AutomaticShooting();
    // The first entry of the weapon's range list worth firing at, or null.
    NewCarClass* FindTarget() const;
    void AimAt(const NewCarClass& target);
    // The part of a hit that damage alone passes; false when the hit stops here, with `value` the
    // change that goes on.
    bool PassDamageGates(float& value, DamageType type, NewCarClass* hitter);
    engine::Sequence ShakeCameraRoutine();
};
