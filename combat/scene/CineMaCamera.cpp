/*
 * Aims a virtual camera at a target and hands out that camera's noise channel for shaking.
 */
#include "combat/scene/CineMaCamera.h"

#include "engine/content/TypeRegistry.h"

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
    // Looked up through the reference on each call, so no pointer into a destroyed camera is kept.
    engine::VirtualCamera* camera = noiseCamera_.Get();
    return camera != nullptr ? &camera->noise : nullptr;
}

void CineMaCamera::Describe(engine::TypeBuilder<CineMaCamera>& type) {
    type.Field("mainCamera", &CineMaCamera::mainCamera).Field("defaultFov", &CineMaCamera::defaultFov);
}
