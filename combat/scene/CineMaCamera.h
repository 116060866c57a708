#pragma once
// A camera rig of a match: a virtual camera that follows and faces its target, with the noise
// channel through which hits shake it (its amplitude gain is the shake's strength; 0 is at rest).

#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class CineMaCamera : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CineMaCamera>& type);

    engine::Ref<engine::VirtualCamera> mainCamera;
    float defaultFov = 35.0f;  // vertical degrees; nothing reads it

    // Points the camera at `target` (follow and look-at) and keeps its noise channel.
    void Initialize(engine::SceneObject& target);
    // The noise channel kept by Initialize; null before, or once its camera is gone.
    engine::CameraNoise* noiseVar() const;

private:
    engine::Ref<engine::VirtualCamera> noiseCamera_;  // whose channel noiseVar gives
};
