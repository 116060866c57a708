#pragma once
// The bike: a shooting enemy whose rider keeps one hand on the handlebar and points the other at
// the target while it fires, resting it otherwise.

#include "enemies/shooting/NewShootingEnemy.h"
#include "engine/ai/LimbChain.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class BikeEnemyScriptable : public ShootingEnemyScriptable {
public:
    static void Describe(engine::TypeBuilder<BikeEnemyScriptable>& type);

    engine::Prefab RagDollPooler;  // kept for the editor: the bike throws no rider
};

class NewBikeEnemy : public NewShootingEnemy {
public:
    static void Describe(engine::TypeBuilder<NewBikeEnemy>& type);

    engine::Ref<engine::LimbChain> IKScriptMovingHand;   // the arm that points
    engine::Ref<engine::LimbChain> IKScriptRestingHand;  // the arm on the handlebar
    engine::Ref<engine::SceneObject> restingHandLocation;
    engine::Ref<engine::SceneObject> handleHandLocation;

    void CustomAwake() override;
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void EndAction() override;
    // The burst, with the moving hand pointing at the target car.
    void Shoot() override;

private:
    void RestMovingHand();
};
