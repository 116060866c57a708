/*
 * Turns pointer positions and values set by code into one stored number, and shows it by moving
 * the anchors of the fill and the handle. Presses and drags pass through FollowPointer and
 * SetNormalizedValue into Set, where SetValue also ends, so clamping, redrawing and the change
 * event happen in one place. Changing the range, direction or rect fields directly does not
 * redraw; the next Set or enabling does.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

bool Horizontal(SliderDirection direction) {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Reversed(SliderDirection direction) {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

}  // namespace

// Takes the smaller bound as the low one, so a range that runs downwards, such as 10 to 0, still
// clamps properly.
float Slider::Clamped(float value) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    const float clamped = Clamp(value, low, high);
    return wholeNumbers ? Round(clamped) : clamped;
}

float Slider::Value() const {
    // Clamps again on reading, because content or code can change the range after value_ was
    // stored.
    return Clamped(value_);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

void Slider::Set(float value, bool notify) {
    // Compared after clamping: at 1 in a range of 0 to 1, setting 5 stores 1 again and raises
    // nothing.
    const float before = Value();
    value_ = Clamped(value);
    UpdateVisuals();
    if (notify && value_ != before) {
        onValueChanged.Invoke(value_);
    }
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero, so an empty range reads as 0.
    return minValue == maxValue ? 0.0f : InverseLerp(minValue, maxValue, Value());
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(Lerp(minValue, maxValue, fraction));
}

bool Slider::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::Drag || Selectable::HandlesPointer(kind);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    FollowPointer(data);
}

void Slider::FollowPointer(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const RectTransform* area = GetComponent<RectTransform>();
    if (area == nullptr) {
        return;
    }
    const Rect rect = area->ScreenRect();
    const bool horizontal = Horizontal(direction);
    const float start = horizontal ? rect.x : rect.y;
    const float length = horizontal ? rect.width : rect.height;
    if (length <= 0.0f) {
        return;
    }
    // With a rect at x 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75 when the direction
    // is reversed. A drag past either end holds that end.
    const float along = Clamp01(((horizontal ? data.position.x : data.position.y) - start) / length);
    SetNormalizedValue(Reversed(direction) ? 1.0f - along : along);
}

void Slider::EnableStep() {
    Selectable::EnableStep();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float fraction = NormalizedValue();
    const int axis = Horizontal(direction) ? 0 : 1;
    const bool reversed = Reversed(direction);
    // At a fraction of 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed. The anchors of
    // the other axis are left alone.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reversed ? 1.0f - fraction : 0.0f;
        fill->anchorMax[axis] = reversed ? 1.0f : fraction;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1.0f - fraction : fraction;
    }
}

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged);
}

}  // namespace engine
