/*
 * Steers and drives a computer car toward a movement target while feeling for obstacles with rays.
 * Each physics step refreshes the vicinity flags, lets the navigator set its destination, and then
 * settles two values: driveCheck, to accelerate or brake, and newDirection, to turn left, right or
 * not at all. Sensors chooses between normal sensing and escaping from an obstacle the car is
 * stuck on; contact steps switch that mode on and off through the obstacle list. The chosen values
 * reach the vehicle last, through Drive and SteerVehicle.
 */
#include "enemies/ai/MovementAI.h"

#include <algorithm>
#include <optional>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/NavigatorChild.h"
#include "enemies/base/BaseEnemyClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using engine::Vec3;

constexpr float kRayOffset = 0.25f;     // rays start this far ahead of or behind the car's centre
constexpr float kSweepStep = 10.0f;     // degrees between two rays of the sweep
constexpr int kSweepPasses = 12;        // right rays of the sweep, up to 120 degrees
constexpr float kSlowSpeed = 2.0f;      // below this the sphere casts decide with nothing ahead
constexpr float kSphereYaw = 30.0f;     // the sphere casts look this far to either side
constexpr float kSpeedToLength = 1.5f;  // the sensing length is the speed over this

// Positive degrees turn to the right, negative ones to the left; the sweep and the sphere casts
// rely on this.
Vec3 Yawed(const Vec3& direction, float degrees) {
    return engine::AngleAxis(degrees, engine::axis::Up) * direction;
}

// The clamp of the sensing length: its lower bound is tested first, so that a lower bound above the
// upper one wins while the value is below it.
float LowerBoundFirst(float value, float low, float high) {
    // With bounds 2 and 1.5, a value of 1.8 gives 2 but 2.5 gives 1.5. std::clamp would be
    // undefined for such bounds, which a vehicle with a top speed below MinRayDistance produces.
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

// A timer that counts down in fixed steps is treated as run out once it is within this of 0.
constexpr float kTimerTolerance = NewCarClass::kTimerTolerance;

}  // namespace

void MovementAI::CustomAIAwake(float range) {
    BaseEnemyAI::CustomAIAwake(range);
    driveCooldown = 0.25f;
    rotateCooldown = 0.25f;
    MinRayDistance = 2.0f;
    AIType = AIType::Moving;
    vehicleCollider = GetComponent<engine::BoxCollider>();
    // Measured once at set-up. Without a box collider it is 0, and the side rays then start on the
    // centre line.
    carWidth = vehicleCollider ? vehicleCollider->WorldBounds().extents.x : 0.0f;
}

// Clears what the last life left behind. The base goes first because GetFirstLocation reads the
// attack target it picks.
void MovementAI::Initialize() {
    BaseEnemyAI::Initialize();
    Obstacles.clear();
    stationaryAmount = 0.0f;
    SetObstacleCollisionStatus(false);
    GetFirstLocation();
}

void MovementAI::GetFirstLocation() {
    const NewCarClass* target = targetScript.Get();
    // A movement target that is already set is kept.
    if (target == nullptr || movementTarget) {
        return;
    }
    // A player-side target is chased at its centre; any other at the side the enemy's asset names.
    std::string_view side = engine::EnumName(PlayerSide::Player);
    // The cast gives null for a missing owner as well as for a car that is not an enemy, and the
    // centre point then stays chosen.
    const auto* enemy = dynamic_cast<const BaseEnemyClass*>(AIOwnerScript.Get());
    if (target->CarType != CarType::Player && enemy != nullptr && enemy->EnemyData != nullptr) {
        side = engine::EnumName(enemy->EnemyData->playerChaseSide);
    }
    const auto point = target->SurroundingPoints.find(side);
    if (point != target->SurroundingPoints.end()) {
        SetMovementTarget(point->second.Get(), TargetTypes::Player);
    }
}

void MovementAI::SetMovementTarget(engine::SceneObject* target, TargetTypes targetType) {
    MovementTargetType = targetType;
    movementTarget = target;
}

void MovementAI::RemoveMovementTarget() {
    MovementTargetType = TargetTypes::None;
    movementTarget.Reset();
}

void MovementAI::PhysicsStep() {
    BaseEnemyAI::PhysicsStep();
    NewCarClass* owner = AIOwnerScript.Get();
    if (!AIIsEnabled || !movementTarget || owner == nullptr || owner->_dead || owner->MoveCheck()) {
        return;
    }
    CalculateVicinity();
    if (NavigatorChild* navigator = navigatingStuff.Get()) {
        // Comes before the steering, which reads the desired velocity of this navigator's agent.
        navigator->SetNavDestination();
    }
    // Ignoring obstacles skips the rays altogether, so driveCheck has to be set here. Otherwise
    // Sensors sets it, and returns true when its sweep has already chosen newDirection, which
    // steering to the target would overwrite.
    if (IgnoreObstacles) {
        SteerToLocation();
        driveCheck = true;
    } else if (!Sensors()) {
        SteerToLocation();
    }
    if (owner->canDrive) {
        Drive(driveCheck);
    }
    if (owner->canSteer) {
        SteerVehicle(newDirection);
    }
}

// Measures to the movement target instead of the attack target; point and centre are then the same
// position, so the three ranges share one distance.
void MovementAI::CalculateVicinity() {
    if (const engine::SceneObject* target = movementTarget.Get()) {
        SetVicinity(*target, target->Position());
    } else {
        ClearVicinity();
    }
}

// The obstacle list and the stuck time are left for Initialize to clear at the next spawn.
void MovementAI::Killed() {
    BaseEnemyAI::Killed();
    SetObstacleCollisionStatus(false);
}

// Relies on PhysicsStep having checked the owner, as do Drive and SensingLength.
void MovementAI::SteerVehicle(int direction) {
    if (Tarvo::VehicleController::VehicleBehaviour* vehicle = AIOwnerScript->vehicleBehaviour.Get()) {
        vehicle->ControlTurning(direction);
    }
}

void MovementAI::Drive(bool forward) {
    Tarvo::VehicleController::VehicleBehaviour* vehicle = AIOwnerScript->vehicleBehaviour.Get();
    if (vehicle == nullptr) {
        return;
    }
    if (forward) {
        vehicle->ControlAcceleration();
    } else {
        vehicle->ControlBrake();
    }
}

bool MovementAI::Sensors() {
    return CollidingWithAnObstacle ? DriveWhileColliding() : ObstacleRays();
}

void MovementAI::SteerToLocation() {
    SteerToLocationWithDirection(DesiredDirection());
}

Vec3 MovementAI::DesiredDirection() {
    const NavigatorChild* navigator = navigatingStuff.Get();
    engine::NavMeshAgent* agent = navigator != nullptr ? navigator->meshAgent.Get() : nullptr;
    return agent != nullptr ? agent->DesiredVelocity() : Vec3{0.0f};
}

// Within the closer range the car goes straight, whether the direction comes from the navigator or
// from the ray sweep. Otherwise the sign of a cross product on the ground plane decides: facing
// (0, 0, 1) and wanting (1, 0, 0) gives 1, a right turn, and wanting (-1, 0, 0) gives -1, a left
// one.
void MovementAI::SteerToLocationWithDirection(const Vec3& direction) {
    if (closerVicinity) {
        newDirection = 0;
        return;
    }
    const Vec3 wanted = engine::Normalize(direction);
    const Vec3 forward = Owner().Forward();
    // Right of the forward direction, straight ahead or straight behind: turn right.
    newDirection = forward.z * wanted.x - forward.x * wanted.z >= 0.0f ? 1 : -1;
}

float MovementAI::SensingLength() const {
    const Tarvo::VehicleController::VehicleBehaviour* vehicle = AIOwnerScript->vehicleBehaviour.Get();
    if (vehicle == nullptr) {
        return MinRayDistance;
    }
    // A speed of 15 looks 10 units ahead, so a faster car senses further.
    return LowerBoundFirst(vehicle->currentSpeed / kSpeedToLength, MinRayDistance, vehicle->MaxSpeed);
}

// Runs the given drive decision and the ray sweep on separate timers; a cooldown of 0 runs its
// part at every step. Between decisions driveCheck keeps its last value, while the result is
// false, so the car steers to its target in the steps without a sweep.
bool MovementAI::SenseOnTicks(void (MovementAI::*driveDecision)(float)) {
    const float distance = SensingLength();
    const float step = engine::Time::FixedDeltaTime();
    driveTimer -= step;
    rotateTimer -= step;
    if (driveCooldown == 0.0f || driveTimer <= kTimerTolerance) {
        driveTimer = driveCooldown;
        (this->*driveDecision)(distance);
    }
    if (rotateCooldown == 0.0f || rotateTimer <= kTimerTolerance) {
        rotateTimer = rotateCooldown;
        return LoopedRays(distance);
    }
    return false;
}

bool MovementAI::ObstacleRays() {
    return SenseOnTicks(&MovementAI::BrakeAndDrive);
}

bool MovementAI::DriveWhileColliding() {
    return SenseOnTicks(&MovementAI::EscapeDecision);
}

// Takes the distance only to fit the pointer that SenseOnTicks calls through.
void MovementAI::EscapeDecision(float /*distance*/) {
    // Obstacles beside or behind: drive on; ahead: brake and back away.
    driveCheck = Obstacles.empty() ||
                 glm::dot(ObstacleAveragePosition() - Owner().Position(), Owner().Forward()) <= 0.0f;
}

// Decides between accelerating and braking by comparing the nearest hits ahead and behind. Hits
// are measured from the car's centre, not from the ray's origin, so that rays starting at
// different places can be compared; an empty optional means nothing was hit.
void MovementAI::BrakeAndDrive(float distance) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    const engine::SceneObject& self = Owner();
    const Vec3 position = self.Position();
    const Vec3 forward = self.Forward();
    const Vec3 side = self.Right() * carWidth;
    const auto hitSquared = [&](const Vec3& origin, const Vec3& direction) -> std::optional<float> {
        const std::optional<engine::RaycastHit> hit =
            world.Raycast(origin, direction, distance, obstacleLayerMask);
        return hit ? std::optional<float>(engine::SqrMagnitude(hit->point - position)) : std::nullopt;
    };

    // Behind: a side ray counts only when the centre ray found something and it is nearer.
    const Vec3 back = position + forward * kRayOffset;
    std::optional<float> behind = hitSquared(back, -forward);
    for (const Vec3& origin : {back - side, back + side}) {
        const std::optional<float> hit = hitSquared(origin, -forward);
        if (hit && behind && *hit < *behind) {
            behind = hit;
        }
    }

    // Ahead.
    const Vec3 front = position - forward * kRayOffset;
    std::optional<float> ahead = hitSquared(front, forward);
    if (const std::optional<float> left = hitSquared(front - side, forward);
        left && behind && *left < *behind) {
        ahead = left;
    }
    std::optional<float> candidate;
    const std::optional<float> right = hitSquared(front + side, forward);
    if (right && behind && *right < *behind) {
        candidate = right;
    } else if (ahead) {
        candidate = ahead;
    } else if (const auto* vehicle = AIOwnerScript->vehicleBehaviour.Get();
               vehicle != nullptr && vehicle->currentSpeed >= kSlowSpeed) {
        // Nothing counted ahead and the car is moving, so it drives on without the sphere casts. A
        // slower car, or one without a vehicle, still makes them.
        driveCheck = true;
        return;
    }

    for (const float yaw : {-kSphereYaw, kSphereYaw}) {
        const std::optional<engine::RaycastHit> hit =
            world.SphereCast(front, 2.0f * carWidth, Yawed(forward, yaw), distance, obstacleLayerMask);
        if (hit) {
            const float squared = engine::SqrMagnitude(hit->point - position);
            // The nearer of the ray result and the two sphere hits is kept.
            if (!candidate || squared < *candidate) {
                candidate = squared;
            }
        }
    }
    // Drives when nothing is ahead or when something behind is at least as near. Ahead at squared
    // distance 9 with 4 behind drives on; 9 ahead with nothing behind brakes.
    driveCheck = !candidate || (behind && *candidate >= *behind);
}

// Looks for a way round only when the centre and both side rays are blocked. It then sweeps in
// pairs, 10 degrees right and left, then 20 and so on, until a ray is clear, and steers along the
// average of the vectors from the hits back to the car. True means that newDirection has been
// decided here.
bool MovementAI::LoopedRays(float distance) {
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
    const engine::SceneObject& self = Owner();
    const Vec3 position = self.Position();
    const Vec3 forward = self.Forward();
    const Vec3 side = self.Right() * carWidth;
    for (const Vec3& origin : {position, position + side, position - side}) {
        if (!world.Raycast(origin, forward, distance, obstacleLayerMask)) {
            return false;
        }
    }
    Vec3 sum{0.0f};
    int count = 0;
    float leftAngle = -kSweepStep;
    for (int pass = 1; pass <= kSweepPasses; ++pass) {
        const std::optional<engine::RaycastHit> right = world.Raycast(
            position, Yawed(forward, kSweepStep * static_cast<float>(pass)), distance, obstacleLayerMask);
        if (!right) {
            break;
        }
        sum += position - right->point;
        const std::optional<engine::RaycastHit> left =
            world.Raycast(position, Yawed(forward, leftAngle), distance, obstacleLayerMask);
        if (!left) {
            // The right ray of this pair is already in the sum, so it is counted alone.
            count += 1;
            break;
        }
        sum += position - left->point;
        count += 2;
        leftAngle -= kSweepStep;
    }
    // When the first right ray is clear, sum and count are both 0; leaving here also avoids
    // dividing by 0.
    if (sum == Vec3{0.0f}) {
        return false;
    }
    SteerToLocationWithDirection(sum / static_cast<float>(count));
    return true;
}

Vec3 MovementAI::ObstacleAveragePosition() const {
    Vec3 sum{0.0f};
    int count = 0;
    for (const engine::Ref<engine::SceneObject>& obstacle : Obstacles) {
        if (const engine::SceneObject* object = obstacle.Get()) {
            sum += object->Position();
            ++count;
        }
    }
    // Falling back to the car's own position makes the dot product in EscapeDecision 0, which
    // means drive on.
    return count > 0 ? sum / static_cast<float>(count) : Owner().Position();
}

void MovementAI::SetObstacleCollisionStatus(bool val) {
    CollidingWithAnObstacle = val;
}

bool MovementAI::OnObstacleLayer(const engine::SceneObject& object) {
    return object.Layer() == engine::Engine::Get().Layers().NameToLayer("Obstacle");
}

void MovementAI::ContactStayStep(const engine::Collision& collision) {
    engine::SceneObject& other = collision.Object();
    if (!OnObstacleLayer(other)) {
        return;
    }
    // The first contact only lists the obstacle; later ones add time. Each listed obstacle adds
    // its own step, so touching two at 0.02 seconds a step adds 0.04.
    if (std::find(Obstacles.begin(), Obstacles.end(), &other) != Obstacles.end()) {
        stationaryAmount += engine::Time::FixedDeltaTime();
    } else {
        Obstacles.emplace_back(other);
    }
    if (stationaryAmount + kTimerTolerance >= kStuckSeconds) {
        SetObstacleCollisionStatus(true);
    }
}

void MovementAI::ContactExitStep(const engine::Collision& collision) {
    const engine::SceneObject& other = collision.Object();
    if (OnObstacleLayer(other)) {
        RemoveFromObstacleList(other);
    }
}

void MovementAI::RemoveFromObstacleList(const engine::SceneObject& obj) {
    std::erase_if(Obstacles,
                  [&obj](const engine::Ref<engine::SceneObject>& listed) { return listed == &obj; });
    // Escaping ends once the last listed obstacle is gone, and the stuck time starts again from 0;
    // while another is still touched, both carry on.
    if (Obstacles.empty()) {
        SetObstacleCollisionStatus(false);
        stationaryAmount = 0.0f;
    }
}

// Content sets these three; the cooldowns and the shortest ray length are written by
// CustomAIAwake.
void MovementAI::Describe(engine::TypeBuilder<MovementAI>& type) {
    type.Field("obstacleLayerMask", &MovementAI::obstacleLayerMask)
        .Field("navigatingStuff", &MovementAI::navigatingStuff)
        .Field("IgnoreObstacles", &MovementAI::IgnoreObstacles);
}
