#pragma once
// Switches a car's exhaust and skid effects on while it slides: grounded, fast, and moving at an angle
// to where its model points (or fast and grounded at all with alwaysSmoke).

#include <vector>

#include "combat/vehicle/VehicleBehaviour.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TrailRenderer.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"

namespace Tarvo::VehicleController {

class VehicleEffects : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleEffects>& type);

    bool alwaysSmoke = false;          // emit whenever grounded and fast enough, sliding or not
    float skidSpeedThreshold = 1.25f;  // the squared speed must exceed MaxSpeed / this
    float skidAngleThreshold = 20.0f;  // degrees between motion and heading above which the car slides

    // Found at creation: the controller on this object, and every emitter and trail on the object and
    // its active children.
    engine::Ref<VehicleBehaviour> vehicleBehaviour;
    std::vector<engine::Ref<engine::ParticleSystem>> exhaustEffect;
    std::vector<engine::Ref<engine::TrailRenderer>> trails;
    bool shouldEmmit = false;  // the last late-frame step's decision

    void WakeStep() override;
    void FrameStep() override;
    void LateFrameStep() override;

private:
    void GetRequiredComponents();
    void UpdateEmitting();
    void Effects();
    void Exhaust();
    void Trail();
};

}  // namespace Tarvo::VehicleController
