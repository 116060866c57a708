/*
 * Moves the content rectangle against the view by changing its anchoredPosition. Dragging and
 * SetNormalizedPosition both end in MoveContent, which alone applies the clamp and raises
 * onValueChanged. The sums use screen rectangles, so content and viewport need not share a parent.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/content/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

const RectTransform* ScrollRect::View() const {
    const RectTransform* view = viewport.Get();
    return view != nullptr ? view : GetComponent<RectTransform>();
}

// Needs content and View() to be set; the callers check or have checked both.
ScrollRect::Extent ScrollRect::ExtentOn(int axis) const {
    const Rect view = View()->ScreenRect();
    const Rect area = content->ScreenRect();
    Extent extent{axis == 0 ? view.x : view.y, axis == 0 ? view.width : view.height,
                  axis == 0 ? area.x : area.y, axis == 0 ? area.width : area.height};
    if (extent.contentSize < extent.viewSize) {
        // For a view of 100 and content of 60 with pivot 0.5, the lower edge moves down 20 and the
        // size becomes 100, leaving no room to scroll.
        extent.contentMin -= (extent.viewSize - extent.contentSize) * content->pivot[axis];
        extent.contentSize = extent.viewSize;
    }
    return extent;
}

Vec2 ScrollRect::NormalizedPosition() const {
    if (!content || View() == nullptr) {
        return Vec2{0.0f};
    }
    Vec2 position{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const Extent extent = ExtentOn(axis);
        const float room = extent.contentSize - extent.viewSize;
        // View from 0, size 100, content from -50, size 300: the room is 200 and the position 50 /
        // 200 = 0.25. Without room the position is 0, which also avoids dividing by zero.
        position[axis] = room > 0.0f ? (extent.viewMin - extent.contentMin) / room : 0.0f;
    }
    return position;
}

void ScrollRect::SetNormalizedPosition(const Vec2& position) {
    if (!content || View() == nullptr) {
        return;
    }
    Vec2 offset{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const Extent extent = ExtentOn(axis);
        const float wanted = movementType == MovementType::Clamped ? Clamp01(position[axis]) : position[axis];
        offset[axis] = extent.viewMin - wanted * (extent.contentSize - extent.viewSize) - extent.contentMin;
    }
    MoveContent(offset);
}

bool ScrollRect::HandlesPointer(PointerEventKind kind) const {
    return kind == PointerEventKind::BeginDrag || kind == PointerEventKind::Drag;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!content) {
        return;
    }
    // From where the pointer went down, so that the content keeps under the finger from the start.
    dragStartContent_ = content->anchoredPosition;
    dragStartPointer_ = data.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!content || View() == nullptr) {
        return;
    }
    // Measured from the start of the drag rather than added up frame by frame, so after the clamp
    // has held the content back it follows again only once the pointer returns to the matching
    // place.
    Vec2 wanted = dragStartContent_ + (data.position - dragStartPointer_);
    if (!horizontal) {
        wanted.x = content->anchoredPosition.x;
    }
    if (!vertical) {
        wanted.y = content->anchoredPosition.y;
    }
    MoveContent(wanted - content->anchoredPosition);
}

void ScrollRect::MoveContent(const Vec2& offset) {
    const Vec2 before = content->anchoredPosition;
    content->anchoredPosition += offset;
    if (movementType == MovementType::Clamped) {
        for (int axis = 0; axis < 2; ++axis) {
            const Extent extent = ExtentOn(axis);
            const float lowest = extent.viewMin + extent.viewSize - extent.contentSize;
            const float highest = extent.viewMin;
            // With a view of 0 to 100 and content 300 long, the content's lower edge may lie from
            // -200 to 0. An edge at 30 is moved back by 30.
            content->anchoredPosition[axis] += Clamp(extent.contentMin, lowest, highest) - extent.contentMin;
        }
    }
    // Compared after the clamp, so dragging against an end raises no event.
    if (content->anchoredPosition != before) {
        onValueChanged.Invoke(NormalizedPosition());
    }
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content, Required)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace engine
