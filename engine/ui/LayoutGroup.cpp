/*
 * Layout code that reads child sizes and rewrites child positions, top to bottom and left to
 * right. Both layouts run the same path: LaidOutChildren picks the children, their total block
 * size is measured, BlockStart finds where that block begins for the chosen alignment, and Place
 * turns each top-left offset into an anchored position. Offsets run with y down until Place flips
 * them, since rect transforms have y up. No result is kept between passes, so a changed child,
 * padding or spacing shows at the next SetLayout.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Pure virtual destructors still need a body, because the destructors of derived classes call
// them.
LayoutGroup::~LayoutGroup() = default;
HorizontalOrVerticalLayoutGroup::~HorizontalOrVerticalLayoutGroup() = default;

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> children;
    for (SceneObject* child : Owner().Children()) {
        // An inactive child is left out altogether, so it takes neither room nor spacing and the
        // later children close the gap.
        if (RectTransform* rect = child->GetComponent<RectTransform>();
            rect != nullptr && child->ActiveSelf()) {
            children.push_back(rect);
        }
    }
    return children;
}

// Without a rect transform of its own the group counts as size zero. Padding wider than the group
// gives a negative room, which the alignment sums accept.
Vec2 LayoutGroup::InnerSize() const {
    const RectTransform* own = GetComponent<RectTransform>();
    const Vec2 size = own != nullptr ? own->Size() : Vec2{0.0f};
    return {size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
}

// Depends on TextAnchor listing its values row by row, three to a row. MiddleRight is 5, so 5 % 3
// = 2 gives x = 1 and 5 / 3 = 1 gives y = 0.5.
Vec2 LayoutGroup::AlignmentFraction() const {
    const int index = static_cast<int>(childAlignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

// A block 200 wide in a room of 300 with left padding 10, centred, starts at 10 + 100 * 0.5 = 60.
// A block larger than the room makes the difference negative, so a centred one sticks out equally
// on both sides.
Vec2 LayoutGroup::BlockStart(const Vec2& size) const {
    return Vec2{padding.left, padding.top} + (InnerSize() - size) * AlignmentFraction();
}

// With both anchors at one point the size equals sizeDelta, so a child that was stretched by its
// anchors loses that stretch. For offset (10, 20), size (100, 40) and a centred pivot, the pivot
// lands at (60, -40).
void LayoutGroup::Place(RectTransform& child, const Vec2& offset) {
    const Vec2 size = child.sizeDelta;
    child.anchorMin = child.anchorMax = Vec2{0.0f, 1.0f};
    child.anchoredPosition = {offset.x + size.x * child.pivot.x, -offset.y - size.y * (1.0f - child.pivot.y)};
}

void HorizontalOrVerticalLayoutGroup::LayOut(int axis) {
    const std::vector<RectTransform*> children = LaidOutChildren();
    const int across = 1 - axis;
    Vec2 block{0.0f};
    for (const RectTransform* child : children) {
        block[axis] += child->sizeDelta[axis];
        block[across] = std::max(block[across], child->sizeDelta[across]);
    }
    // Three children of 50 with spacing 10 take 150 + 20 = 170. The max keeps the unsigned count
    // from wrapping below zero when there are no children.
    block[axis] += spacing * static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    const Vec2 start = BlockStart(block);
    const Vec2 room = InnerSize();
    const Vec2 alignment = AlignmentFraction();
    float along = start[axis];
    for (RectTransform* child : children) {
        Vec2 offset{0.0f};
        offset[axis] = along;
        // Across the row or column each child is aligned by itself in the whole room, not within
        // the block. A child 40 tall in a room of 100, aligned to the middle, gets 30 above it
        // plus the padding.
        offset[across] = (across == 0 ? padding.left : padding.top) +
                         (room[across] - child->sizeDelta[across]) * alignment[across];
        Place(*child, offset);
        along += child->sizeDelta[axis] + spacing;
    }
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LaidOutChildren();
    // From here on count is at least 1, which keeps columns at 1 or more and the division for rows
    // valid.
    if (children.empty()) {
        return;
    }
    const int count = static_cast<int>(children.size());
    const int fixed = std::max(constraintCount, 1);
    int columns = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = fixed;
            break;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 3 fixed rows need (7 + 2) / 3 = 3 columns.
            columns = (count + fixed - 1) / fixed;
            break;
        case GridConstraint::Flexible:
            // The last column has no gap after it, so one spacing is added to the room first.
            // Width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. A room too
            // narrow for one cell still gets one column.
            columns = std::max(
                1, static_cast<int>(std::floor((InnerSize().x + spacing.x) / (cellSize.x + spacing.x))));
            break;
    }
    // Keeps unused columns out of the block width, so a short single row is aligned by the cells
    // it really has.
    columns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const Vec2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    const Vec2 start = BlockStart(block);
    for (int i = 0; i < count; ++i) {
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        // Must come before Place, which reads sizeDelta to work out the pivot's offset.
        child.sizeDelta = cellSize;
        const Vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        Place(child, start + cell * (cellSize + spacing));
    }
}

void RectOffset::Describe(TypeBuilder<RectOffset>& type) {
    type.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

void HorizontalOrVerticalLayoutGroup::Describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>().Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
}

void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}

void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize, Positive)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount, Positive);
}

}  // namespace engine
