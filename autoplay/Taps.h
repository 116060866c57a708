#pragma once
// The autopilot's hands on the screen: taps on shown widgets, played into the scripted input device
// the game reads. A tap takes a frame down and the next one up, and the next tap waits for the frame
// after, so that the interface sees each press on its own. A press may also be held, as on a pedal,
// until it is let go; no tap comes while it is held. Typing and a key pressed take their turn as a
// tap does.

#include <string>

#include "engine/core/Object.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {
class ScriptedInputDevice;
class SceneObject;
class Button;
}  // namespace engine

class Taps {
public:
    // The device the game reads, taken over when it is a scripted one (a test's, or the game's
    // --input) so that both play into the same frames, else a new scripted device installed in its
    // place.
    static engine::ScriptedInputDevice& TakeOverInput();

    explicit Taps(engine::ScriptedInputDevice& device) : device_(device) {}

    engine::ScriptedInputDevice& Device() { return device_; }
    // True once the last tap has been let go of and no press is held.
    bool Free() const;
    // Presses the centre of `widget`'s screen rectangle and lets go a frame later.
    void Tap(const engine::SceneObject& widget);
    // Presses the centre of `widget`'s screen rectangle and keeps it down.
    void Hold(const engine::SceneObject& widget);
    bool Holding() const { return holding_; }
    // Lets go of the held press.
    void LetGo();
    // Types `text` into whatever is selected.
    void Type(std::string text);
    // Presses `key` for a frame.
    void PressKey(engine::Key key);

    // A button shown, in an active branch of the tree, that takes presses.
    static bool Pressable(const engine::Button* button);

private:
    static engine::Vec2 Centre(const engine::SceneObject& widget);

    engine::ScriptedInputDevice& device_;
    int tappedAt_ = -1;  // the device frame of the last action, which the next waits out
    bool holding_ = false;
};
