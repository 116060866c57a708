#include "engine/ui/RectTransform.h"

namespace engine {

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

}  // namespace engine
