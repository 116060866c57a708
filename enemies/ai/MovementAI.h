#pragma once
// The driving AI of every computer car: each physics step it steers toward its movement target
// along the navigation agent's desired direction, senses obstacles ahead and behind with rays and
// sphere casts, and drives, brakes or reverses through the vehicle controller's one-step controls.
// A car that has touched obstacles for 2.5 seconds in all is stuck and escapes by what it touches.
//
// Casting is rationed by two clocks: the drive decision runs at most once per driveCooldown, the
// obstacle sweep once per rotateCooldown; in other steps the car steers toward its target and keeps
// its last drive decision.

#include <vector>

#include "enemies/ai/BaseEnemyAI.h"
#include "engine/content/Describe.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

class NavigatorChild;

class MovementAI : public BaseEnemyAI {
public:
    static void Describe(engine::TypeBuilder<MovementAI>& type);

    // Seconds of obstacle contact, summed, after which a car is stuck.
    static constexpr float kStuckSeconds = 2.5f;

    engine::Ref<engine::SceneObject> movementTarget;  // where the car drives to; may be empty
    TargetTypes MovementTargetType = TargetTypes::None;
    engine::LayerMask obstacleLayerMask = 0;  // what every ray and sphere cast tests
    float stationaryAmount = 0.0f;            // seconds of obstacle contact, summed
    int newDirection = 0;                     // the turn asked for this step: +1 right, -1 left, 0 straight
    float carWidth = 0.0f;                    // half the width of the car's box collider
    engine::Ref<engine::BoxCollider> vehicleCollider;
    bool IgnoreObstacles = false;  // no sensing: the car drives forward at its target
    bool driveCheck = false;       // the drive decision: accelerate, or brake and reverse
    engine::Ref<NavigatorChild> navigatingStuff;
    float driveTimer = 0.0f;  // seconds until the next drive decision
    float driveCooldown = 0.5f;
    float rotateTimer = 0.0f;  // seconds until the next obstacle sweep
    float rotateCooldown = 0.5f;
    float MinRayDistance = 2.0f;                              // the shortest sensing length, world units
    bool CollidingWithAnObstacle = false;                     // stuck
    std::vector<engine::Ref<engine::SceneObject>> Obstacles;  // in contact, in order of first contact

    void CustomAIAwake(float range) override;
    // Every spawn: the target, a clean slate of contacts (a car that died against a wall is told no
    // contact ended) and the first movement target.
    void Initialize() override;
    void PhysicsStep() override;
    // Measured against the movement target; all false without one.
    void CalculateVicinity() override;
    void Killed() override;

    virtual void SteerVehicle(int direction);
    virtual void Drive(bool forward);
    // Escapes while stuck, else looks for obstacles; true when it steered the car this step.
    virtual bool Sensors();
    // Toward the movement target along the navigation agent's desired direction.
    virtual void SteerToLocation();
    virtual bool ObstacleRays();
    // The drive decision by what lies behind and ahead within `distance`.
    virtual void BrakeAndDrive(float distance);
    // With the way ahead blocked across the car's whole width, turns away from the side blocked
    // first; true when it turned.
    virtual bool LoopedRays(float distance);
    virtual void SetObstacleCollisionStatus(bool val);
    virtual void SetMovementTarget(engine::SceneObject* target, TargetTypes targetType);
    virtual void RemoveMovementTarget();

    // Chases the target car's point, unless a movement target is set already.
    void GetFirstLocation();
    bool DriveWhileColliding();
    // The mean position of the obstacles in contact.
    engine::Vec3 ObstacleAveragePosition() const;
    void SteerToLocationWithDirection(const engine::Vec3& direction);
    // The navigation agent's desired velocity toward the movement target; zero without an agent.
    engine::Vec3 DesiredDirection();
    void RemoveFromObstacleList(const engine::SceneObject& obj);

    void ContactStayStep(const engine::Collision& collision) override;
    void ContactExitStep(const engine::Collision& collision) override;

private:
    // Runs both clocks: the drive decision on a drive tick, the sweep's result on a rotate tick.
    bool SenseOnTicks(void (MovementAI::*driveDecision)(float));
    void EscapeDecision(float distance);
    // The sensing length: the speed over 1.5, at least MinRayDistance, else at most MaxSpeed.
    float SensingLength() const;
    static bool OnObstacleLayer(const engine::SceneObject& object);
};
