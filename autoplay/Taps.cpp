#include "autoplay/Taps.h"

#include <memory>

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
    engine::ScriptedInputDevice& installed = *device;
    input.SetDevice(std::move(device));
    return installed;
}

bool Taps::Free() const {
    return device_.Frame() > tappedAt_ + 1;
}

void Taps::Tap(const engine::SceneObject& widget) {
    const engine::Rect rect = widget.GetComponent<engine::RectTransform>()->ScreenRect();
    const engine::Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    tappedAt_ = device_.Frame();
    device_.PointerDown(tappedAt_, centre).PointerUp(tappedAt_ + 1);
}

bool Taps::Pressable(const engine::Button* button) {
    return button != nullptr && button->Owner().ActiveInHierarchy() && button->Interactable();
}
