#pragma once
// The autopilot at the wheel of the user's car, through the keys of the scripted input device, as a
// player at the keyboard would drive: full throttle toward the nearest live enemy, turning left or
// right while it lies off the bonnet, slow within its weapon's reach so that the shots fly where they
// are aimed, backing off what holds it still, and letting go when there is none. It presses a key
// only when its decision changes, so that a steady chase adds nothing to the script.

#include "engine/input/Key.h"

namespace engine {
class ScriptedInputDevice;
}  // namespace engine

class CarDriver {
public:
    // Degrees off the car's heading within which it drives straight on.
    float straightAhead = 8.0f;
    // A target nearer than this and more than `wideTurn` degrees off is left to come into view.
    float turningRadius = 15.0f;
    float wideTurn = 60.0f;
    // Within this share of its weapon's range the car keeps to `firingSpeed`, units a second.
    float reachShare = 0.7f;
    float firingSpeed = 3.0f;
    // Held below `stuckSpeed` for `stuckTime` seconds with the throttle down, it backs off for
    // `backOffTime` seconds.
    float stuckSpeed = 0.5f;
    float stuckTime = 1.0f;
    float backOffTime = 1.5f;

    explicit CarDriver(engine::ScriptedInputDevice& device) : device_(device) {}

    // One frame's decision for the running match's user car; lets go of everything without one.
    void Step();

private:
    // Holds the throttle or the reverse, steering toward a target `heading` degrees off.
    void Drive(bool throttle, bool reverse, float heading);
    // Presses or lets go of `key` when that changes it.
    void Hold(engine::Key key, bool down, bool& held);

    engine::ScriptedInputDevice& device_;
    bool throttle_ = false;
    bool reverse_ = false;
    bool left_ = false;
    bool right_ = false;
    float stuckSeconds_ = 0.0f;
    float backingSeconds_ = 0.0f;
};
