/*
 * Feeds on-screen touches into InputSystem under the names set on each control. The joystick turns
 * a pointer position into a vector and passes it through Give, which also moves the knob; the
 * button passes its press and release through Hold. Both let go when disabled, so no input stays
 * stuck on.
 */
#include "engine/ui/TouchControls.h"

#include "engine/content/TypeRegistry.h"
#include "engine/input/Input.h"

namespace engine {

bool VirtualJoystick::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Drag || kind == PointerEventKind::Up;
}

void VirtualJoystick::OnPointerDown(PointerEventData& data) {
    onTouchStart.Raise();
    // A press counts as a drag, so touching off centre deflects the stick at once.
    OnDrag(data);
}

void VirtualJoystick::OnDrag(PointerEventData& data) {
    const RectTransform* disc = GetComponent<RectTransform>();
    if (disc == nullptr) {
        return;
    }
    const Rect area = disc->ScreenRect();
    const float radius = area.width * 0.5f;
    if (radius <= 0.0f) {
        return;
    }
    const Vec2 centre{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    Vec2 direction = (data.position - centre) / radius;
    // With a radius of 100, a pointer 150 right and 200 up gives (1.5, 2), of length 2.5, which is
    // cut to (0.6, 0.8). Shorter vectors keep their length, so a light push stays light.
    if (glm::length(direction) > 1.0f) {
        direction = Normalize(direction);
    }
    Give(direction);
}

void VirtualJoystick::OnPointerUp(PointerEventData& /*data*/) {
    Give(Vec2{0.0f});
}

void VirtualJoystick::WakeStep() {
    InputSystem::Get().DefineStick(stickName, horizontalAxis, verticalAxis);
}

void VirtualJoystick::DisableStep() {
    Give(Vec2{0.0f});
}

void VirtualJoystick::Give(const Vec2& direction) {
    direction_ = direction;
    InputSystem::Get().SetStick(stickName, direction);
    if (RectTransform* knob = handle.Get()) {
        const RectTransform* disc = GetComponent<RectTransform>();
        // Uses the disc's own size, not the screen rect of OnDrag, as anchoredPosition is not in
        // screen pixels.
        knob->anchoredPosition = disc != nullptr ? direction * disc->Size().x * 0.5f : Vec2{0.0f};
    }
}

bool VirtualButton::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Down || kind == PointerEventKind::Up;
}

void VirtualButton::OnPointerDown(PointerEventData& /*data*/) {
    Hold(true);
}

void VirtualButton::OnPointerUp(PointerEventData& /*data*/) {
    Hold(false);
}

void VirtualButton::DisableStep() {
    // Without this test, disabling an idle button would raise onRelease with no press before it.
    if (held_) {
        Hold(false);
    }
}

void VirtualButton::Hold(bool held) {
    held_ = held;
    // Written before the event, so a listener already reads the new button state.
    InputSystem::Get().SetButton(buttonName, held);
    (held ? onPress : onRelease).Raise();
}

void VirtualJoystick::Describe(TypeBuilder<VirtualJoystick>& type) {
    type.Field("stickName", &VirtualJoystick::stickName, NonZero)
        .Field("horizontalAxis", &VirtualJoystick::horizontalAxis, NonZero)
        .Field("verticalAxis", &VirtualJoystick::verticalAxis, NonZero)
        .Field("handle", &VirtualJoystick::handle);
}

void VirtualButton::Describe(TypeBuilder<VirtualButton>& type) {
    type.Field("buttonName", &VirtualButton::buttonName, NonZero);
}

}  // namespace engine
