#include "autoplay/Autopilot.h"

#include "autoplay/TutorialTips.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"

Autopilot& Autopilot::Start() {
    engine::SceneObject& root = engine::SceneObject::Create("Autopilot");
    root.KeepAcrossLoads();
    return root.AddComponent<Autopilot>();
}

void Autopilot::WakeStep() {
    engine::ScriptedInputDevice& device = Taps::TakeOverInput();
    taps_.emplace(device);
    driver_.emplace(device);
}

void Autopilot::FrameStep() {
    report_.Watch();
    if (taps_->Free()) {
        home_.Answer(*taps_);  // the menu and the match never show at once: one tap a frame at most
        screens_.Answer(*taps_);
    }
    pauseExit_.Step(*taps_);
    TutorialTips::Press();
    driver_->Step();
}

void Autopilot::Describe(engine::TypeBuilder<Autopilot>& /*type*/) {}
