#pragma once
// The on-screen touch controls: a joystick and named buttons that write engine/input's named axes and
// buttons as they are dragged and pressed, so that the game reads them as it reads any input.

#include <string>

#include "engine/content/Describe.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A joystick: a press or drag inside its disc gives its stick the pointer's offset from the disc's
// centre over the disc's radius (half its width), each axis -1 to 1 and the vector no longer than 1;
// the release gives 0. Its knob follows.
class VirtualJoystick : public PointerHandler {
public:
    static void Describe(TypeBuilder<VirtualJoystick>& type);

    std::string stickName = "Joystick";
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    Ref<RectTransform> handle;  // the knob, moved inside the disc
    Event<> onTouchStart;       // a press inside the disc begins

    // The vector it last gave.
    Vec2 Direction() const { return direction_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void WakeStep() override;
    void DisableStep() override;

private:
    void Give(const Vec2& direction);

    Vec2 direction_{0.0f};
};

// A named button, held from its press to its release.
class VirtualButton : public PointerHandler {
public:
    static void Describe(TypeBuilder<VirtualButton>& type);

    std::string buttonName = "Button";
    Event<> onPress;
    Event<> onRelease;

    bool Held() const { return held_; }

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // A button switched off while held is let go.
    void DisableStep() override;

private:
    void Hold(bool held);

    bool held_ = false;
};

}  // namespace engine
