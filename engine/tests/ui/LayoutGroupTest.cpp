/*
 * Lays children out in a column, a row and a grid, and compares their screen rectangles with
 * positions worked out by hand. A shared helper builds the padded group and switches its third
 * child off, so the tests also show that an inactive child takes no room. The column and the grid
 * are laid out by direct calls, which lets one group be arranged again for each case, while the
 * row relies on the engine's tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tests/ui/WidgetScene.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::testing {
namespace {

class LayoutGroupTest : public WidgetScene {
protected:
    // A 400 x 300 group at (100, 100) with children of the given sizes; the third child is switched off.
    template <class Group>
    Group& MakeGroup(const std::vector<Vec2>& sizes) {
        SceneObject& object = MakeWidget("Group", canvas, {100, 100, 400, 300});
        Group& group = object.AddComponent<Group>();
        // The order is left, right, top, bottom: the expected places start at x 110 and go down
        // from y 370.
        group.padding = {10, 20, 30, 40};
        // The children start at (500, 500) from the group's corner, outside it, so one that was
        // never placed would be noticed.
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            SceneObject& child =
                MakeWidget("Child" + std::to_string(i), object, {500, 500, sizes[i].x, sizes[i].y});
            child.GetComponent<RectTransform>()->pivot = {0.5f,
                                                          0.5f};  // the groups keep the children's pivots
            child.SetActive(i != 2);
        }
        return group;
    }

    // Each active child's screen rectangle.
    std::vector<Rect> Placed(const LayoutGroup& group) const {
        // Follows the order of the children and skips the inactive one, so expected lists have one
        // entry fewer than the sizes passed in.
        std::vector<Rect> rects;
        for (const SceneObject* child : group.Owner().Children()) {
            if (child->ActiveSelf()) {
                rects.push_back(child->GetComponent<RectTransform>()->ScreenRect());
            }
        }
        return rects;
    }

    SceneObject& canvas = MakeCanvas("Canvas");
};

struct LayoutCase {
    const char* name;
    TextAnchor alignment;
    std::vector<Rect> expected;
};

TEST_F(LayoutGroupTest, AColumnStacksItsActiveChildrenDownwardInsideThePaddingWithSpacingAndAlignment) {
    auto& group = MakeGroup<VerticalLayoutGroup>({{100, 50}, {200, 60}, {90, 90}, {50, 30}});
    group.spacing = 5;
    // The room inside the padding: x 110 to 480, y from 370 down to 140; the block is 150 high.
    const LayoutCase cases[] = {
        {"upper left", TextAnchor::UpperLeft, {{110, 320, 100, 50}, {110, 255, 200, 60}, {110, 220, 50, 30}}},
        {"middle centre",
         TextAnchor::MiddleCenter,
         {{245, 280, 100, 50}, {195, 215, 200, 60}, {270, 180, 50, 30}}},
        {"lower right",
         TextAnchor::LowerRight,
         {{380, 240, 100, 50}, {280, 175, 200, 60}, {430, 140, 50, 30}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        group.childAlignment = c.alignment;
        group.SetLayout();
        EXPECT_EQ(Placed(group), c.expected);
    }
}

TEST_F(LayoutGroupTest, ARowLinesItsChildrenUpRightwardAndLaysThemOutAfterEachFrame) {
    auto& group = MakeGroup<HorizontalLayoutGroup>({{100, 50}, {80, 100}, {90, 90}, {50, 30}});
    group.spacing = 10;
    group.childAlignment = TextAnchor::MiddleLeft;
    // No SetLayout here: the tick itself must arrange the group.
    engine.Tick();
    // Inside the padding: x from 110, y 140 to 370 (the middle at 255).
    EXPECT_EQ(Placed(group),
              (std::vector<Rect>{{110, 230, 100, 50}, {220, 205, 80, 100}, {310, 240, 50, 30}}));
}

TEST_F(LayoutGroupTest, AGridFillsItsCellsRowByRowAndSizesEveryChildToTheCell) {
    auto& group = MakeGroup<GridLayoutGroup>({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    group.cellSize = {100, 50};
    group.spacing = {20, 10};
    struct Case {
        const char* name;
        GridConstraint constraint;
        int count;
        std::vector<Rect> expected;
    };
    // Cells repeat every 120 across and every 60 down. Three columns need 3 * 100 + 2 * 20 = 340
    // and fit in 370, while a fourth would need 460. A fixed single row does not wrap: its last
    // cell starts at 590, beyond the group's right edge at 500.
    const Case cases[] = {
        {"as many columns as fit in 370",
         GridConstraint::Flexible,
         0,
         {{110, 320, 100, 50},
          {230, 320, 100, 50},
          {350, 320, 100, 50},
          {110, 260, 100, 50},
          {230, 260, 100, 50}}},
        {"two columns",
         GridConstraint::FixedColumnCount,
         2,
         {{110, 320, 100, 50},
          {230, 320, 100, 50},
          {110, 260, 100, 50},
          {230, 260, 100, 50},
          {110, 200, 100, 50}}},
        {"one row",
         GridConstraint::FixedRowCount,
         1,
         {{110, 320, 100, 50},
          {230, 320, 100, 50},
          {350, 320, 100, 50},
          {470, 320, 100, 50},
          {590, 320, 100, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.constraint = c.constraint;
        group.constraintCount = c.count;
        // The same children are arranged again for each row of the table, so no place may depend
        // on the previous layout.
        group.SetLayout();
        EXPECT_EQ(Placed(group), c.expected);
    }
}

}  // namespace
}  // namespace engine::testing
