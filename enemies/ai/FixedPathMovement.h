#pragma once
// Moves a chain of vehicles along a fixed path of the arena instead of steering them: each physics
// step every vehicle is placed at its travelled distance along the path, its body turned along it
// and its rolling sphere set to match. The whole chain moves at the owner's rate: its settings' top
// speed read as a percentage of the path's length per second. As a BaseEnemyAI it also keeps the
// attack target and the vicinity flags that the owner's attacks read.

#include <vector>

#include "combat/vehicle/VehicleBehaviour.h"
#include "enemies/ai/BaseEnemyAI.h"
#include "engine/ai/BezierPath.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"

class FixedPathMovement : public BaseEnemyAI {
public:
    static void Describe(engine::TypeBuilder<FixedPathMovement>& type);

    engine::Ref<engine::BezierPath> followedPath;  // from content, or the current map's first path
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    float PathOffset = 0.0f;  // spacing of the vehicles along the path, and the factor of the start
    std::vector<float> DistanceTravelledList;  // one distance a vehicle, in chain order
    std::vector<engine::Ref<Tarvo::VehicleController::VehicleBehaviour>> PositionRigidBody;  // the chain

    void CustomAIAwake(float range) override;
    void PhysicsStep() override;

    // Puts the chain on the path: the first vehicle furthest along it, each next one PathOffset
    // behind.
    void SetOnPath();
    // Takes the current map's first path when none is set, and follows its changes.
    void InitPath();
    void SetPathForSingularObject(Tarvo::VehicleController::VehicleBehaviour& vehicle, float offset);
    // The path changed: each vehicle carries on from its nearest distance along the new one.
    void OnPathChanged();

private:
    // Moves the vehicle's body to where the path stands at `distance`, turned along it; the rotation.
    engine::Quat MoveBody(Tarvo::VehicleController::VehicleBehaviour& vehicle, float distance) const;
};
