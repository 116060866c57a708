#include "combat/scene/CineMaCamera.h"

void CineMaCamera::Initialize(engine::SceneObject& target) {
    engine::VirtualCamera* camera = mainCamera.Get();
    if (camera == nullptr) {
        return;
    }
    camera->follow = target;
    camera->lookAt = target;
    noiseCamera_ = camera;
}

engine::CameraNoise* CineMaCamera::noiseVar() const {
    engine::VirtualCamera* camera = noiseCamera_.Get();
    return camera != nullptr ? &camera->noise : nullptr;
}
