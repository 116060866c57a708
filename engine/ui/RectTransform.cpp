/*
 * Works out widget rectangles on demand from anchors, pivot and sizeDelta. Size and ScreenPivot
 * climb the chain of parent widgets at each call, so a change to a parent shows at once in its
 * children, and the hit test builds on both.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Screen.h"

namespace engine {

// Under a parent 800 wide, anchors at 0 and 1 with a sizeDelta of -20 give 780.
Vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const Vec2 parentSize = parent != nullptr ? parent->Size() : Vec2{0.0f};
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::GetRect() const {
    const Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform* RectTransform::ParentRect() const {
    const SceneObject* parent = Owner().Parent();
    return parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::LocalPosition() const {
    const RectTransform* parent = ParentRect();
    if (parent == nullptr) {
        return anchoredPosition;
    }
    const Rect area = parent->GetRect();
    // With stretched anchors the reference point lies between them at the pivot's fraction:
    // anchors 0.2 and 0.6 with pivot 0.5 give 0.4.
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return Vec2{area.x, area.y} + Vec2{area.width, area.height} * anchor + anchoredPosition;
}

// Adding the difference works because LocalPosition is anchoredPosition plus terms that do not
// depend on it.
void RectTransform::SetLocalPosition(const Vec2& position) {
    anchoredPosition += position - LocalPosition();
}

Vec2 RectTransform::ScreenPivot() const {
    if (const RectTransform* parent = ParentRect()) {
        return parent->ScreenPivot() + LocalPosition();
    }
    // The topmost widget has no parent rectangle, so its anchors are fractions of the screen.
    return Screen::Size() * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition;
}

Rect RectTransform::ScreenRect() const {
    const Vec2 origin = ScreenPivot();
    Rect rect = GetRect();
    rect.x += origin.x;
    rect.y += origin.y;
    return rect;
}

bool RectTransform::ContainsScreenPoint(const Vec2& point) const {
    const Rect rect = ScreenRect();
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
           point.y <= rect.y + rect.height;
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace engine
