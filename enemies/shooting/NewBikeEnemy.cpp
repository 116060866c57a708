/*
 * Moves the rider's arms around the shooting enemy's burst by changing the targets of two limb
 * chains. The handlebar arm is set once on waking. The other points at the target car when Shoot
 * starts a burst and goes back to rest in EndAction, which the burst's routine calls as its last
 * step.
 */
#include "enemies/shooting/NewBikeEnemy.h"

#include "engine/content/TypeRegistry.h"

void NewBikeEnemy::CustomAwake() {
    NewShootingEnemy::CustomAwake();
    if (IKScriptRestingHand) {
        IKScriptRestingHand->target = handleHandLocation;
    }
    RestMovingHand();
}

void NewBikeEnemy::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                              int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    NewShootingEnemy::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    // A new life starts with the arm at rest, wherever the last one left it.
    RestMovingHand();
}

void NewBikeEnemy::Shoot() {
    NewShootingEnemy::Shoot();
    const MovementAI* ai = AIBehaviour.Get();
    const NewCarClass* target = ai != nullptr ? ai->targetScript.Get() : nullptr;
    if (IKScriptMovingHand && target != nullptr) {
        // Set once for the burst, to the car's object and not to a point. Without a target the arm
        // stays as it was.
        IKScriptMovingHand->target = target->Owner();
    }
}

void NewBikeEnemy::EndAction() {
    // Done before the base call and without its test of `attacking`, so the arm rests even when no
    // burst was running.
    RestMovingHand();
    NewShootingEnemy::EndAction();
}

void NewBikeEnemy::RestMovingHand() {
    if (IKScriptMovingHand) {
        IKScriptMovingHand->target = restingHandLocation;
    }
}

void BikeEnemyScriptable::Describe(engine::TypeBuilder<BikeEnemyScriptable>& type) {
    type.Base<ShootingEnemyScriptable>().Field("RagDollPooler", &BikeEnemyScriptable::RagDollPooler);
}

void NewBikeEnemy::Describe(engine::TypeBuilder<NewBikeEnemy>& type) {
    type.Base<NewShootingEnemy>()
        .Field("IKScriptMovingHand", &NewBikeEnemy::IKScriptMovingHand, engine::Required)
        .Field("IKScriptRestingHand", &NewBikeEnemy::IKScriptRestingHand, engine::Required)
        .Field("restingHandLocation", &NewBikeEnemy::restingHandLocation, engine::Required)
        .Field("handleHandLocation", &NewBikeEnemy::handleHandLocation, engine::Required);
}
