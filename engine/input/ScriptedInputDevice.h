#pragma once
// A device that plays a timeline: what a player would do, frame by frame, for tests and headless runs.
// Frames count the device's own samples, the first being frame 0; the steps of a frame play in the
// order they were given.
//
// A script file (the game's --input FILE) is the same timeline in JSON:
//
//     {"steps": [
//       {"frame": 0, "key": "D", "action": "down"},                    // "up" lets it go
//       {"frame": 0, "pointer": 0, "action": "down", "at": [200, 150]},
//       {"frame": 5, "pointer": 0, "action": "drag", "to": [420, 150], "frames": 10},
//       {"frame": 20, "pointer": 0, "action": "up"},
//       {"frame": 0, "stick": "DrivingJoystick", "vector": [1, 0]},    // [0, 0] lets it go
//       {"frame": 0, "button": "DriveButton", "action": "hold"},       // "release" lets it go
//       {"frame": 30, "type": "Brackwyn"}
//     ]}
//
// A pointer is named by a whole number of 0 or more, so that several touch the screen at once; a drag
// moves it in a straight line and reaches its end `frames` frames after it starts. Screen points are
// in screen units from the bottom left.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

class ScriptedInputDevice final : public InputDevice {
public:
    // The script in `file`; null, with `error` naming the file and the step, when it cannot be read.
    static std::unique_ptr<ScriptedInputDevice> Load(const std::filesystem::path& file, std::string& error);
    // The same from a parsed document; `source` names it in errors.
    static std::unique_ptr<ScriptedInputDevice> FromJson(const nlohmann::json& document,
                                                         std::string_view source, std::string& error);

    // The timeline, step by step; each returns the device so that steps chain.
    ScriptedInputDevice& KeyDown(int frame, Key key);
    ScriptedInputDevice& KeyUp(int frame, Key key);
    ScriptedInputDevice& PointerDown(int frame, const Vec2& at, int pointer = 0);
    ScriptedInputDevice& Drag(int frame, const Vec2& to, int frames, int pointer = 0);
    ScriptedInputDevice& PointerUp(int frame, int pointer = 0);
    ScriptedInputDevice& Stick(int frame, std::string name, const Vec2& vector);
    ScriptedInputDevice& HoldButton(int frame, std::string name);
    ScriptedInputDevice& ReleaseButton(int frame, std::string name);
    ScriptedInputDevice& Type(int frame, std::string text);

    void Sample(InputSystem& input) override;

    // The frame the next sample plays.
    int Frame() const { return frame_; }
    // True once every step has played and no drag is under way.
    bool Finished() const;

private:
    enum class Kind { KeyDown, KeyUp, PointerDown, Drag, PointerUp, Stick, HoldButton, ReleaseButton, Type };
    struct Step {
        int frame = 0;
        Kind kind = Kind::KeyDown;
        Key key = Key::A;
        int pointer = 0;
        Vec2 point{0.0f};  // where a pointer goes down or a drag ends, or a stick's vector
        int frames = 1;    // a drag's length
        std::string name;  // a stick's or a button's, or the typed text
    };
    struct PointerTrack {
        Vec2 position{0.0f};
        bool down = false;
        Vec2 dragFrom{0.0f};
        Vec2 dragTo{0.0f};
        int dragStart = 0;
        int dragFrames = 0;  // 0: not dragging
    };

    static Step At(int frame, Kind kind);
    ScriptedInputDevice& Add(Step step);
    void Play(const Step& step, InputSystem& input);

    std::vector<Step> steps_;  // in frame order, steps of one frame in the order given
    std::size_t next_ = 0;
    int frame_ = 0;
    std::map<int, PointerTrack> pointers_;
};

}  // namespace engine
