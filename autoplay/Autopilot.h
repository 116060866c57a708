#pragma once
// The autopilot: plays the game through the input's scripted device, as a player would. It answers
// the first start's name prompt (StartUpScreens), drives the user's car of the running match
// (CarDriver), answers the screens that wait for the player by tapping them (InRunScreens), presses
// the tutorial's tips (TutorialTips) and reports the waves a wave-mode run clears and how the run
// ends (WaveRunReport).

#include <optional>

#include "autoplay/CarDriver.h"
#include "autoplay/InRunScreens.h"
#include "autoplay/StartUpScreens.h"
#include "autoplay/Taps.h"
#include "autoplay/WaveRunReport.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"

class Autopilot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Autopilot>& type);

    // The autopilot on a new object that stays across scene loads, with a scripted device of its own
    // installed as the game's input unless the game already reads one.
    static Autopilot& Start();

    void WakeStep() override;
    void FrameStep() override;

private:
    std::optional<Taps> taps_;
    std::optional<CarDriver> driver_;
    StartUpScreens startUp_;
    InRunScreens screens_;
    WaveRunReport report_;
};
