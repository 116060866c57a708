#pragma once
// A slider: a value between its minimum and maximum, set by pressing or dragging along it and shown by
// its fill and handle. The value is always kept inside the range (and whole when asked).

#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Where the minimum lies.
enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
constexpr auto NamesOf(SliderDirection) {
    return EnumNames<SliderDirection>({{SliderDirection::LeftToRight, "LeftToRight"},
                                       {SliderDirection::RightToLeft, "RightToLeft"},
                                       {SliderDirection::BottomToTop, "BottomToTop"},
                                       {SliderDirection::TopToBottom, "TopToBottom"}});
}

class Slider : public Selectable {
public:
    static void Describe(TypeBuilder<Slider>& type);

    Ref<RectTransform> fillRect;    // spans from the minimum's end to the value
    Ref<RectTransform> handleRect;  // sits at the value
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float Value() const;
    // Clamped to the range, rounded when whole numbers are asked; raises onValueChanged on a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1.
    float NormalizedValue() const;
    void SetNormalizedValue(float fraction);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

    void EnableStep() override;

private:
    float Clamped(float value) const;
    void Set(float value, bool notify);
    void FollowPointer(const PointerEventData& data);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace engine
