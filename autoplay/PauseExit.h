#pragma once
// The autopilot's way out of a match before its end, as a player leaves one: the match's pause
// button, then, once the pause menu has come to rest, its return (the wave mode's way home, the
// versus panel's early exit). The game records no run that is left this way, and neither does this.

class Taps;

class PauseExit {
public:
    // Leaves the running match, or the next one once it has started when none is running yet.
    void Ask() { asked_ = true; }

    // The next tap on the way out while asked and the hands are free: the pause button while the
    // match takes a pause (started, no screen open), the return once the menu rests.
    void Step(Taps& taps);

private:
    bool asked_ = false;
};
