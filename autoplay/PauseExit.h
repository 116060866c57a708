#pragma once
// The autopilot's way out of a match before its end, as a player leaves one: the match's pause
// button, then, once the pause menu has come to rest, its return (the wave mode's way home, the
// versus panel's early exit). The game records no run that is left this way, and neither does this.

#include "engine/core/Object.h"
#include "interfaces/modes/IGameManager.h"

class Taps;

class PauseExit {
public:
    // Leaves the running match, or the next one once it has started when none is running yet. A
    // match that ends otherwise meanwhile ends the request with it.
    void Ask();

    // The next tap on the way out while asked and the hands are free: the pause button while the
    // match takes a pause (started, no screen open), the return once the menu rests.
    void Step(Taps& taps);

private:
    bool asked_ = false;
    bool tied_ = false;  // the request is for `leaving_`, set once a match runs
    engine::Ref<IGameManager> leaving_;
};
