/*
 * Turns each action on a widget into pointer and key events placed on the scripted device by frame
 * number. An action notes its frame in `tappedAt_` or sets `holding_`, and `Free()` reads both. No
 * action checks `Free()` itself, so callers must ask first.
 */
#include "autoplay/Taps.h"

#include <memory>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

engine::ScriptedInputDevice& Taps::TakeOverInput() {
    engine::InputSystem& input = engine::InputSystem::Get();
    if (auto* scripted = dynamic_cast<engine::ScriptedInputDevice*>(&input.Device())) {
        return *scripted;
    }
    auto device = std::make_unique<engine::ScriptedInputDevice>();
    // Taken before the move, which leaves `device` null.
    engine::ScriptedInputDevice& installed = *device;
    input.SetDevice(std::move(device));
    return installed;
}

bool Taps::Free() const {
    // A tap in frame 10 goes up in 11, so this turns true in 12; after a held press let go in 10
    // it is true in 11.
    return !holding_ && device_.Frame() > tappedAt_ + 1;
}

void Taps::Tap(const engine::SceneObject& widget) {
    tappedAt_ = device_.Frame();
    device_.PointerDown(tappedAt_, Centre(widget)).PointerUp(tappedAt_ + 1);
}

void Taps::Hold(const engine::SceneObject& widget) {
    holding_ = true;
    device_.PointerDown(device_.Frame(), Centre(widget));
}

void Taps::LetGo() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    // Up in the frame it plays, so the next tap waits for the frame after, as after a tap.
    tappedAt_ = device_.Frame() - 1;
    device_.PointerUp(device_.Frame());
}

void Taps::Type(std::string text) {
    tappedAt_ = device_.Frame();
    device_.Type(tappedAt_, std::move(text));
}

void Taps::PressKey(engine::Key key) {
    tappedAt_ = device_.Frame();
    device_.KeyDown(tappedAt_, key).KeyUp(tappedAt_ + 1, key);
}

engine::Vec2 Taps::Centre(const engine::SceneObject& widget) {
    // The widget must carry a RectTransform, as the result is dereferenced at once.
    const engine::Rect rect = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

bool Taps::Pressable(const engine::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->Interactable();
}
