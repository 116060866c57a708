#pragma once
// The autopilot: drives the user's car of the running match through the input's scripted device,
// as a player at the keyboard would: full throttle toward the nearest live enemy, turning left or
// right while it lies off the bonnet, slow within its weapon's reach so that the shots fly where
// they are aimed, backing off what holds it still, and letting go when there is none. It presses a
// key only when its decision changes, so that a steady chase adds nothing to the script. It answers
// the wave mode's screens by tapping them once they have come to rest: the revive by the video when
// there is one, else by giving up once that wakes; the extra life it skips; the level-up's first card;
// the store it leaves; the game over it leaves by its return button once the tally has released it.
// In the tutorial it presses each tip's control: the continue button, the special button once the
// special is charged, or the drive pedal. It reports the waves a wave-mode run clears and how the run
// ends.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "hud/InGameGameOverUIScript.h"
#include "interfaces/modes/IWaveManager.h"

namespace engine {
class ScriptedInputDevice;
class SceneObject;
}  // namespace engine

class Autopilot : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Autopilot>& type);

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

    // The autopilot on a new object that stays across scene loads, with a scripted device of its own
    // installed as the game's input.
    static Autopilot& Start();

    void WakeStep() override;
    void FrameStep() override;

private:
    void PressTutorialTip();
    // Follows the running wave rules' cleared waves and their game over.
    void Watch();
    void ReportWave(int cleared);
    // Answers the screen that waits for the player, by a tap on its button: the revive by video (else
    // give up once that wakes), the extra life skipped, the level-up's first card once every card has
    // settled, the store left once its offers are out, the game over left once (its return button
    // released). Nothing while none is open and at rest.
    void AnswerScreens();
    void Tap(const engine::SceneObject& widget);
    // Holds the throttle or the reverse, steering toward a target `heading` degrees off.
    void Drive(bool throttle, bool reverse, float heading);
    // Presses or lets go of `key` when that changes it.
    void Hold(engine::Key key, bool down, bool& held);

    engine::ScriptedInputDevice* device_ = nullptr;
    bool throttle_ = false;
    bool reverse_ = false;
    bool left_ = false;
    bool right_ = false;
    float stuckSeconds_ = 0.0f;
    float backingSeconds_ = 0.0f;
    engine::Ref<IWaveManager> watched_;
    bool reportedEnd_ = false;
    engine::Ref<InGameGameOverUIScript> returnedFrom_;  // the game over whose return was tapped
    int tappedAt_ = -1;  // the device frame of the last tap, which the next waits out
};
