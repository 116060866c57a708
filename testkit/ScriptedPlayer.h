#pragma once
// A player for tests: drives the running engine through a scripted input device, one action at a
// time. Each action plays in the next frame and runs the frames it takes, so a test reads its effect
// right after the call.

#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/math/Math.h"

namespace testkit {

class ScriptedPlayer {
public:
    // Installs a fresh scripted device in the running engine.
    ScriptedPlayer();

    engine::ScriptedInputDevice& Script() const { return *script_; }

    // One frame each.
    void Press(const engine::Vec2& at, int pointer = 0);
    void Release(int pointer = 0);
    void HoldKey(engine::Key key);
    void ReleaseKey(engine::Key key);
    void HoldButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    void Type(const std::string& text);
    // Moves the pointer there in a straight line over `frames` frames, and runs them.
    void MoveTo(const engine::Vec2& to, int frames = 1, int pointer = 0);
    // Press and release, two frames.
    void Tap(const engine::Vec2& at, int pointer = 0);

    // The centre of the widget's rectangle on the screen.
    static engine::Vec2 CentreOf(const engine::SceneObject& widget);

private:
    engine::ScriptedInputDevice* script_;
};

}  // namespace testkit
