#pragma once
// The camera the scene is seen through. Nothing is drawn: it is a pose, a lens and the projection
// that tells what it sees. While a virtual camera is live, the camera brain moves the main camera to
// it after the late frame steps.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Camera : public Component {
public:
    static void Describe(TypeBuilder<Camera>& type);

    float fieldOfView = 60.0f;    // vertical, degrees
    float aspect = 16.0f / 9.0f;  // width over height

    // The first live camera tagged "MainCamera", in the order they were switched on; null when none.
    static Camera* Main();

    // Where a world point lies in the view: x and y run from 0 to 1 across it (0, 0 at the bottom
    // left), z is its distance in front of the camera along the camera's forward axis, negative
    // behind it. Points behind the camera project mirrored, as with any perspective division.
    Vec3 WorldToViewportPoint(const Vec3& worldPoint) const;

    void EnableStep() override;
    void DisableStep() override;
};

}  // namespace engine
