#pragma once
// Small components that turn scene objects: a seeker spinning about the vertical axis, an object
// turning toward a target in the ground plane, and a virtual camera pointed at its target.

#include "engine/camera/VirtualCamera.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

// Spins its object about the world's vertical axis.
class RotateSeeker : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateSeeker>& type);

    float Speed = 20.0f;                     // degrees a second
    engine::Ref<engine::SceneObject> trans;  // its own object, taken at its first frame

    void StartStep() override;
    void FrameStep() override;
};

// Turns its object at once to face its target across the ground.
class RotateTowards : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RotateTowards>& type);

    engine::Ref<engine::SceneObject> target;

    void FrameStep() override;
};

// Points the virtual camera on its object at its target, to follow and to look at.
class VCamTargetAssigner : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VCamTargetAssigner>& type);

    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::VirtualCamera> virtualCamera;  // on the same object, taken at its first frame

    void StartStep() override;
};
