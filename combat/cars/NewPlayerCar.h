#pragma once
// The player-side car: the user's own car in every match and the computer-driven opponents of a
// versus match. It is set up from a car asset, a weapon asset and an armour asset with their levels,
// keeps its combat numbers in its PlayerStats, carries the weapon made under its gun, and owns the
// armour behaviours of its equipped armour and the power-ups it picks up. Its aim, damage gates and
// death handling come with the player car itself.

#include <vector>

#include "combat/armor/ArmorScriptable.h"
#include "combat/cars/NewCarClass.h"
#include "combat/cars/PlayerStats.h"
#include "combat/weapons/WeaponScriptable.h"
#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/SceneObject.h"
#include "interfaces/profile/CarStatsScriptable.h"

class PowerUp;

class NewPlayerCar : public NewCarClass {
public:
    static void Describe(engine::TypeBuilder<NewPlayerCar>& type);

    engine::Ref<engine::SceneObject> gunTransform;    // the gun that turns; the weapon is made under it
    engine::Ref<engine::SceneObject> shootTransform;  // the muzzle whose forward is aimed at the target
    float maxSpeed = 0.0f;                            // the controller's top speed, from the car's set-up
    PlayerStats playerStats;                          // the car's combat numbers
    engine::AssetRef<CarStatsScriptable> EquippedCar;
    int EquippedCarLevel = 0;
    engine::AssetRef<WeaponScriptable> EquippedWeapon;
    int EquippedWeaponLevel = 0;                      // 1 to 100
    engine::AssetRef<ArmorScriptable> EquippedArmor;  // may be none
    int EquippedArmorLevel = 0;                       // 1 to 100
    bool UserCar = false;  // this is the user's car; set by the spawning match manager
    // Under the car, showing which way it drives: the input flips it backward while it reverses.
    engine::Ref<engine::SceneObject> arrowDirection;

    void CustomAwake() override;
    // Stores the equipment, the levels of weapon and armour clamped to 1..100; without an armour the
    // previous one stays.
    void InitializeEquipment(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                             int weaponLevel, ArmorScriptable* armorData, int armorLevel);
    // Equipment power-ups through the match's power-up manager, in list order; nothing is applied
    // where there is none (outside a match).
    void ActivatePowerups(const std::vector<engine::AssetRef<PowerUp>>& powerups);
};
