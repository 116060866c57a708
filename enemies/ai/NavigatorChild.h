#pragma once
// The child object of a computer car that carries its navigation agent. Each step it hands the
// agent the driving AI's movement target and puts itself back where it belongs on the car, so the
// agent only works out the desired direction along the navigation mesh.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshAgent.h"

class MovementAI;

class NavigatorChild : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NavigatorChild>& type);

    engine::Ref<engine::NavMeshAgent> meshAgent;
    engine::Ref<MovementAI> dataTarget;  // whose movement target the agent heads for
    engine::Vec3 defPosition{0.0f};      // its local position when it was made

    void WakeStep() override;
    void SetNavDestination();
};
