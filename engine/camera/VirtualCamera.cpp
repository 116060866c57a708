/*
 * Places a rig from its targets and enters it with the camera brain, which calls UpdateRig on the
 * live rig. The position is settled first and the rotation after it, so the rig aims from where it
 * stands this frame.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/content/TypeRegistry.h"

namespace engine {
namespace {

// The damping time closes all but this share of a gap.
constexpr float kDampedResidue = 0.01f;

}  // namespace

bool VirtualCamera::IsLive() const {
    return CameraBrain::Get().LiveCamera() == this;
}

void VirtualCamera::EnableStep() {
    CameraBrain::Get().Enlist(*this);
}

void VirtualCamera::DisableStep() {
    CameraBrain::Get().Dismiss(*this);
}

void VirtualCamera::UpdateRig(float deltaSeconds, bool cut) {
    SceneObject& rig = Owner();
    if (const SceneObject* target = follow.Get()) {
        const Vec3 wanted = target->Position() + followOffset;
        if (cut || damping <= 0.0f) {
            rig.SetPosition(wanted);
        } else {
            // The share left after a step is 0.01^(delta / damping), which makes the result
            // independent of frame rate for a still target. With damping 1, a step of 0.5 leaves
            // 0.1 of the gap and a second leaves 0.01; a step of 0 moves nothing.
            rig.SetPosition(
                Lerp(rig.Position(), wanted, 1.0f - std::pow(kDampedResidue, deltaSeconds / damping)));
        }
    }
    if (const SceneObject* target = lookAt.Get()) {
        const Vec3 toTarget = target->Position() - rig.Position();
        // Closer than about 0.0001 units there is no usable direction, so the rotation stays as it
        // was.
        if (SqrMagnitude(toTarget) > 1e-8f) {
            rig.SetRotation(LookRotation(toTarget));
        }
    }
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("damping", &VirtualCamera::damping)
        .Field("fieldOfView", &VirtualCamera::fieldOfView, NonZero)
        .Field("noise", &VirtualCamera::noise);
}

}  // namespace engine
