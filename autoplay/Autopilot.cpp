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
    // A tip's answer comes first: the tutorial's revive screen is answered by its tip.
    TutorialTips::Press(*taps_);
    if (taps_->Free()) {
        startUp_.Answer(*taps_);
        home_.Answer(*taps_);  // the start-up, the menu and the match never show at once
        screens_.Answer(*taps_);
    }
    pauseExit_.Step(*taps_);
    driver_->Step();
}

void Autopilot::Describe(engine::TypeBuilder<Autopilot>& /*type*/) {}
