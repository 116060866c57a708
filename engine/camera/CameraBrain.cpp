/*
 * Turns the set of switched-on rigs into one pose for the main camera, once a frame. Camera
 * components enter and leave two lists through Enlist and Dismiss, and EndFrame works from those
 * lists. Its order matters: the rig is chosen, placed and its noise clock advanced before its pose
 * is read, so the main camera gets this frame's values.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/core/Time.h"

namespace engine {
namespace {

// Drops `item` from a list of enlisted components, and any that have gone meanwhile.
template <class T>
void Forget(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&item](const Ref<T>& held) { return !held || held == &item; });
}

}  // namespace

CameraBrain& CameraBrain::Get() {
    return Engine::Get().OwnedSystem<CameraBrain>();
}

Camera* CameraBrain::MainCamera() const {
    for (const Ref<Camera>& camera : cameras_) {
        if (camera && camera->IsActiveAndEnabled() && camera->Owner().CompareTag("MainCamera")) {
            return camera.Get();
        }
    }
    return nullptr;
}

void CameraBrain::EndFrame() {
    VirtualCamera* live = ChooseLive();
    // Compared before live_ is overwritten; the other way round no change would show, and a new
    // rig would glide in under its damping.
    const bool cut = live != live_.Get();
    live_ = live;
    if (live == nullptr) {
        return;
    }
    const float deltaSeconds = Time::DeltaTime();
    // Rig and noise move on even without a main camera, so one that appears later takes up the
    // current pose.
    live->UpdateRig(deltaSeconds, cut);
    live->noise.Advance(deltaSeconds);
    Camera* main = MainCamera();
    if (main == nullptr) {
        return;
    }
    const SceneObject& rig = live->Owner();
    const Quat rotation = rig.Rotation();
    main->Owner().SetPositionAndRotation(rig.Position() + rotation * live->noise.PositionOffset(),
                                         rotation * Euler(live->noise.RotationOffset()));
    main->fieldOfView = live->fieldOfView;
}

void CameraBrain::Enlist(VirtualCamera& rig) {
    // Counts up before storing, so of two rigs with priority 10 and counts 3 and 5, ChooseLive
    // takes the one with 5.
    rig.switchedOn_ = ++switchCount_;
    rigs_.emplace_back(rig);
}

void CameraBrain::Dismiss(VirtualCamera& rig) {
    Forget(rigs_, rig);
}

void CameraBrain::Enlist(Camera& camera) {
    cameras_.emplace_back(camera);
}

void CameraBrain::Dismiss(Camera& camera) {
    Forget(cameras_, camera);
}

VirtualCamera* CameraBrain::ChooseLive() const {
    VirtualCamera* chosen = nullptr;
    for (const Ref<VirtualCamera>& held : rigs_) {
        VirtualCamera* rig = held.Get();
        if (rig == nullptr || !rig->IsActiveAndEnabled()) {
            continue;
        }
        if (chosen == nullptr || rig->priority > chosen->priority ||
            (rig->priority == chosen->priority && rig->switchedOn_ > chosen->switchedOn_)) {
            chosen = rig;
        }
    }
    return chosen;
}

}  // namespace engine
