#pragma once
// The autopilot: plays the game through the input's scripted device, as a player would. It answers
// the first start's name prompt (StartUpScreens), picks the stage on the menu's home screen and
// presses play (HomeScreen), drives the user's car of the running match (CarDriver), answers the
// screens that wait for the player by tapping them (InRunScreens), presses the tutorial's tips
// (TutorialTips), leaves a match through its pause menu when asked to (PauseExit) and reports the
// waves a wave-mode run clears and how the run ends (WaveRunReport).

#include <optional>
#include <string>

#include "autoplay/CarDriver.h"
#include "autoplay/HomeScreen.h"
#include "autoplay/InRunScreens.h"
#include "autoplay/PauseExit.h"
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

    // The stage the home screen is stepped to before play; the game's first while none is set.
    void WantStage(std::string id) { home_.WantStage(std::move(id)); }

    void WakeStep() override;
    void FrameStep() override;

    // Leaves the running match through its pause menu, or the next one once it has started; the run
    // stays unrecorded, as the game leaves it.
    void LeaveMatch() { pauseExit_.Ask(); }

private:
    std::optional<Taps> taps_;
    std::optional<CarDriver> driver_;
    HomeScreen home_;
    StartUpScreens startUp_;
    InRunScreens screens_;
    PauseExit pauseExit_;
    WaveRunReport report_;
};
