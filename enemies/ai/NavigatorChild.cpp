/*
 * Hands the driver's movement target to the navigation agent, then puts this child back at the
 * local position recorded at wake, so the agent's own movement does not carry it away from the
 * car.
 */
#include "enemies/ai/NavigatorChild.h"

#include "enemies/ai/MovementAI.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

void NavigatorChild::WakeStep() {
    defPosition = Owner().LocalPosition();
}

void NavigatorChild::SetNavDestination() {
    const MovementAI* driver = dataTarget.Get();
    const engine::SceneObject* target = driver != nullptr ? driver->movementTarget.Get() : nullptr;
    // Without a driver or a target the agent keeps its last destination.
    if (target == nullptr) {
        return;
    }
    if (engine::NavMeshAgent* agent = meshAgent.Get()) {
        agent->SetDestination(target->Position());
    }
    Owner().SetLocalPosition(defPosition);
}

void NavigatorChild::Describe(engine::TypeBuilder<NavigatorChild>& type) {
    type.Field("meshAgent", &NavigatorChild::meshAgent, engine::Required)
        .Field("dataTarget", &NavigatorChild::dataTarget, engine::Required);
}
