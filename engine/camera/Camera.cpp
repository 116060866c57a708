#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraBrain.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// Depth used for points on the camera's own plane, so that they land far outside the view
// instead of dividing by zero.
constexpr float kPlaneDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() {
    return CameraBrain::Get().MainCamera();
}

Vec3 Camera::WorldToViewportPoint(const Vec3& worldPoint) const {
    const SceneObject& view = Owner();
    const Vec3 local = glm::inverse(view.Rotation()) * (worldPoint - view.Position());
    const float depth = std::abs(local.z) < kPlaneDepth ? std::copysign(kPlaneDepth, local.z) : local.z;
    const float halfHeight = std::tan(fieldOfView * 0.5f * Deg2Rad);
    return {0.5f + 0.5f * local.x / (depth * halfHeight * aspect),
            0.5f + 0.5f * local.y / (depth * halfHeight), local.z};
}

void Camera::EnableStep() {
    CameraBrain::Get().Enlist(*this);
}

void Camera::DisableStep() {
    CameraBrain::Get().Dismiss(*this);
}

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView, NonZero).Field("aspect", &Camera::aspect, NonZero);
}

}  // namespace engine
