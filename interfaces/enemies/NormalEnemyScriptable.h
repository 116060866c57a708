#pragma once
// The data asset of one enemy kind, the base of every enemy asset: how its pool makes it, how it
// drives, fights and dies. Combat reads its ID, which keys the enemy pools and the enemy catalogue.

#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "interfaces/combat/VehicleBehaviourSettings.h"
#include "interfaces/enemies/EnemyTypes.h"
#include "interfaces/profile/Item.h"

class EnemyFormations;

class NormalEnemyScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<NormalEnemyScriptable>& type);

    std::string enemyName;       // the kind's display and object name
    int amountToGenerate = 5;    // copies its pool makes up front
    engine::Prefab enemyPrefab;  // a root whose direct child carries the enemy component
    EnemyType enemyType = EnemyType::NormalEnemy;
    std::string ID;  // enemyName followed by the name of enemyType, set once the asset has loaded
    engine::AssetRef<Tarvo::VehicleController::VehicleBehaviourSettings> vehicleSettings;  // its driving
    PlayerSide playerChaseSide = PlayerSide::Player;  // the point of the target car a driving enemy chases
    float BaseDamage = 0.0f;                          // damage per hit before modifiers
    float BumpingDamageModifier = 0.0f;               // BaseDamage times this is its contact damage
    engine::Prefab deathEffect;                       // an effect template with a VFXScript on its root
    float invincibleDuration = 0.0f;                  // seconds a fresh enemy stays invincible at most
    float healthMax = 0.0f;                           // health points
    float readyDelay = 0.0f;                          // seconds from spawn to readiness
    float attackAnticipation = 0.0f;                  // seconds of an attack's wind-up
    Rarity itemDropRarity = Rarity::Common;           // of the items its death drops
    int GoldStackNum = 1;                             // kept for the editor; the stage decides the gold
    float TargetDistanceRange = 13.0f;                // the driving AI's attack range

    ~NormalEnemyScriptable() override = default;

    // The ID of an enemy of that name and kind.
    static std::string MakeID(const std::string& enemyName, EnemyType enemyType);
    // Sets the ID from the name and the kind.
    void OnAfterLoad();
    // The formations an enemy of this kind brings into play (as it splits or summons); none for most.
    virtual std::vector<const EnemyFormations*> SpawnFormations() const { return {}; }

private:
    // A formation that leads back to this kind would make pools without end.
    std::vector<std::string> FormationCycles() const;
};
