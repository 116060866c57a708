/*
 * Holds the numbers and the range list that the bullet weapon and the laser share. Initialize
 * binds the weapon to its car and copies the asset's values, after which the setters keep
 * dependent values in step. The trigger steps maintain the list of cars in range, and every listed
 * car is also watched for its death, so listing and subscribing must always go together. The
 * owner's death empties the list.
 */
#include "combat/weapons/WeaponPrefabScripts.h"

#include <algorithm>
#include <cmath>

#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

float WeaponPrefabScripts::CurrentDamage() const {
    // The modifiers are applied on reading and never stored. A damage of 10 with a boost of 0.5
    // added to the initial modifier of 1 reads as 15, and taking the boost back restores 10
    // exactly.
    const float damage = _CurrentDamage * SecondaryDamageModifiers;
    return IGameManager::InVersusMatch() ? damage * IGameStatics::PVPDamageModifier : damage;
}

void WeaponPrefabScripts::SetCurrentDamage(float damage) {
    // Writing this field directly would leave the last written damage and the owner's base damage
    // behind.
    _CurrentDamage = damage;
    PreviousCurrentDamage = damage;
    if (NewPlayerCar* owner = WeaponOwner.Get()) {
        owner->BaseDamage = damage;
    }
}

// Seconds must be above zero, as the recoil speed is its inverse: 0.5 seconds between shots plays
// the recoil at speed 2.
void WeaponPrefabScripts::SetCurrentAttackSpeed(float seconds) {
    currentAttackSpeed = seconds;
    if (engine::Animator* recoil = GunRecoilAnimator.Get()) {
        recoil->speed = 1.0f / seconds;
    }
}

float WeaponPrefabScripts::FanStart(float count, float step) {
    // An odd count has an item on the centre line: 5 by 10 starts at 2 * 10 = 20. A fractional
    // count takes this branch too.
    if (std::fmod(count, 2.0f) != 0.0f) {
        return std::floor(count / 2.0f) * step;
    }
    // An even count has its centre between two items, hence the half step: 4 by 10 starts at 5 +
    // 10 = 15, giving -15, -5, 5, 15.
    return step / 2.0f + (count / 2.0f - 1.0f) * step;
}

void WeaponPrefabScripts::Initialize(WeaponScriptable& weaponDataScriptable, NewPlayerCar& ownerScript) {
    if (IGameManager* match = IGameManager::Instance()) {
        // CustomUpdate is virtual, so this subscription runs the version of the weapon's own kind.
        match->OnGameManagerUpdate.Add(this, &WeaponPrefabScripts::CustomUpdate);
    }
    // Set before SetCurrentDamage below, which also writes to the owner.
    WeaponOwner = ownerScript;
    ownerScript.CallOnDeath.Add(this, &WeaponPrefabScripts::ClearInsideRangeList);
    weaponData = &weaponDataScriptable;
    Owner().SetLayer(ownerScript.Owner().Layer());
    SetCurrentDamage(ownerScript.playerStats.weaponLeveledDamage + ownerScript.playerStats.carLeveledDamage);
    SetCurrentAttackSpeed(weaponDataScriptable.baseAttackSpeedValue);
    currentBulletAmount = weaponDataScriptable.baseBulletAmount;
    currentDegreesBetweenBullets = weaponDataScriptable.baseDegreesBetweenBullet;
    Range = weaponDataScriptable.weaponRange;
    if (engine::SphereCollider* range = RangeCollider.Get()) {
        range->SetRadius(Range);
    }
}

void WeaponPrefabScripts::Shoot() {
    Shooting = true;
    OnShoot.Raise();
}

void WeaponPrefabScripts::NotShooting() {
    Shooting = false;
}

void WeaponPrefabScripts::TriggerEnterStep(engine::Collider& other) {
    NewCarClass* car = other.Owner().GetComponent<NewCarClass>();
    // The owner's own car never counts as a target. A dead car is refused as well, because the
    // early-death event that would take it off the list has already passed.
    if (car == nullptr || car == static_cast<NewCarClass*>(WeaponOwner.Get()) || car->Dead()) {
        return;
    }
    // A car can enter again while it is still listed, for instance with a second collider; it must
    // not be listed or subscribed twice.
    const bool listed =
        std::any_of(EnemiesInsideRange.begin(), EnemiesInsideRange.end(),
                    [car](const engine::Ref<NewCarClass>& entry) { return entry.Get() == car; });
    if (!listed) {
        AddToListByTrigger(*car);
    }
}

void WeaponPrefabScripts::AddToListByTrigger(NewCarClass& newEnemy) {
    EnemiesInsideRange.emplace_back(newEnemy);
    newEnemy.callOnDeathEarlyWithEnemyClass.Add(this, &WeaponPrefabScripts::RemoveFromInsideRangeList);
}

void WeaponPrefabScripts::TriggerExitStep(engine::Collider& other) {
    NewCarClass* car = other.Owner().GetComponent<NewCarClass>();
    if (car != nullptr && car != static_cast<NewCarClass*>(WeaponOwner.Get())) {
        RemoveFromListByTrigger(car);
    }
}

void WeaponPrefabScripts::RemoveFromListByTrigger(NewCarClass* newEnemy) {
    LeaveRange(newEnemy);
}

void WeaponPrefabScripts::RemoveFromInsideRangeList(NewCarClass* newEnemy) {
    LeaveRange(newEnemy);
}

// Both ways out of the range end here, and a car that is no longer listed passes without effect. A
// null car removes the entries whose car is gone.
void WeaponPrefabScripts::LeaveRange(NewCarClass* car) {
    std::erase_if(EnemiesInsideRange,
                  [car](const engine::Ref<NewCarClass>& entry) { return entry.Get() == car; });
    if (car != nullptr) {
        car->callOnDeathEarlyWithEnemyClass.Remove(this, &WeaponPrefabScripts::RemoveFromInsideRangeList);
    }
}

void WeaponPrefabScripts::ClearInsideRangeList() {
    while (!EnemiesInsideRange.empty()) {
        // An entry whose car is gone has no event to leave and is simply dropped.
        if (NewCarClass* car = EnemiesInsideRange.front().Get()) {
            car->callOnDeathEarlyWithEnemyClass.Remove(this, &WeaponPrefabScripts::RemoveFromInsideRangeList);
        }
        EnemiesInsideRange.erase(EnemiesInsideRange.begin());
    }
}

// Goes through the owner, not straight to the weapon. Each kind calls it from its own Initialize
// once its template exists.
void WeaponPrefabScripts::ActivateInherentPowerups() {
    if (NewPlayerCar* owner = WeaponOwner.Get(); owner != nullptr && weaponData) {
        owner->ActivatePowerups(weaponData->inherentPowerups);
    }
}

void WeaponPrefabScripts::Describe(engine::TypeBuilder<WeaponPrefabScripts>& type) {
    // The muzzle is required because the bullet weapon uses it without a check; the flash and the
    // recoil may be left out.
    type.Field("shootingPoint", &WeaponPrefabScripts::shootingPoint, engine::Required)
        .Field("shootingAnimation", &WeaponPrefabScripts::shootingAnimation)
        .Field("RangeCollider", &WeaponPrefabScripts::RangeCollider, engine::Required)
        .Field("GunRecoilAnimator", &WeaponPrefabScripts::GunRecoilAnimator);
}
