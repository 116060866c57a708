#pragma once
// A car of the cars catalogue: its stats by level and what a match makes of it. The profile keeps the
// catalogue; the asset lives here because combat's player stats read it.

#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/combat/VehicleBehaviourSettings.h"

class CarStatsScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<CarStatsScriptable>& type);

    std::string ID;                               // the car's id: its carName, set after loading
    std::string carName;                          // "LaraCar"
    int level = 1;                                // the player's level of this car, 1 when not owned
    int BaseHealth = 0;                           // health base
    int BaseDamage = 0;                           // damage base
    float baseBumpingDamage = 0.0f;               // dealt by ramming an enemy
    std::string UIDisplay;                        // the icon's sprite
    float baseSpecialAttackBarValue = 0.0f;       // the special attack's bar size
    float baseSpecialAttackIncrementRate = 0.0f;  // its charge per second
    engine::Prefab carTemplate;                   // the player's car
    engine::Prefab AICarTemplate;                 // the computer-driven version
    engine::AssetRef<Tarvo::VehicleController::VehicleBehaviourSettings> vehicleSettings;
    int HPIncrement = 3;       // health growth factor
    float HPMod = 0.0f;        // health growth exponent
    int DamageMultiplier = 0;  // height of the damage curve
    int DamageIncrement = 0;   // damage per level

    // The car's health at a level; 0 for a level of 0 or less.
    int ReturnMainHealth(int carLevel) const;
    // The car's damage at a level; 0 while the car's own level is 0 or less.
    int ReturnMainDamage(int carLevel) const;

    void OnAfterLoad() { ID = carName; }
};
