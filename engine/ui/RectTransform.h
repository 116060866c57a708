#pragma once
// Where a widget sits inside its parent widget's rectangle:
//   - the anchors are two points of the parent's rectangle, as fractions of its size from its bottom
//     left; the widget's edges keep their distance to them;
//   - sizeDelta is what the widget's size adds to the span between the anchors (with both anchors at
//     one point it is the size itself);
//   - the pivot is the widget's own point, as a fraction of its size, that the anchored position
//     places: the anchored position is the pivot's offset from the anchor point.
// A widget whose object has no parent widget (a canvas) spans nothing, so its size is its sizeDelta;
// its anchors are points of the screen. Nothing is drawn; the layout is state that the game and tests
// read.
//
// Screen points are in screen units (Screen.h) from the bottom left. Rotation and scale of the
// widgets' objects do not change where they are hit or placed.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A rectangle in a widget's own space, whose origin is the widget's pivot.
struct Rect {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // bottom edge
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const Rect& other) const = default;
};

class RectTransform : public Component {
public:
    static void Describe(TypeBuilder<RectTransform>& type);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};  // interface units
    Vec2 anchoredPosition{0.0f};     // interface units

    // The widget's width and height: the parent's size times the span of the anchors, plus sizeDelta.
    Vec2 Size() const;
    Rect GetRect() const;
    // The rect transform of the parent object, or null.
    RectTransform* ParentRect() const;

    // Where the pivot sits relative to the parent widget's pivot; moving it moves anchoredPosition.
    Vec2 LocalPosition() const;
    void SetLocalPosition(const Vec2& position);
    // Where the pivot sits on the screen, and the rectangle the widget covers there.
    Vec2 ScreenPivot() const;
    Rect ScreenRect() const;
    // True when the screen point lies inside the rectangle, edges included.
    bool ContainsScreenPoint(const Vec2& point) const;
};

}  // namespace engine
