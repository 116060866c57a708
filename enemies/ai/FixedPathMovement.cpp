/*
 * Drives a chain of vehicles along a Bezier path by travelled distance, without steering.
 * SetOnPath finds the path and gives the vehicles their starting distances; each physics step then
 * advances the distances and places body and sphere where the path stands there. PositionRigidBody
 * and DistanceTravelledList run in parallel by index. When the path reports a change,
 * OnPathChanged measures the distances anew.
 */
#include "enemies/ai/FixedPathMovement.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IMapScript.h"

namespace {

constexpr float kPercent = 100.0f;

}  // namespace

void FixedPathMovement::CustomAIAwake(float range) {
    BaseEnemyAI::CustomAIAwake(range);
    AIType = AIType::FixedPath;
}

void FixedPathMovement::InitPath() {
    const IGameManager* match = IGameManager::Instance();
    const IMapScript* map = match != nullptr ? match->CurrentMap() : nullptr;
    // A path set by content wins; the map is asked only when there is none, and without a match or
    // a map path the chain stays where it is.
    if (!followedPath && map != nullptr && !map->MapPaths.empty()) {
        followedPath = map->MapPaths.front();
    }
    if (engine::BezierPath* path = followedPath.Get()) {
        path->pathChanged.Add(this, &FixedPathMovement::OnPathChanged);
    }
}

void FixedPathMovement::SetOnPath() {
    InitPath();
    const engine::BezierPath* path = followedPath.Get();
    if (path == nullptr) {
        return;
    }
    // With a PathOffset of 2, a path 200 long and three vehicles the start is 2 * 200 / 100 * 3 =
    // 12, so the vehicles begin at 12, 10 and 8.
    float start = PathOffset * path->Length() / kPercent * static_cast<float>(PositionRigidBody.size());
    for (const engine::Ref<Tarvo::VehicleController::VehicleBehaviour>& vehicle : PositionRigidBody) {
        if (vehicle) {
            SetPathForSingularObject(*vehicle, start);
        }
        start -= PathOffset;
    }
}

void FixedPathMovement::SetPathForSingularObject(Tarvo::VehicleController::VehicleBehaviour& vehicle,
                                                 float offset) {
    if (followedPath) {
        MoveBody(vehicle, offset);
    }
    DistanceTravelledList.push_back(offset);
}

// Needs followedPath to be set, which both callers check first. The rotation is returned even when
// the vehicle has no physicsCube, because PhysicsStep turns the sphere by it.
engine::Quat FixedPathMovement::MoveBody(Tarvo::VehicleController::VehicleBehaviour& vehicle,
                                         float distance) const {
    const engine::Quat rotation = followedPath->RotationAtDistance(distance, endOfPathInstruction);
    if (engine::RigidBody* cube = vehicle.physicsCube.Get()) {
        cube->MovePosition(followedPath->PointAtDistance(distance, endOfPathInstruction));
        cube->MoveRotation(rotation);
    }
    return rotation;
}

void FixedPathMovement::PhysicsStep() {
    if (!AIIsEnabled) {
        return;
    }
    // Runs before the path is checked, so the vicinity flags are kept up even for a car without a
    // path.
    BaseEnemyAI::PhysicsStep();
    const engine::BezierPath* path = followedPath.Get();
    const NewCarClass* owner = AIOwnerScript.Get();
    const Tarvo::VehicleController::VehicleBehaviour* ownVehicle =
        owner != nullptr ? owner->vehicleBehaviour.Get() : nullptr;
    if (path == nullptr || ownVehicle == nullptr) {
        return;
    }
    // A top speed of 20 on a path 300 long gives 60 units a second, so a full length takes 100 /
    // 20 = 5 seconds however long the path is.
    const float rate = ownVehicle->Settings().maxSpeed * path->Length() / kPercent;
    const std::size_t vehicles = std::min(DistanceTravelledList.size(), PositionRigidBody.size());
    for (std::size_t i = 0; i < vehicles; ++i) {
        DistanceTravelledList[i] += engine::Time::FixedDeltaTime() * rate;
        Tarvo::VehicleController::VehicleBehaviour* vehicle = PositionRigidBody[i].Get();
        if (vehicle == nullptr) {
            continue;
        }
        const engine::Quat rotation = MoveBody(*vehicle, DistanceTravelledList[i]);
        if (engine::RigidBody* sphere = vehicle->physicsSphere.Get()) {
            // The facing comes from turning the forward axis by the path's rotation. The speed is
            // this vehicle's own top speed, while the distance above advances at the owner's rate.
            sphere->SetVelocity(rotation * engine::axis::Forward * vehicle->Settings().maxSpeed);
            sphere->SetPosition(path->PointAtDistance(DistanceTravelledList[i], endOfPathInstruction));
            sphere->SetRotation(rotation);
        }
    }
}

void FixedPathMovement::OnPathChanged() {
    const engine::BezierPath* path = followedPath.Get();
    if (path == nullptr) {
        return;
    }
    const std::size_t vehicles = std::min(DistanceTravelledList.size(), PositionRigidBody.size());
    for (std::size_t i = 0; i < vehicles; ++i) {
        if (const Tarvo::VehicleController::VehicleBehaviour* vehicle = PositionRigidBody[i].Get()) {
            // A vehicle nearest to distance 40 with a PathOffset of 2 carries on from 42.
            DistanceTravelledList[i] =
                path->ClosestDistanceAlongPath(vehicle->Owner().Position()) + PathOffset;
        }
    }
}

void FixedPathMovement::Describe(engine::TypeBuilder<FixedPathMovement>& type) {
    type.Field("followedPath", &FixedPathMovement::followedPath)
        .Field("endOfPathInstruction", &FixedPathMovement::endOfPathInstruction)
        .Field("PathOffset", &FixedPathMovement::PathOffset)
        .Field("PositionRigidBody", &FixedPathMovement::PositionRigidBody);
}
