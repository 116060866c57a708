#pragma once
// Layout groups place their active children (in sibling order) inside their own rectangle: in a row,
// in a column or in a grid of cells, inside the padding, with spacing between them, and with the whole
// block aligned in the room left over. A group lays its children out after every frame's late steps,
// and at once when asked (SetLayout). Children are anchored at the group's top left; their own pivots
// are kept. A row or column keeps each child's size; a grid gives every child the cell size.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Math.h"

namespace engine {

class RectTransform;

// Interface units kept free inside each edge.
struct RectOffset {
    static void Describe(TypeBuilder<RectOffset>& type);

    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
constexpr auto NamesOf(TextAnchor) {
    return EnumNames<TextAnchor>({{TextAnchor::UpperLeft, "UpperLeft"},
                                  {TextAnchor::UpperCenter, "UpperCenter"},
                                  {TextAnchor::UpperRight, "UpperRight"},
                                  {TextAnchor::MiddleLeft, "MiddleLeft"},
                                  {TextAnchor::MiddleCenter, "MiddleCenter"},
                                  {TextAnchor::MiddleRight, "MiddleRight"},
                                  {TextAnchor::LowerLeft, "LowerLeft"},
                                  {TextAnchor::LowerCenter, "LowerCenter"},
                                  {TextAnchor::LowerRight, "LowerRight"}});
}

class LayoutGroup : public Component {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    ~LayoutGroup() override = 0;

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;

    void LateFrameStep() override { SetLayout(); }

protected:
    // The active children that have a rect transform, in sibling order.
    std::vector<RectTransform*> LaidOutChildren() const;
    // The room inside the padding.
    Vec2 InnerSize() const;
    // Where a block of `size` starts inside the padding, from the top left (x right, y down).
    Vec2 BlockStart(const Vec2& size) const;
    // How far along the room a block sits: 0 at the left or top, 1 at the right or bottom.
    Vec2 AlignmentFraction() const;
    // Puts the child's top left corner at `offset` from the group's top left (x right, y down).
    static void Place(RectTransform& child, const Vec2& offset);
};

// A row (horizontal) or a column (vertical) of children, `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type);

    ~HorizontalOrVerticalLayoutGroup() override = 0;

    float spacing = 0.0f;

protected:
    void LayOut(int axis);
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<HorizontalLayoutGroup>& type);
    void SetLayout() override { LayOut(0); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(TypeBuilder<VerticalLayoutGroup>& type);
    void SetLayout() override { LayOut(1); }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
constexpr auto NamesOf(GridConstraint) {
    return EnumNames<GridConstraint>({{GridConstraint::Flexible, "Flexible"},
                                      {GridConstraint::FixedColumnCount, "FixedColumnCount"},
                                      {GridConstraint::FixedRowCount, "FixedRowCount"}});
}

// Cells filled row by row from the top left. A flexible grid fits as many columns as the room holds.
class GridLayoutGroup : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayoutGroup>& type);

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{0.0f};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // the columns or rows of a fixed grid

    void SetLayout() override;
};

}  // namespace engine
