/*
 * Builds small widget trees and reads back the rectangles, sizes, fill amounts and alphas they
 * report. Layout is checked one level deep in a table of anchor settings, then through a chain of
 * three rectangles, where a change at the root must reach the bottom. No frame is run here, so the
 * values have to be right as soon as the fields are set.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

class WidgetTest : public ::testing::Test {
protected:
    Engine engine{std::make_unique<FixedClock>(0.1)};
};

struct LayoutCase {
    const char* name;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 sizeDelta;
    Vec2 pivot;
    // Measured from the widget's own pivot as x, y, width and height, so x is minus the pivot's
    // share of the width.
    Rect expected;  // inside a 400 x 200 parent
};

TEST_F(WidgetTest, ARectSpansItsAnchorsInItsParentPlusItsSizeAroundItsPivot) {
    // In the second case the anchors span the full 400 x 200, and sizeDelta takes 20 off the
    // width, giving 380 x 200; with a centred pivot the left edge is at -190 and the bottom at
    // -100. In the third the anchors have no height between them, so sizeDelta alone gives 30, and
    // a pivot at the top puts the bottom at -30.
    const LayoutCase cases[] = {
        {"anchors at one point: the size is sizeDelta",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {60, 20},
         {0.5f, 0.5f},
         {-30, -10, 60, 20}},
        {"stretched across: the parent's size plus sizeDelta",
         {0, 0},
         {1, 1},
         {-20, 0},
         {0.5f, 0.5f},
         {-190, -100, 380, 200}},
        {"stretched across the width only", {0, 0.5f}, {1, 0.5f}, {0, 30}, {0, 1}, {0, -30, 400, 30}},
        {"a quarter of the parent, pivot at its bottom left",
         {0.25f, 0},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0, 100, 100}},
    };
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().sizeDelta = {400, 200};
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        SceneObject& widget = SceneObject::Create("Widget", &canvas);
        auto& rect = widget.AddComponent<RectTransform>();
        rect.anchorMin = layout.anchorMin;
        rect.anchorMax = layout.anchorMax;
        rect.sizeDelta = layout.sizeDelta;
        rect.pivot = layout.pivot;
        EXPECT_EQ(rect.GetRect(), layout.expected);
        EXPECT_EQ(rect.ParentRect(), canvas.GetComponent<RectTransform>());
    }
}

TEST_F(WidgetTest, SizesFollowEveryParentAndARootRectIsItsSizeDelta) {
    SceneObject& canvas = SceneObject::Create("Canvas");
    auto& root = canvas.AddComponent<RectTransform>();
    root.sizeDelta = {1000, 500};
    SceneObject& panel = SceneObject::Create("Panel", &canvas);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {0.5f, 1};
    panelRect.sizeDelta = {0, -100};
    SceneObject& bar = SceneObject::Create("Bar", &panel);
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.anchorMin = {0, 0};
    barRect.anchorMax = {1, 0.5f};
    barRect.sizeDelta = {0, 0};

    EXPECT_EQ(root.Size(), Vec2(1000, 500));
    // The panel is 0.5 * 1000 = 500 wide and 500 - 100 = 400 high; the bar takes its full width
    // and half its height, so 500 x 200.
    EXPECT_EQ(barRect.Size(), Vec2(500, 200));
    root.sizeDelta = {2000, 500};
    EXPECT_EQ(barRect.Size(), Vec2(1000, 200)) << "the size is measured when asked, never cached";
}

TEST_F(WidgetTest, FillAmountsAndGroupAlphasStayWithinZeroAndOne) {
    auto& image = SceneObject::Create("Bar").AddComponent<Image>();
    auto& group = SceneObject::Create("Overlay").AddComponent<CanvasGroup>();
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_EQ(group.Alpha(), 1.0f);
    // One value below the range, one inside and one above: they must read back as 0, 0.25 and 1.
    for (const float value : {-0.5f, 0.25f, 1.5f}) {
        SCOPED_TRACE(value);
        image.SetFillAmount(value);
        group.SetAlpha(value);
        EXPECT_EQ(image.FillAmount(), Clamp01(value));
        EXPECT_EQ(group.Alpha(), Clamp01(value));
    }
}

}  // namespace
}  // namespace engine
