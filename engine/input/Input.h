#pragma once
// What the player holds and touches: keys, pointers (touches or a mouse), typed text, and named axes
// and buttons.
//
// The engine samples input once a frame, in the frame's input step (Engine.h): the device reports
// what it holds now, and the system works out what changed since the last frame (a key gone down, a
// pointer that began or ended). Everything read during the frame's steps is that one sample.
//
// Named axes and buttons are not a device's own: on-screen controls write them as they are dragged
// and pressed (the touch controls of engine/ui), and a device may write them too (a script sets a
// stick's vector or holds a button). A value stays as it was last written. A stick is a pair of
// axes under one name, defined by the control that writes them.
//
// The device is the null one unless another is installed: a headless run has no keyboard and no
// touch screen. ScriptedInputDevice plays a timeline for tests and scripted runs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/math/Math.h"

namespace engine {

class InputSystem;

// Where a pointer is in its press, as of this frame's sample.
enum class PointerPhase {
    Began,       // went down in this frame
    Moved,       // down, and moved since the last frame
    Stationary,  // down, and where it was
    Ended,       // lifted in this frame; reported once, then forgotten
};

struct Pointer {
    int id = 0;
    Vec2 position{0.0f};  // screen units, from the bottom left
    Vec2 delta{0.0f};     // the move since the last frame
    PointerPhase phase = PointerPhase::Began;
};

// What produces input. Sample reports the device's state for the frame being sampled through the
// system's writers; what it does not report again stays as it was.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    virtual void Sample(InputSystem& input) = 0;
};

// No keyboard, no screen: reports nothing.
class NullInputDevice final : public InputDevice {
public:
    void Sample(InputSystem& /*input*/) override {}
};

class InputSystem final : public EngineSystem {
public:
    InputSystem();

    // The running engine's input, made when first needed.
    static InputSystem& Get();

    // Replaces the device; null puts the null device back. The new one reports from the next sample.
    void SetDevice(std::unique_ptr<InputDevice> device);
    InputDevice& Device() const { return *device_; }

    void SampleInput() override;

    // This frame's sample.
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // Pointers that are down, or were lifted in this frame, by id.
    const std::vector<Pointer>& Pointers() const { return pointers_; }
    // The text typed in this frame, UTF-8.
    const std::string& TypedText() const { return typed_; }

    // Named axes and buttons; an unknown name reads 0 and false.
    float GetAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);
    bool GetButton(std::string_view name) const;
    void SetButton(std::string_view name, bool held);
    // A stick: its two axes under one name. Setting an undefined stick is an error in the log.
    void DefineStick(std::string_view name, std::string_view horizontalAxis, std::string_view verticalAxis);
    bool HasStick(std::string_view name) const;
    void SetStick(std::string_view name, const Vec2& vector);

    // The device's writers: what it holds in the frame being sampled.
    void SetKeyHeld(Key key, bool held);
    void SetPointer(int id, const Vec2& position, bool down);
    void AddTypedText(std::string_view text);

private:
    struct PointerState {
        Vec2 position{0.0f};
        Vec2 sampledPosition{0.0f};  // where it was at the last sample
        bool down = false;
        bool wasDown = false;  // at the last sample
    };
    struct Stick {
        std::string horizontal;
        std::string vertical;
    };

    std::unique_ptr<InputDevice> device_;
    std::vector<bool> held_;
    std::vector<bool> heldBefore_;
    std::map<int, PointerState> pointerStates_;
    std::vector<Pointer> pointers_;
    std::string typed_;
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttons_;
    std::map<std::string, Stick, std::less<>> sticks_;
};

// Shorthands for the running engine's input.
class Input {
public:
    static bool GetKey(Key key) { return InputSystem::Get().GetKey(key); }
    static bool GetKeyDown(Key key) { return InputSystem::Get().GetKeyDown(key); }
    static bool GetKeyUp(Key key) { return InputSystem::Get().GetKeyUp(key); }
    static float GetAxis(std::string_view name) { return InputSystem::Get().GetAxis(name); }
    static bool GetButton(std::string_view name) { return InputSystem::Get().GetButton(name); }
};

}  // namespace engine
