/*
 * Flies a rocket from its launch boost to its death. Initialize starts the boost and the steering
 * clock; after that FrameStep looks for cars in reach and ContactStep handles touches. Both lead
 * through HitCar or KillItself to a health change larger than the rocket's whole health. Both also
 * check Dead first, so a rocket that is already dead deals no further damage.
 */
#include "enemies/rocket/RocketEnemyClass.h"

#include "combat/scene/AudioManager.h"
#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

void RocketEnemyClass::Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData,
                                  int weaponLevel, ArmorScriptable* armorData, int armorLevel) {
    MovingEnemyClass::Initialize(carData, carLevel, weaponData, weaponLevel, armorData, armorLevel);
    if (MovementAI* ai = AIBehaviour.Get()) {
        ai->IgnoreObstacles = true;
    }
    // An earlier flight may have ended with steering off, so each spawn must switch it on again.
    canSteer = true;
    // Spawned at game time 12 with a lifetimeValue of 4, it steers until 16. Passing that time
    // ends only the steering, not the rocket.
    lifeTimeCounter = engine::Time::GameTime() + lifetimeValue;
    if (initializeSpeedRoutine.Running()) {
        engine::Log::Error("initialized speed coroutine was called but its still running", this);
    } else {
        initializeSpeedRoutine = StartSequence(InitializeSpeed());
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayLoopedInGameSFX(AudioType::RocketfireLoop, vehicleAudio.Get());
    }
}

engine::Sequence RocketEnemyClass::InitializeSpeed() {
    Tarvo::VehicleController::VehicleBehaviour& vehicle = *vehicleBehaviour;
    vehicle.Boost();
    vehicle.Acceleration = vehicle.defaultAcceleration * kLaunchAccelerationFactor;
    co_await engine::WaitSeconds(kLaunchSeconds);
    vehicle.Acceleration = vehicle.defaultAcceleration;
    vehicle.StopBoost();
    // Clears the handle, so the next Initialize may start a new boost.
    initializeSpeedRoutine.Reset();
}

void RocketEnemyClass::FrameStep() {
    if (!AttackingFrameStep()) {
        return;
    }
    CheckFront();
    if (engine::Time::GameTime() > lifeTimeCounter) {
        canSteer = false;
    }
}

// Despite its name it searches a sphere around the rocket's own position, so a car beside or
// behind it is hit too.
void RocketEnemyClass::CheckFront() {
    // A rocket on its way out hits nothing more: its death wait would otherwise hit every frame.
    if (Dead()) {
        return;
    }
    const engine::LayerMask player = engine::Engine::Get().Layers().Mask({"Player"});
    for (engine::Collider* found :
         engine::PhysicsWorld::Get().OverlapSphere(Owner().Position(), kHitReach, player)) {
        if (NewCarClass* car = found->Owner().GetComponent<NewCarClass>()) {
            HitCar(*car);
        } else {
            // A collider of the user's layer without a car component on its own object takes no
            // damage but still ends the rocket.
            KillItself(UserCarOfMatch());
        }
    }
}

void RocketEnemyClass::ContactStep(const engine::Collision& collision) {
    MovingEnemyClass::ContactStep(collision);
    // Asked after the base has handled the contact, so a rocket that is dead by then does nothing
    // more.
    if (Dead()) {
        return;
    }
    const engine::LayerTable& layers = engine::Engine::Get().Layers();
    const int layer = collision.Object().Layer();
    if (layer == layers.NameToLayer("Player")) {
        // Unlike in CheckFront, an object of this layer without a car component is ignored.
        if (NewCarClass* car = collision.Object().GetComponent<NewCarClass>()) {
            HitCar(*car);
        }
    } else if (layer == layers.NameToLayer("Obstacle")) {
        KillItself(UserCarOfMatch());
        engine::Log::Error("rocket killed itself because it hit a wall", this);
    }
}

// The damage is passed as a negative health change, and the car that was hit then counts as the
// one that ended the rocket.
void RocketEnemyClass::HitCar(NewCarClass& car) {
    const float modifier = EnemyData != nullptr ? EnemyData->BumpingDamageModifier : 0.0f;
    car.ChangeHealth(-GetDamage(modifier), DamageType::Bumping, this, false);
    KillItself(&car);
}

void RocketEnemyClass::KillItself(NewCarClass* hitter) {
    // More than its whole health; the health change clamps it.
    ChangeHealth(-(BaseMaxHealth + 1.0f), DamageType::Death, hitter, false);
}

void RocketEnemyClass::Die() {
    if (engine::AudioSource* source = vehicleAudio.Get()) {
        // Takes away the clip of the source that Initialize gave the engine loop to; the next
        // Initialize starts the loop again.
        source->clip = nullptr;
    }
    MovingEnemyClass::Die();
}

void RocketEnemyClass::Describe(engine::TypeBuilder<RocketEnemyClass>& type) {
    type.Base<MovingEnemyClass>().Field("lifetimeValue", &RocketEnemyClass::lifetimeValue);
}
