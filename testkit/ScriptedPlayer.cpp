/*
 * Turns each action into an entry in the device's script for the coming frame, then ticks the
 * engine so that the entry has played when the call returns. The entry must be written before the
 * tick. The input system owns the device and the player keeps a plain pointer to it, so the player
 * is usable only while that device lives.
 */
#include "testkit/ScriptedPlayer.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace testkit {

ScriptedPlayer::ScriptedPlayer() {
    auto device = std::make_unique<engine::ScriptedInputDevice>();
    // Taken before the move below, which leaves `device` empty.
    script_ = device.get();
    engine::InputSystem::Get().SetDevice(std::move(device));
}

void ScriptedPlayer::Press(const engine::Vec2& at, int pointer) {
    script_->PointerDown(script_->Frame(), at, pointer);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::Release(int pointer) {
    script_->PointerUp(script_->Frame(), pointer);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::HoldKey(engine::Key key) {
    script_->KeyDown(script_->Frame(), key);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::ReleaseKey(engine::Key key) {
    script_->KeyUp(script_->Frame(), key);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::HoldButton(const std::string& name) {
    script_->HoldButton(script_->Frame(), name);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::ReleaseButton(const std::string& name) {
    script_->ReleaseButton(script_->Frame(), name);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::Type(const std::string& text) {
    script_->Type(script_->Frame(), text);
    engine::Engine::Get().Tick();
}

void ScriptedPlayer::MoveTo(const engine::Vec2& to, int frames, int pointer) {
    // The drag starts where the pointer is in the next frame and reaches its end `frames` later.
    script_->Drag(script_->Frame(), to, frames, pointer);
    // With `frames` 1 this runs two frames, one at the start point and one at the end.
    engine::Engine::Get().RunFrames(frames + 1);
}

void ScriptedPlayer::Tap(const engine::Vec2& at, int pointer) {
    // Press has already ticked, so the release falls in a later frame.
    Press(at, pointer);
    Release(pointer);
}

engine::Vec2 ScriptedPlayer::CentreOf(const engine::SceneObject& widget) {
    // The widget must have a RectTransform, as the result is used unchecked.
    const engine::Rect rect = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

}  // namespace testkit
