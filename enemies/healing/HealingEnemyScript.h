#pragma once
// The healing enemy: once the user's car has been in its range, it trembles through its wind-up every
// CoolDown and then heals by its BaseDamage every enemy within reach that is not a healer of its
// kind, bosses and shielded enemies too, wherever the user's car has gone.

#include "enemies/base/MovingEnemyClass.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/math/Math.h"
#include "interfaces/enemies/NormalEnemyScriptable.h"

class HealingEnemyScriptable : public NormalEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<HealingEnemyScriptable>& type);

    float CoolDown = 0.0f;     // seconds between heals, and from a spawn to the first
    float ShakeSpeed = 0.0f;   // radians of the wind-up tremble per game second
    float ShakeAmount = 0.0f;  // metres of it either way
};

// The healer's effect. Code starts it with StartHealing; the events of its "Heal" animation play the
// particles and end it.
class HealingEnemyVFXScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HealingEnemyVFXScript>& type);

    engine::Ref<engine::Animator> HealingAnimator;  // bool "Heal"
    engine::Ref<engine::ParticleSystem> HealingZone;
    engine::Ref<engine::ParticleSystem> HealingParticles;

    void StopParticles();
    void StartHealing();
    void EndHealing();
    void PlayParticles();
    void PlayHealingZone();
    void PlayHealingParticles();
    // The animation's pause between its events.
    void EmptyFuncForDelay() {}

private:
    void SetHealing(bool healing);
};

class HealingEnemyScript : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<HealingEnemyScript>& type);

    // How far a heal reaches, world units from the healer to the nearest of a collider.
    static constexpr float kHealReach = 5.0f;

    engine::Ref<engine::SceneObject> chassisTransform;  // what trembles
    engine::Vec3 defaultChassisPosition{0.0f};          // its local position, taken at each spawn
    bool shake = false;
    engine::Ref<HealingEnemyVFXScript> healingVFX;
    const HealingEnemyScriptable* EnemyData = nullptr;

    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    bool Action() override;
    void EndAction() override;
    void FillData(const NormalEnemyScriptable& enemyData) override;

private:
    engine::Sequence HealRoutine();
    void Heal();
};
