#pragma once
// Picks the live virtual camera and moves the main camera to it. It runs at the systems' end of
// the frame, after every late frame step, so the rigs see where their targets ended up this frame.
//
// The live rig is the highest priority among the virtual cameras that are switched on; of equal
// priorities, the one switched on last. A change of live rig cuts: the new one jumps to its place.
// The main camera then takes the rig's pose with the rig's noise on top, and the rig's field of
// view. Damping and noise run on game time, so both hold still while the time scale is 0.

#include <cstdint>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace engine {

class CameraBrain final : public EngineSystem {
public:
    // The running engine's brain, made when first needed.
    static CameraBrain& Get();

    // The rig chosen at the end of the last frame, or null.
    VirtualCamera* LiveCamera() const { return live_.Get(); }
    // The first live camera tagged "MainCamera", in the order they were switched on.
    Camera* MainCamera() const;

    void EndFrame() override;

private:
    friend class Camera;
    friend class VirtualCamera;

    void Enlist(VirtualCamera& rig);
    void Dismiss(VirtualCamera& rig);
    void Enlist(Camera& camera);
    void Dismiss(Camera& camera);
    VirtualCamera* ChooseLive() const;

    std::vector<Ref<VirtualCamera>> rigs_;
    std::vector<Ref<Camera>> cameras_;
    Ref<VirtualCamera> live_;
    std::uint64_t switchCount_ = 0;
};

}  // namespace engine
