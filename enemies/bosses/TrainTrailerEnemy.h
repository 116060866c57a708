#pragma once
// The base of the train's trailers. A trailer keeps its own health full: its hits go on to the head
// that spawned it, and only a Death change (its own kill) empties it. The head moves it along the
// path and raises its attack phase at each of its thresholds.

#include "enemies/base/BaseEnemyClass.h"
#include "engine/anim/Animator.h"
#include "engine/content/Describe.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"

class AudioObjectScript;
class TrainHeadScript;

class TrainTrailerEnemy : public BaseEnemyClass {
public:
    static void Describe(engine::TypeBuilder<TrainTrailerEnemy>& type);

    // Longest invincibility a phase change grants.
    static constexpr float kLongestPhaseInvincibility = 0.5f;
    // Share of the head's maximum health that a special attack on a trailer takes.
    static constexpr float kSpecialShareOfHead = 0.25f;

    int CurrentPhase = 0;
    float CurrentActionAnticipation = 0.0f;  // seconds of the current phase's wind-up
    float CurrentActionCoolDown = 0.0f;      // seconds between the current phase's attacks
    engine::Ref<TrainHeadScript> TrailerOwner;

    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    float ChangeHealth(float changeValue, DamageType type, NewCarClass* hitter, bool playerCar) override;
    void SpecialAttackDamageReducer(float changeValue, DamageType type, NewCarClass* hitter) override;
    void KillCharacter() override;

    // The next phase: the current attack cut, and a short invincibility scaled by the ended phase's
    // cooldown.
    virtual void TriggerPhase();

    // Seconds of invincibility a phase change grants after a phase of `coolDown`.
    static float PhaseInvincibility(float coolDown);

protected:
    // The kinds' per-frame gate: the base's step, then true when the cooldown is over, no attack
    // runs and the player has been within range once; from then on the trailer attacks at every
    // end of its cooldown, wherever the player is.
    bool AttackGateOpen();
    // Sounds the head's horn and makes `attack` the current one.
    void BeginAttack(engine::Sequence attack);
    // The wind-up's looped sound, following the trailer, and its end.
    void StartWindUpSound();
    void EndWindUpSound();
    // Whether an obstacle of `mask` lies within `reach` of `position` along `direction`.
    static bool ObstacleWithin(const engine::Vec3& position, const engine::Vec3& direction, float reach,
                               engine::LayerMask mask);
    // Sets a bool of the kind's animator, when it has one.
    static void SetAnimatorBool(const engine::Ref<engine::Animator>& animator, const char* name, bool value);

private:
    engine::Ref<AudioObjectScript> windUpSound;
};
