#pragma once
// The components that power-ups put on a laser's template beam, and so on every beam made from it;
// each acts on the beam's damage ticks: fire, a blast around a car the beam kills, a lightning chain
// and, on the farthest tagged car, a second beam onward to another car in reach.

#include <string>

#include "combat/weapons/LazerPowerUpBehaviour.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"

class LazerWeaponScript;

// Sets the ticked car burning for `duration` seconds with the weapon's damage.
class LazerIgniteEffect : public LazerPowerUpBehaviour {
public:
    static void Describe(engine::TypeBuilder<LazerIgniteEffect>& type);

    float duration = 0.0f;  // seconds

    void ActivatePowerUpEffect(NewCarClass& enemyScript) override;
};

// A car the beam kills blasts every other car within 5 units, enemy or not, by its maximum health
// times damageModifier, as fire.
class LazerBombEffect : public LazerPowerUpBehaviour {
public:
    static void Describe(engine::TypeBuilder<LazerBombEffect>& type);

    static constexpr float kReach = 5.0f;

    float damageModifier = 0.0f;
    std::string VFXID;  // the blast

    void ActivatePowerUpEffect(NewCarClass& enemyScript) override;
};

// Lightning of the weapon's damage times damageModifier on the ticked car and, at full strength, on
// at most DefaultHitCount other cars within 5 units.
class LazerLightningEffect : public LazerPowerUpBehaviour {
public:
    static void Describe(engine::TypeBuilder<LazerLightningEffect>& type);

    static constexpr float kReach = 5.0f;

    int HitCount = 0;
    int DefaultHitCount = 0;
    float damageModifier = 0.0f;
    std::string VFXID;  // shown over every car the lightning strikes

    void ActivatePowerUpEffect(NewCarClass& enemyScript) override;
};

// A second beam of the weapon from the beam's farthest tagged car to another car within the weapon's
// base length; hidden while there is none.
class LazerBounceEffect : public LazerPowerUpBehaviour {
public:
    static void Describe(engine::TypeBuilder<LazerBounceEffect>& type);

    bool active = false;                           // the second beam shows
    engine::Ref<NewCarClass> enemyToFollow;        // where the second beam starts
    engine::Ref<LazerBehaviourScript> localLazer;  // the second beam, owned by the component

    void StartStep() override;
    void ActivatePowerUpEffect(NewCarClass& enemyScript) override;
    void FrameStep() override;
    void DestroyStep() override;

private:
    LazerWeaponScript* Weapon() const;
    void Hide();
    void OnEnemyRemoved(NewCarClass* enemy);
};
