#pragma once
// A player-side car's combat numbers: its levelled health and damage parts, current and maximum
// health, the special-attack charge, the bumping damage, the attack-speed percentage and the weapon
// made for the car. A record held by value in NewPlayerCar, present from the car's template; it works
// out the car's starting numbers from the equipped car, weapon and armour and their levels. Power-ups
// raise the numbers through its edit operations, and a reset brings them back to the levelled values.
//
// Invariant after every write of the maximum: _currentMaxHealth, PreviousHealthMax and the owner's
// BaseMaxHealth hold the same value; _currentHealth and the owner's MainHealth hold the same value.

#include "engine/content/Describe.h"
#include "engine/core/Object.h"

class ArmorScriptable;
class CarStatsScriptable;
class NewPlayerCar;
class WeaponPrefabScripts;
class WeaponScriptable;

class PlayerStats {
public:
    static void Describe(engine::TypeBuilder<PlayerStats>& type);

    engine::Ref<NewPlayerCar> OwnerScript;
    bool HasExtraLife = false;                      // the car holds an extra life
    float currentSpecialAttackValue = 0.0f;         // the special-attack charge, 0 to the bar's size
    float _currentMaxHealth = 0.0f;                 // read through CurrentMaxHealth
    float _currentHealth = 0.0f;                    // read through CurrentHealth
    engine::Ref<WeaponPrefabScripts> weaponScript;  // the weapon made for the car
    float currentBumpingDamage = 0.0f;              // dealt to an enemy the car rams
    float PreviousHealthMax = 0.0f;      // the last maximum written, unmultiplied; health power-ups add to it
    float attackSpeedModifier = 100.0f;  // percent of the weapon's normal attack speed
    float armorLeveledHealth = 0.0f;     // the armour's health at its level
    float carLeveledHealth = 0.0f;       // the car's health at its level
    float carLeveledDamage = 0.0f;       // the car's share of the weapon damage
    float weaponLeveledDamage = 0.0f;    // the weapon's damage at its level

    // In a versus match twice the stored maximum (the versus health factor); the stored one otherwise.
    float CurrentMaxHealth() const;
    // Stores the maximum, as the owner's BaseMaxHealth and as PreviousHealthMax.
    void SetCurrentMaxHealth(float maxHealth);
    float CurrentHealth() const { return _currentHealth; }
    // Stores the health, also as the owner's MainHealth.
    void SetCurrentHealth(float health);
    float AttackSpeedModifier() const { return attackSpeedModifier; }
    // Stores the percentage; the weapon fires its asset's period divided by it.
    void SetAttackSpeedModifier(float percent);

    // Health and damage from the equipment, the car's controller settings, the weapon and the armour's
    // power-ups. An equipped weapon or armour the item catalogue lacks is reported by its id and takes
    // its own values.
    void Initialize(const CarStatsScriptable& carData, int carLevel, WeaponScriptable& weaponData,
                    int weaponLevel, ArmorScriptable* armorData, int armorLevel, NewPlayerCar& owner);
    void InitializeCarData(const CarStatsScriptable& carData);
    void InitializeArmorData(const ArmorScriptable& armorData);
    void InitializeWeaponData(WeaponScriptable& weaponData);
    // The armour's own power-ups, applied to the owner; nothing without an armour.
    void ActivateInherentArmorPowerup(const ArmorScriptable* armorData);

    // A health power-up: the maximum grows by (car + armour health)^exponent x multiplier, rounded
    // half to even, on top of the previous one.
    void EditCurrentHealthMax(float exponent, float multiplier);
    // A damage power-up: the weapon's damage becomes (levelled damage)^exponent plus its previous
    // damage, rounded half to even.
    void EditCurrentDamage(float exponent);
    // Back to the levelled values with a full heal; the bumping damage to 0.
    void ResetStats();
};
