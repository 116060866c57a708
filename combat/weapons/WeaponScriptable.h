#pragma once
// Weapon items: the numbers and templates a weapon is made from. Every player-side car carries one
// weapon, made from its equipped weapon asset (WeaponPrefabScripts.h); the bullet weapon's asset adds
// its bullets' flight and its pool (NormalWeaponScript.h), the laser's its beams' reach
// (LazerWeaponScript.h).

#include <string>
#include <vector>

#include "combat/weapons/WeaponTypes.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/profile/Item.h"

class PowerUp;

// Remote base values of one weapon, applied when the game data arrives.
struct WeaponBaseData {
    std::string ID;
    float AttackBonus = 0.0f;
    float IncrementBase = 0.0f;
    float Modifier = 0.0f;
    ::Rarity Rarity = Rarity::Common;
};

class WeaponScriptable : public EquipmentItem {
public:
    static void Describe(engine::TypeBuilder<WeaponScriptable>& type);

    WeaponTypes weaponType = WeaponTypes::NormalBullet;
    float baseDamageValue = 0.0f;           // atkBonus, copied after loading
    float baseAttackSpeedValue = 1.0f;      // seconds between two volleys (a period, not a rate); above 0
    float baseBulletAmount = 1.0f;          // bullets a volley, or beams; above 0
    float baseDegreesBetweenBullet = 0.0f;  // the fan step: degrees, or units for side-by-side bullets
    float weaponRange = 0.0f;               // radius of the range sphere
    engine::Prefab bulletPrefab;            // the bullet or beam
    engine::Prefab weaponPrefab;            // the weapon object; its root carries the weapon component
    std::vector<engine::AssetRef<PowerUp>> inherentPowerups;  // power-ups the weapon always has
    float Modifier = 50.0f;                                   // the height of the level-up damage curve
    float IncrementBase = 2.0f;                               // percent of the base damage added per level

    // The item is a damage item whose damage and price are its attack bonus.
    void OnAfterLoad();
    void UpdateBaseVariables(const WeaponBaseData& weaponBaseData);

    // What the loader refuses: templates without the component the weapon makes them for.
    virtual std::vector<std::string> CheckTemplates() const;
};

class NormalWeaponScriptable : public WeaponScriptable {
public:
    static void Describe(engine::TypeBuilder<NormalWeaponScriptable>& type);

    engine::Prefab bulletPoolerPrefab;     // the pool object; its root carries a BulletManagerClass
    float baseBulletLifetime = 0.0f;       // seconds a fired bullet lives
    float baseBulletSpeed = 0.0f;          // units a second, relative to the car
    engine::Prefab aimingSpritePrefab;     // shown while the weapon fires
    bool shotgunBullets = false;           // a volley fans out by angle; else its bullets leave side by side
    bool randomizeBulletLifetime = false;  // volley bullets live 0.75 to 1 times the lifetime

    std::vector<std::string> CheckTemplates() const override;
};

// The laser's asset: its bulletPrefab is the beam.
class LazerWeaponScriptable : public WeaponScriptable {
public:
    static void Describe(engine::TypeBuilder<LazerWeaponScriptable>& type);

    float baseLength = 0.0f;   // units: a beam's length when it ends on no car
    int basePierceAmount = 0;  // cars one beam tags at most

    std::vector<std::string> CheckTemplates() const override;
};
