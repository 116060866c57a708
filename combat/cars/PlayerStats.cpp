/*
 * Works out a car's starting health and damage from its equipment, and changes them when power-ups
 * or a reset ask for it. Initialize fills the levelled parts first, then makes the weapon and
 * writes the maximum and current health; the edit operations and ResetStats build on those parts.
 * Health is written through the setters, which copy it to the owning car, while damage and attack
 * speed are pushed into the weapon script. The owner must therefore be set before anything else,
 * and a weapon must exist before damage is edited or the stats are reset.
 */
#include "combat/cars/PlayerStats.h"

#include <cmath>
#include <string>

#include "combat/cars/NewPlayerCar.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "combat/weapons/WeaponPrefabScripts.h"
#include "common/rules/StatFormulas.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

namespace Rules = Brackwyn::Common::Rules;

int RoundUp(float value) {
    return static_cast<int>(std::ceil(value));
}

// The catalogue's entry of an equipped item. The item itself, reported by its id, when the catalogue
// lacks it: a car must not be left half set up, without its weapon.
template <class T>
const T& CatalogueEntry(const T& equipped) {
    const IGameStatics* statics = IGameStatics::Instance();
    const Item* item = statics != nullptr ? statics->GetItem(equipped.ID) : nullptr;
    // The cast gives null for an absent item and also for an item of another type under the same
    // id, so both end in the fallback below.
    if (const T* entry = dynamic_cast<const T*>(item)) {
        return *entry;
    }
    engine::Log::Error("The item catalogue has no " + engine::ShortTypeName(typeid(T)) + " with the id \"" +
                       equipped.ID + "\"; the equipped item's own values are used");
    return equipped;
}

}  // namespace

// The versus factor is applied on reading and never stored. Passing this result back to
// SetCurrentMaxHealth in a versus match would multiply it a second time.
float PlayerStats::CurrentMaxHealth() const {
    return IGameManager::InVersusMatch() ? _currentMaxHealth * IGameStatics::PVPHealthModifier
                                         : _currentMaxHealth;
}

void PlayerStats::SetCurrentMaxHealth(float maxHealth) {
    _currentMaxHealth = maxHealth;
    // Keeping the last maximum here lets health power-ups stack, as EditCurrentHealthMax adds to
    // it. The current health is not changed by a new maximum.
    PreviousHealthMax = maxHealth;
    if (NewPlayerCar* owner = OwnerScript.Get()) {
        owner->BaseMaxHealth = maxHealth;
    }
}

// Stores the value as given, with no clamp to 0 or to the maximum.
void PlayerStats::SetCurrentHealth(float health) {
    _currentHealth = health;
    if (NewPlayerCar* owner = OwnerScript.Get()) {
        owner->MainHealth = health;
    }
}

void PlayerStats::SetAttackSpeedModifier(float percent) {
    attackSpeedModifier = percent;
    const NewPlayerCar* owner = OwnerScript.Get();
    if (WeaponPrefabScripts* weapon = weaponScript.Get(); weapon != nullptr && owner != nullptr) {
        // The asset's value is a period, so a higher percentage shortens it: 0.5 at 200 percent
        // becomes 0.25. The percentage must not be 0, and the owner's EquippedWeapon must already
        // be set.
        weapon->SetCurrentAttackSpeed(owner->EquippedWeapon->baseAttackSpeedValue / (percent / 100.0f));
    }
}

// The car's damage share is per bullet: a main damage of 100, 4 bullets and a period of 0.5 give
// 100 / 4 x (0.5 x 2) = 25. The bullet amount must not be 0.
void PlayerStats::Initialize(const CarStatsScriptable& carData, int carLevel, WeaponScriptable& weaponData,
                             int weaponLevel, ArmorScriptable* armorData, int armorLevel,
                             NewPlayerCar& owner) {
    // Comes first because the setters and the car and weapon steps below reach the car through
    // OwnerScript.
    OwnerScript = owner;
    const WeaponScriptable& weaponEntry = CatalogueEntry(weaponData);
    // Level 1 and below take the base value rounded up and skip the upgrade formula; the armour
    // follows the same rule.
    weaponLeveledDamage = static_cast<float>(
        weaponLevel <= 1 ? RoundUp(weaponEntry.atkBonus)
                         : Rules::WeaponDamageUpgrade(weaponEntry.atkBonus, weaponEntry.Modifier,
                                                      weaponEntry.IncrementBase, weaponLevel));
    // The car's damage is spread over the weapon's bullets a volley and scaled by its period.
    carLeveledDamage = static_cast<float>(carData.ReturnMainDamage(carLevel)) / weaponData.baseBulletAmount *
                       (weaponData.baseAttackSpeedValue * 2.0f);
    carLeveledHealth = static_cast<float>(carData.ReturnMainHealth(carLevel));
    InitializeCarData(carData);
    // Without an armour, armorLeveledHealth keeps what it held, which is 0 in a fresh record.
    if (armorData != nullptr) {
        const ArmorScriptable& armorEntry = CatalogueEntry(*armorData);
        armorLeveledHealth =
            static_cast<float>(armorLevel <= 1 ? RoundUp(armorEntry.baseArmorHealth)
                                               : Rules::ArmorUpgrade(armorEntry.baseArmorHealth, armorLevel,
                                                                     armorEntry.UpgradeIncrementBase));
        InitializeArmorData(*armorData);
    }
    InitializeWeaponData(weaponData);
    SetCurrentMaxHealth(carLeveledHealth + armorLeveledHealth);
    // Read back through CurrentMaxHealth so that the car starts full in a versus match too: 300
    // from the car and 100 from the armour store 400 as the maximum, but the health becomes 800
    // there.
    SetCurrentHealth(CurrentMaxHealth());
}

void PlayerStats::InitializeCarData(const CarStatsScriptable& carData) {
    currentBumpingDamage += carData.baseBumpingDamage;
    NewPlayerCar& owner = *OwnerScript;
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = owner.vehicleBehaviour.Get()) {
        vehicle->vehicleSettings = carData.vehicleSettings;
        vehicle->SetVehicleSettings();
        // Read after the settings are applied, so that the owner gets the top speed of this car.
        owner.maxSpeed = vehicle->MaxSpeed;
    }
}

void PlayerStats::InitializeArmorData(const ArmorScriptable& armorData) {
    ActivateInherentArmorPowerup(&armorData);
}

void PlayerStats::ActivateInherentArmorPowerup(const ArmorScriptable* armorData) {
    if (NewPlayerCar* owner = OwnerScript.Get(); owner != nullptr && armorData != nullptr) {
        owner->ActivatePowerups(armorData->ArmorPowerups);
    }
}

void PlayerStats::InitializeWeaponData(WeaponScriptable& weaponData) {
    NewPlayerCar& owner = *OwnerScript;
    // The prefab comes from the owner's EquippedWeapon, while the script is set up with
    // weaponData, so both should be the same weapon.
    engine::SceneObject* weapon =
        engine::Instantiate(owner.EquippedWeapon->weaponPrefab, owner.gunTransform.Get());
    if (weapon == nullptr) {
        return;
    }
    weaponScript = weapon->GetComponent<WeaponPrefabScripts>();
    weaponScript->Initialize(weaponData, owner);
}

void PlayerStats::EditCurrentHealthMax(float exponent, float multiplier) {
    const float levelled = carLeveledHealth + armorLeveledHealth;
    // The bonus is taken from the levelled health, not from the raised maximum, so equal power-ups
    // add equal amounts. With 400 levelled health, exponent 0.5 and multiplier 2, each adds 20 x 2
    // = 40: 440, then 480.
    SetCurrentMaxHealth(engine::Round(PreviousHealthMax + std::pow(levelled, exponent) * multiplier));
}

// Needs the weapon made by InitializeWeaponData. With levelled damage of 100, exponent 0.5 and a
// previous damage of 100, the new damage is 10 + 100 = 110.
void PlayerStats::EditCurrentDamage(float exponent) {
    WeaponPrefabScripts& weapon = *weaponScript;
    const float levelled = weaponLeveledDamage + carLeveledDamage;
    weapon.SetCurrentDamage(engine::Round(std::pow(levelled, exponent) + weapon.PreviousCurrentDamage));
}

void PlayerStats::ResetStats() {
    NewPlayerCar& owner = *OwnerScript;
    WeaponPrefabScripts& weapon = *weaponScript;
    SetAttackSpeedModifier(100.0f);
    weapon.SetCurrentDamage(weaponLeveledDamage + carLeveledDamage);
    SetCurrentMaxHealth(armorLeveledHealth + carLeveledHealth);
    if (IHealthBarScript* bar = owner.healthScript.Get()) {
        // The dividers follow the maximum as it reads in this match, versus factor included, and
        // are arranged before the heal.
        bar->ArrangeDividers(CurrentMaxHealth());
    }
    // The heal is as large as the whole maximum, so it is enough from any health left. It goes
    // through ChangeHealth, which applies nothing to a car that is dead or being judged.
    owner.ChangeHealth(CurrentMaxHealth(), DamageType::Healing, &owner, true);
    weapon.currentBulletAmount = weapon.weaponData->baseBulletAmount;
    currentBumpingDamage = 0.0f;
}

// OwnerScript and weaponScript are not registered, since both are set while the car is being set
// up.
void PlayerStats::Describe(engine::TypeBuilder<PlayerStats>& type) {
    type.Field("HasExtraLife", &PlayerStats::HasExtraLife)
        .Field("currentSpecialAttackValue", &PlayerStats::currentSpecialAttackValue)
        .Field("_currentMaxHealth", &PlayerStats::_currentMaxHealth)
        .Field("_currentHealth", &PlayerStats::_currentHealth)
        .Field("currentBumpingDamage", &PlayerStats::currentBumpingDamage)
        .Field("PreviousHealthMax", &PlayerStats::PreviousHealthMax)
        .Field("attackSpeedModifier", &PlayerStats::attackSpeedModifier)
        .Field("armorLeveledHealth", &PlayerStats::armorLeveledHealth)
        .Field("carLeveledHealth", &PlayerStats::carLeveledHealth)
        .Field("carLeveledDamage", &PlayerStats::carLeveledDamage)
        .Field("weaponLeveledDamage", &PlayerStats::weaponLeveledDamage);
}
