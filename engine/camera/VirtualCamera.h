#pragma once
// A virtual camera: a rig that places itself by its targets, and that the camera brain copies to
// the main camera while it is the live one (the highest priority among those switched on; of equal
// priorities, the one switched on last).
//
// Kept simple: the rig keeps `followOffset` (in world axes, so it does not swing round with the
// followed object) from `follow`, closing the gap with `damping`, and turns to face `lookAt`
// at once. Without a follow target it stays where it is put; without a look-at target it keeps its
// rotation. The rig itself never shakes: the noise goes on top, onto the main camera only.

#include <cstdint>

#include "engine/camera/CameraNoise.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

class VirtualCamera : public Component {
public:
    static void Describe(TypeBuilder<VirtualCamera>& type);

    int priority = 10;
    Ref<SceneObject> follow;    // the rig keeps its offset to this object
    Ref<SceneObject> lookAt;    // the rig faces this object
    Vec3 followOffset{0.0f};    // metres from `follow`, world axes
    float damping = 0.0f;       // seconds to close 99% of a gap to the followed place; 0 keeps it exact
    float fieldOfView = 60.0f;  // vertical degrees given to the main camera while live
    CameraNoise noise;          // the shake channel

    // True when the brain chose it at the end of the last frame.
    bool IsLive() const;

    void EnableStep() override;
    void DisableStep() override;

private:
    friend class CameraBrain;

    // Places and turns the rig for this frame; a cut (the rig has just become live) jumps to the
    // followed place.
    void UpdateRig(float deltaSeconds, bool cut);

    std::uint64_t switchedOn_ = 0;  // the brain's count when it was last switched on
};

}  // namespace engine
