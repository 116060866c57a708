#pragma once
// The special attack a player-side car may carry: a component on the car, set up once when the car
// is, fired through the car's Action when its charge is full. It strikes every car of the owner's
// target layers within its radius, one car a frame, each with a blow of its own maximum health plus
// one, so that it dies unless the victim's damage reducer cuts the blow (a player-side car takes a
// quarter). The kinds differ in what they show, in the death effect they give their victims, and for
// the rockets and the tire comet in how the blow is delivered.

#include <string>
#include <vector>

#include "combat/scene/AudioManager.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Collider.h"

class GhostCarTest;
class NewCarClass;
class NewPlayerCar;

// What a firing found in range, in the physics engine's order; entries read empty once their collider
// goes, and are passed over.
using SpecialTargets = std::vector<engine::Ref<engine::Collider>>;

class SpecialAttack : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SpecialAttack>& type);

    static constexpr float kDefaultRadius = 10.0f;

    engine::Ref<engine::SceneObject> radiusVFX;  // the radius indicator the special button shows
    float radius = kDefaultRadius;               // units
    bool Initialized = false;
    ::AudioType AudioType = AudioType::None;      // played on every firing attempt
    engine::SequenceHandle damageEnemiesRoutine;  // the running blows
    engine::Ref<NewPlayerCar> OwnerScript;

    // Once per car: the owner, the indicator hidden, the blows stopped by the owner's death.
    virtual void InitializeSpecialAttack(NewPlayerCar& ownerScript);
    // True when the special fired, which spends the owner's charge. The base only plays the sound.
    virtual bool Shoot();
    // Every car of the list takes its blow at once, without death effects.
    virtual void DamageAllEnemies(const SpecialTargets& enemyList);
    // The blows on what is in range now, without the kind's show; true when something was.
    virtual bool CallDamageAllEnemies();
    // One car a frame, the first at once; each victim takes the kind's death effect.
    virtual engine::Sequence DamageAllEnemiesRoutine(SpecialTargets enemyList);
    // Stops the running blows; the kinds also hide what they show.
    virtual void CancelDamageRoutine();

    void EnableRadiusVFX();
    void DisableRadiusVFX();

protected:
    // The firing the kinds share: the sound, what is in range (false when nothing is), the kind's show,
    // and the blows unless they are already running.
    bool FireAtTargetsInRange();
    // Colliders of the owner's target layers within the radius.
    SpecialTargets TargetsInRange() const;
    // Starts the kind's blows on the list unless blows are running.
    void StartBlows(SpecialTargets targets);
    // The blow of the special on one car.
    void Strike(NewCarClass& victim) const;

    // What a kind shows when it fires and hides when it is cancelled.
    virtual void ShowEffect() {}
    virtual void HideEffect() {}
    // The effect a victim's death shows; empty keeps the victim's own.
    virtual std::string VictimDeathEffectID() const { return {}; }

    // Registers the effect template with the match's pools and answers its id.
    static std::string RegisterEffect(const engine::Prefab& effect);
};

class SpecialAttackAcid : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackAcid>& type);

    engine::Ref<engine::SceneObject> AcidSkullAnimation;
    engine::Ref<engine::ParticleSystem> AcidAttackVFX;
    engine::Prefab SpecialAttackExplosionDeath;
    std::string ExplosionDeathID;

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    void HideEffect() override;
    std::string VictimDeathEffectID() const override { return ExplosionDeathID; }
};

class SpecialAttackElectricRing : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackElectricRing>& type);

    engine::Ref<engine::SceneObject> ElectricRingVFX;
    engine::Prefab ElectricDeathExplosionVFX;
    std::string ElectricDeathID;

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    void HideEffect() override;
    std::string VictimDeathEffectID() const override { return ElectricDeathID; }
};

class SpecialAttackFireRing : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackFireRing>& type);

    engine::Ref<engine::SceneObject> FireRingVFX;

    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    void HideEffect() override;
};

class SpecialAttackGhostCar : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackGhostCar>& type);

    engine::Ref<engine::SceneObject> GhostCarObject;
    engine::Prefab GhostCarDeathExplosionPrefab;
    engine::Ref<GhostCarTest> GhostCarScript;
    std::string GhostCarExplosionID;

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    void HideEffect() override;
    std::string VictimDeathEffectID() const override { return GhostCarExplosionID; }
};

class SpecialAttackIceCream : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackIceCream>& type);

    engine::Prefab IceCreamPooler;  // its root carries an IceCreamSpecialPooler
    engine::Prefab IceCreamDeathExplosion;
    std::string IceCreamDeathID;

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    std::string VictimDeathEffectID() const override { return IceCreamDeathID; }
};

// Its firing is the base's: the sound, and it never fires.
class SpecialAttackRicochet : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackRicochet>& type);
};

class SpecialAttackRockets : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackRockets>& type);

    engine::Prefab RocketPrefabPooler;  // its root carries a SpecialAttackRocketPooler

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }
    engine::Sequence DamageAllEnemiesRoutine(SpecialTargets enemyList) override {
        return ShootAllRockets(enemyList);
    }
    // One rocket a frame from the owner, each homing on its own car.
    engine::Sequence ShootAllRockets(SpecialTargets enemyList);
};

class SpecialAttackShockWave : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackShockWave>& type);

    engine::Ref<engine::ParticleSystem> explosionAnimation;

    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override { return FireAtTargetsInRange(); }

protected:
    void ShowEffect() override;
    void HideEffect() override;
};

// Its firing only starts the attack animation, whose events deliver the blows (CallDamageAllEnemies)
// and end the attack (FinishedAnimation); the component sits on the animator's object to hear them.
class SpecialAttackTireComet : public SpecialAttack {
public:
    static void Describe(engine::TypeBuilder<SpecialAttackTireComet>& type);

    static constexpr const char* kAttacking = "Attacking";

    engine::Prefab CometNovaVFX;
    std::string CometNovaID;
    engine::Ref<engine::Animator> CometAnimator;

    // The effect is registered again on every call.
    void InitializeSpecialAttack(NewPlayerCar& ownerScript) override;
    bool Shoot() override;
    // The nova 1 unit above the special, then the blows on what is in range now.
    bool CallDamageAllEnemies() override;
    void FinishedAnimation();

protected:
    void HideEffect() override;
};
