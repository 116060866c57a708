#pragma once
// A scroll view: dragging moves its content inside its viewport, along the axes it scrolls on. A
// clamped view keeps the content over the whole viewport (content smaller than the viewport does not
// move); an unrestricted one lets it go anywhere. The normalized position tells where the content
// stands, 0 to 1 on each axis: 0 shows its left or bottom end, 1 its right or top end.

#include "engine/content/Describe.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class MovementType { Unrestricted, Clamped };
constexpr auto NamesOf(MovementType) {
    return EnumNames<MovementType>(
        {{MovementType::Unrestricted, "Unrestricted"}, {MovementType::Clamped, "Clamped"}});
}

class ScrollRect : public PointerHandler {
public:
    static void Describe(TypeBuilder<ScrollRect>& type);

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // the view's own rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    UiEvent<Vec2> onValueChanged;  // the normalized position, after each move

    Vec2 NormalizedPosition() const;
    // Taken into 0 to 1 on a clamped view.
    void SetNormalizedPosition(const Vec2& position);

    bool HandlesPointer(PointerEventKind kind) const override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    struct Extent {
        float viewMin, viewSize, contentMin, contentSize;
    };
    const RectTransform* View() const;
    // The content's extent on an axis; content smaller than the view counts as the view's size,
    // placed by its pivot, so that it stands still.
    Extent ExtentOn(int axis) const;
    void MoveContent(const Vec2& offset);

    Vec2 dragStartContent_{0.0f};
    Vec2 dragStartPointer_{0.0f};
};

}  // namespace engine
