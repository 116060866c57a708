#pragma once
// The rocket the rocket bosses and the rocket trailer launch: a short-lived enemy that leaves with a
// boost, steers toward its chase point for lifetimeValue seconds and then flies straight, and that
// dies against the user's car (hurting it) or a wall.

#include "enemies/base/MovingEnemyClass.h"
#include "engine/content/Describe.h"
#include "engine/core/Sequence.h"

class RocketEnemyClass : public MovingEnemyClass {
public:
    static void Describe(engine::TypeBuilder<RocketEnemyClass>& type);

    // Seconds of the launch boost, and its factor on the acceleration.
    static constexpr float kLaunchSeconds = 0.35f;
    static constexpr float kLaunchAccelerationFactor = 3.0f;
    // How near the user's car must come to be hit, world units.
    static constexpr float kHitReach = 1.5f;

    engine::SequenceHandle initializeSpeedRoutine;
    float lifeTimeCounter = 0.0f;  // game time at which it stops steering
    float lifetimeValue = 0.0f;    // seconds it steers after its spawn

    // The base's spawn, then obstacles ignored, the launch boost, the steering time and the
    // engine's loop.
    void Initialize(CarStatsScriptable* carData, int carLevel, WeaponScriptable* weaponData, int weaponLevel,
                    ArmorScriptable* armorData, int armorLevel) override;
    void FrameStep() override;
    void Die() override;
    void ContactStep(const engine::Collision& collision) override;

private:
    engine::Sequence InitializeSpeed();
    // Hits every car of the user's layer within reach.
    void CheckFront();
    void HitCar(NewCarClass& car);
    void KillItself(NewCarClass* hitter);
};
