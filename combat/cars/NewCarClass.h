#pragma once
// The base of every car in a match: the user's car and the versus opponents (NewPlayerCar) and every
// enemy. A pooled component on the car's body object, whose parent is the car's root. It owns what all
// cars share: the one health-change entry point and its events, invincibility and the post-hit grace
// period with their timers, the white hit flash and the grey grace pulse on the car's materials, the
// queue of floating numbers, the current status, the armour behaviours, the off-screen marker, the
// points around the car that enemies steer to, and the car's own 3D audio source. The subclasses own
// the health bookkeeping and the death decision.
//
// The owner makes the car, calls CustomAwake once and Initialize for every spawn (a pooled enemy is
// re-used by switching it on and initialising it again); every damage and heal then comes in through
// ChangeHealth.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/cars/CarTypes.h"
#include "common/ObjectPooler.h"
#include "engine/anim/Outline.h"
#include "engine/anim/Renderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "interfaces/hud/IDamageTextScript.h"
#include "interfaces/hud/IEnemyMarkerScript.h"
#include "interfaces/hud/IHealthBarScript.h"

namespace Tarvo::VehicleController {
class VehicleBehaviour;
}

class ArmorScriptable;
class BaseArmorMechanicBehaviour;
class CarStatsScriptable;
class CarStatusEffect;
class PlayerEffects;
class WeaponScriptable;

// A floating number waiting in a car's queue.
struct QueuedNumber {
    int Value = 0;  // the absolute amount, rounded up
    IDamageTextScript::Type Type = IDamageTextScript::Type::Damage;
};

class NewCarClass : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<NewCarClass>& type);

    // The colour property that flashes on the car's materials.
    static constexpr const char* kOverlayColor = "_OverlayColor";
    // The car's timers are float sums of frame lengths, which drift by about a millionth of a second
    // a frame; a timer counts as run out within this.
    static constexpr float kTimerTolerance = 1e-4f;

    engine::Prefab hitEffect;                      // an effect template with a VFXScript on its root
    engine::Prefab deathEffect;                    // the same
    float invincibleDuration = 0.0f;               // seconds of invincibility that Initialize grants
    bool invincible = false;                       // takes no damage at all
    bool invulnerable = false;                     // inside a post-hit or post-revive grace period
    bool Initialized = false;                      // set by the subclasses once the car is ready
    engine::LayerMask TargetLayer = 0;             // the layers this car attacks
    std::deque<QueuedNumber> QueuedDamageNumbers;  // oldest first
    engine::Ref<NewCarClass> LastHitter;           // the last other car that changed this car's health

    // The hit (change value, type, hitter); the car ignores what handlers make of it.
    engine::Event<float, DamageType, NewCarClass*> callOnHit;
    engine::Event<> CallOnDeath;
    engine::Event<> callOnEnterScreen;
    engine::Event<> callOnExitScreen;
    // Whoever keeps the car in a list drops it here.
    engine::Event<NewCarClass*> callOnDeathEarlyWithEnemyClass;
    engine::Event<NewCarClass*> callOnDeathLateWithEnemyClass;
    engine::Event<float> callOnHitWithRemainingHealth;  // remaining health, 0 to 1
    engine::Event<> callOnRespawn;
    engine::Event<> callOnReady;
    engine::Event<> callOnEndAction;

    bool InsideScreen = false;  // backing field of insideScreen
    bool _dead = true;          // backing field of Dead; a new car is dead until initialised
    ::CarType CarType = CarType::Unassigned;
    engine::Ref<IEnemyMarkerScript> myMarker;  // made by InitializeMarker
    float BaseDamage = 0.0f;                   // the car's damage base
    float BaseMaxHealth = 0.0f;                // the car's maximum health
    engine::Ref<Tarvo::VehicleController::VehicleBehaviour> vehicleBehaviour;
    engine::Ref<engine::SphereCollider> sphereCollider;  // no logic reads it
    std::map<std::string, engine::Ref<engine::SceneObject>, std::less<>> SurroundingPoints;  // by name
    engine::Ref<engine::SceneObject> PointFollower;  // "ColliderHolder", which carries the points
    std::shared_ptr<CarStatusEffect> currentState;
    std::shared_ptr<CarStatusEffect> defaultState;  // the car's own Healthy status
    bool canDrive = true;
    bool canSteer = true;
    bool CanAttack = true;
    engine::Ref<IHealthBarScript> healthScript;
    engine::Vec2 targetHealthPosition{0.0f};  // no logic reads it
    float MainHealth = 0.0f;                  // the health as the subclass last wrote it
    engine::Ref<::PlayerEffects> PlayerEffects;
    std::vector<engine::Ref<engine::Renderer>> flashingObjects;
    std::vector<engine::Color> defaultColor;  // each flashing renderer's recorded overlay colour
    engine::SequenceHandle flashingRoutine;
    engine::SequenceHandle InvulnRoutine;
    engine::SequenceHandle InvinRoutine;
    engine::SequenceHandle queueDamageNumbersRoutine;
    std::string deathEffectID;  // the effect shown at this car's death
    std::string DefaultDeathEffectID;
    std::string hitEffectID;
    engine::Ref<engine::AudioSource> vehicleAudio;  // the car's own 3D source
    engine::Ref<engine::Outline> VehicleOutline;    // the root's outline, when it has one
    // Highest ArmorPriority first.
    std::vector<engine::Ref<BaseArmorMechanicBehaviour>> ArmorBehaviourList;
    // Despite its name, the seconds elapsed in the current grace period.
    float RemainingInvulnerableDuration = 0.0f;

    ~NewCarClass() override;

    // Setting it fires callOnEnterScreen or callOnExitScreen, changed or not, then stores it.
    bool insideScreen() const { return InsideScreen; }
    void SetInsideScreen(bool inside);
    // Setting it stores it and sets CanAttack, canSteer and canDrive to its opposite.
    bool Dead() const { return _dead; }
    void SetDead(bool dead);

    // The live car of `cars` nearest to `vehicle`, skipping `vehicle` itself; of equal distances
    // the first listed wins. Null when none is left.
    static NewCarClass* ClosestOtherLiveCar(const std::vector<engine::Ref<NewCarClass>>& cars,
                                            const NewCarClass& vehicle);

    // One-time set-up of a car object.
    virtual void CustomAwake();
    void EnableStep() override;
    void StartStep() override;
    virtual void CreateSurroundingPoints();
    // Every spawn: invincible for invincibleDuration, the default death effect, the Healthy status and
    // a marker for every car but the user's. The base reads none of its arguments.
    virtual void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                            int weaponLevel, ArmorScriptable* armorData, int armorLevel);
    virtual void InitializeMarker();
    void FrameStep() override;
    // The shared part of every health change: the hitter, the death effect, callOnHit and the
    // floating number. It changes no health; negative values damage, positive ones heal.
    virtual float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar);
    virtual void Die() {}
    virtual void DelayedDie() {}
    virtual bool Action() { return false; }
    virtual void EndAction();
    virtual void ApplyStatusEffect(StatusNames status, float duration, float appliedDamage,
                                   NewCarClass* applier);
    virtual float GetDamage(float modifier) { return BaseDamage * modifier; }
    virtual void SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter);
    // True while the car must hold still: no match, not initialised, or the match not yet started.
    virtual bool MoveCheck();
    virtual void RemoveInvulnerability();
    // The end of a grace period; in a versus match not within its first second. It gives attacks
    // back, except to a paralysed car, whose attacks come back when the paralysis ends.
    virtual void ForcedRemoveInvulnerability();
    virtual engine::Sequence FlashingRoutine();
    virtual void KillCharacter() {}
    void DestroyStep() override;

    // Invincible until RemoveInvincibility, or for `seconds` when above 0.
    void MakeInvincible(float seconds);
    void RemoveInvincibility();
    // Starts or restarts a grace period of `seconds` with the grey pulse.
    void ActivateInvulnerability(float seconds);
    // Starts or restarts the white hit flash.
    void FlashFromDamage();
    // Stops the hit flash and restores the recorded colours.
    void DisableFlashing();
    void InitializeFlashingMaterials();
    void AddToDamageQueue(float value, IDamageTextScript::Type type);
    void ClearQueuedNumbers();

    // A pooled floating text shown at `position`; nothing outside a match.
    static void ShowFloatingText(const std::string& text, IDamageTextScript::Type type,
                                 std::optional<engine::Color> color, const engine::Vec3& position);
    // The car's position with a random sideways scatter of up to `spread`, raised by `height`.
    engine::Vec3 ScatteredPosition(float spread, float height) const;

protected:
    // The white hit flash, for `seconds`.
    engine::Sequence FlashFor(float seconds);
    // ForcedRemoveInvulnerability's work; false when a versus match holds the period for now.
    bool EndGracePeriod();
    // Every flashing renderer's overlay colour becomes `color`.
    void SetFlashingColor(const engine::Color& color);
    void RestoreFlashingColors();

private:
    engine::Sequence InvincibleRoutine(float seconds);
    engine::Sequence InvulnerabilityPeriod(float seconds);
    engine::Sequence QueueDamageNumbersRoutine();
    // The id of an effect template, or empty with the error of its `role` ("hit", "death").
    std::string EffectIdOf(const engine::Prefab& effect, const std::string& role) const;
    void SetUpAudio();
};
