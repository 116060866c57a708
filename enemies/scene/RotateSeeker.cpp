/*
 * Turns objects and aims a camera, each component working from its own references. The two
 * rotating components act every frame, so they follow changes to their speed or target, while the
 * camera's target is handed over once, at the first frame.
 */
#include "enemies/scene/RotateSeeker.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"

void RotateSeeker::StartStep() {
    trans = Owner();
}

void RotateSeeker::FrameStep() {
    if (engine::SceneObject* turned = trans.Get()) {
        // Scaling by the frame time keeps the rate steady: at 20 degrees a second, a frame of 0.05
        // seconds turns it 1 degree.
        turned->Rotate({0.0f, Speed * engine::Time::DeltaTime(), 0.0f}, true);
    }
}

void RotateTowards::FrameStep() {
    const engine::SceneObject* aim = target.Get();
    if (aim == nullptr) {
        return;
    }
    const engine::Vec3 toward = aim->Position() - Owner().Position();
    // Height is dropped, so a target straight above or below leaves no direction to face, and the
    // old heading stays.
    if (toward.x != 0.0f || toward.z != 0.0f) {
        Owner().SetForward({toward.x, 0.0f, toward.z});
    }
}

void VCamTargetAssigner::StartStep() {
    virtualCamera = GetComponent<engine::VirtualCamera>();
    engine::VirtualCamera* camera = virtualCamera.Get();
    if (camera != nullptr && target) {
        camera->follow = target;
        camera->lookAt = target;
    }
}

void RotateSeeker::Describe(engine::TypeBuilder<RotateSeeker>& type) {
    type.Field("Speed", &RotateSeeker::Speed);
}

void RotateTowards::Describe(engine::TypeBuilder<RotateTowards>& type) {
    type.Field("target", &RotateTowards::target);
}

void VCamTargetAssigner::Describe(engine::TypeBuilder<VCamTargetAssigner>& type) {
    type.Field("target", &VCamTargetAssigner::target);
}
