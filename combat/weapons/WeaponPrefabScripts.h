#pragma once
// The weapon every player-side car carries: a scene object made from the equipped weapon asset under
// the car's gun, whose component owns the weapon's combat numbers (damage, seconds between shots,
// bullets a volley, the fan step, the range) and the list of cars inside its range sphere. The car
// calls Shoot each physics step it has a target and NotShooting each step it has none; the kinds
// (the bullet weapon, the laser) fire in their own way.

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

class NewCarClass;
class NewPlayerCar;
class WeaponScriptable;

class WeaponPrefabScripts : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<WeaponPrefabScripts>& type);

    engine::Ref<engine::SceneObject> shootingPoint;      // the muzzle
    engine::Ref<engine::SceneObject> shootingAnimation;  // the muzzle flash; may be none
    float SecondaryDamageModifiers = 1.0f;      // temporary damage boosts add their modifier and take it back
    float _CurrentDamage = 0.0f;                // read through CurrentDamage
    float PreviousCurrentDamage = 0.0f;         // the damage last written; damage power-ups add to it
    float currentAttackSpeed = 0.0f;            // seconds between volleys, or between laser ticks
    float currentBulletAmount = 0.0f;           // bullets a volley, or beams
    float currentDegreesBetweenBullets = 0.0f;  // the fan step
    float Range = 0.0f;                         // the range sphere's radius
    engine::AssetRef<WeaponScriptable> weaponData;
    float shotTimer = 0.0f;                             // game seconds: the earliest time of the next volley
    bool Shooting = false;                              // the owner is firing
    engine::Ref<engine::SphereCollider> RangeCollider;  // a trigger on the weapon object
    std::vector<engine::Ref<NewCarClass>> EnemiesInsideRange;  // in order of entry
    engine::Ref<NewPlayerCar> WeaponOwner;
    engine::Ref<engine::Animator> GunRecoilAnimator;  // may be none; plays at one period a second
    engine::Event<> OnShoot;

    // The stored damage times the secondary modifiers, and in a versus match the versus factor.
    float CurrentDamage() const;
    // Stores the damage as the weapon's, as the last written and as the owner's base damage.
    void SetCurrentDamage(float damage);
    float CurrentAttackSpeed() const { return currentAttackSpeed; }
    void SetCurrentAttackSpeed(float seconds);

    // Where a fan of `count` items `step` apart starts, left of the centre: the first item sits at
    // -start and each further one a step on, so that the fan is centred (3 by 10 at -10, 0, 10).
    static float FanStart(float count, float step);

    // Run once a frame through the match manager's update while the match runs.
    virtual void CustomUpdate() {}
    // Binds the weapon to its car and takes the asset's numbers.
    virtual void Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript);
    virtual void Shoot();
    virtual void AddPowerUp() {}
    virtual void NotShooting();
    void TriggerEnterStep(engine::Collider& other) override;
    virtual void AddToListByTrigger(NewCarClass& newEnemy);
    virtual void RemoveFromListByTrigger(NewCarClass* newEnemy);
    // A car that dies inside the range leaves the list here, at the start of its death.
    virtual void RemoveFromInsideRangeList(NewCarClass* newEnemy);
    // Drops the power-ups collected since the weapon was made.
    virtual void ResetPowerups() {}
    // Rebuilds the bullets or beams from the changed template.
    virtual void UpdateBullet() {}
    void TriggerExitStep(engine::Collider& other) override;
    // Empties the list, leaving every car's death event.
    void ClearInsideRangeList();
    // The asset's own power-ups, applied to the owner.
    void ActivateInherentPowerups();

private:
    // Removes the car from the list if it is there, and leaves its early-death event in any case.
    void LeaveRange(NewCarClass* car);
};
