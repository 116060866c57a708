/*
 * Finds the main camera once at the start and turns the object toward it every frame.
 */
#include "hud/LookAtCamera.h"

#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"

void LookAtCamera::StartStep() {
    originalZ = Owner().LocalEulerAngles().z;
    // Outside a match the target stays unset and FrameStep does nothing.
    if (IGameManager::Instance() != nullptr) {
        engine::Camera* camera = engine::Camera::Main();
        target = camera != nullptr ? &camera->Owner() : nullptr;
    }
}

void LookAtCamera::FrameStep() {
    if (!target) {
        return;
    }
    Owner().LookAt(target->Position());
    // LookAt may change the roll, so it is put back afterwards.
    if (lockZAxis && originalZ) {
        engine::Vec3 angles = Owner().LocalEulerAngles();
        angles.z = *originalZ;
        Owner().SetLocalEulerAngles(angles);
    }
}

void LookAtCamera::Describe(engine::TypeBuilder<LookAtCamera>& type) {
    type.Field("lockZAxis", &LookAtCamera::lockZAxis);
}
