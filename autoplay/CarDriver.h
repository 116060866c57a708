#pragma once
// The autopilot at the wheel of the user's car, through the keys of the scripted input device, as a
// player at the keyboard would drive: toward the nearest enemy its shots can hurt (a shielded one only
// when nothing else is left), then round it at a distance within its weapon's reach, slow enough that
// the shots fly where they are aimed, as the gun turns on its own. It keeps clear of enemies that
// come too close, steers off walls and obstacles it is heading into, backs off what holds it still,
// and lets go when there is no enemy. It presses a key only when its decision changes, so that a
// steady chase adds nothing to the script.

#include <utility>
#include <vector>

#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {
class ScriptedInputDevice;
}  // namespace engine

class NewCarClass;
class NewPlayerCar;

class CarDriver {
public:
    // Degrees off the car's heading within which it drives straight on.
    float straightAhead = 8.0f;
    // A target nearer than this and more than `wideTurn` degrees off is left to come into view.
    float turningRadius = 15.0f;
    float wideTurn = 60.0f;
    // Within this share of its weapon's range the car circles the target, at no more than
    // `firingSpeed` units a second.
    float reachShare = 0.7f;
    float firingSpeed = 3.0f;
    // Inside its weapon's range it brakes above this speed, and before, closing in faster, where it
    // would come within reach of the target, or to the place it waits at, any faster; with the brake
    // down it loses about `brakingDeceleration` units a second each second.
    float brakingSpeed = 8.0f;
    float brakingDeceleration = 12.0f;
    // Enemies nearer than this push the car's way off them.
    float keepAway = 7.0f;
    // Metres ahead, and degrees either side, that the car looks for walls and obstacles.
    float lookAhead = 7.0f;
    float lookAside = 35.0f;
    // A target whose health does not drop for `giveUpTime` seconds of the chase is left for as
    // long, while there is another.
    float giveUpTime = 20.0f;
    // A target out of reach going faster than this is waited for, within `ambushSpot` metres of the
    // place its way came nearest the car.
    float ambushSpeed = 15.0f;
    float ambushSpot = 4.0f;
    // Held below `stuckSpeed` for `stuckTime` seconds with the throttle down, it backs off for
    // `backOffTime` seconds.
    float stuckSpeed = 0.5f;
    float stuckTime = 1.0f;
    float backOffTime = 1.5f;

    explicit CarDriver(engine::ScriptedInputDevice& device) : device_(device) {}

    // One frame's decision for the running match's user car; lets go of everything without one.
    void Step();

private:
    // Keeps the chase's record of `target`: since when its health last dropped, and its way.
    void Follow(const NewCarClass* target);
    float TargetSpeed() const;
    engine::Vec3 NearestOnTrack(const engine::Vec3& position) const;
    // The way the car wants to go on the ground, toward or round `target`.
    engine::Vec3 Course(const NewPlayerCar& car, const NewCarClass& target, bool inReach);
    // `heading`, or a turn off the wall or obstacle the car is heading into.
    float OffObstacles(const NewPlayerCar& car, float heading);
    // Whether a car closing in on a place `distance` away at `closing` units a second must brake to
    // come within `within` of it no faster than `brakingSpeed`.
    bool MustBrake(float closing, float distance, float within) const;
    // Holds the throttle or the reverse, steering toward a target `heading` degrees off.
    void Drive(bool throttle, bool reverse, float heading);
    // Presses or lets go of `key` when that changes it.
    void Hold(engine::Key key, bool down, bool& held);

    engine::ScriptedInputDevice& device_;
    bool throttle_ = false;
    bool reverse_ = false;
    bool left_ = false;
    bool right_ = false;
    float circling_ = 1.0f;  // the way round the target: 1 one way, -1 the other
    bool blocked_ = false;   // a wall or an obstacle lay ahead last frame
    float stuckSeconds_ = 0.0f;
    float backingSeconds_ = 0.0f;
    const NewCarClass* chased_ = nullptr;
    float chasedHealth_ = 0.0f;
    float chasedSince_ = 0.0f;
    float nextSample_ = 0.0f;
    std::vector<engine::Vec3> track_;                            // the chased target's way, oldest first
    std::vector<std::pair<const NewCarClass*, float>> givenUp_;  // targets left, until when
};
