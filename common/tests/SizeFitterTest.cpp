/*
 * Checks a component that shifts its child rectangles inside a padding and sizes its own rectangle
 * around them. Here y grows upwards, so places below the top are negative. The first two tests
 * call the fit directly on a fitter that is switched off. The last one switches fitters on and
 * lets frames pass, to check the delay and the order between nested fitters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/SizeFitter.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace Brackwyn::Common {
namespace {

using engine::SceneObject;
using engine::Vec2;

class SizeFitterTest : public ::testing::Test {
protected:
    // A rectangle with its pivot at its top left, anchored at its parent's top left, so that its local
    // position is its anchored position.
    static engine::RectTransform& Box(const std::string& name, SceneObject* parent, Vec2 position, Vec2 size,
                                      bool active = true) {
        SceneObject& object = SceneObject::Create(name, parent);
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        // With both anchors and the pivot on one point, sizeDelta is the plain size, and the box
        // extends right and down from its position.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0.0f, 1.0f};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        object.SetActive(active);
        return rect;
    }

    // A fitter that is not yet switched on, so that it fits when the test asks.
    static SizeFitter& Fitter(engine::RectTransform& rect, bool horizontal, bool vertical) {
        SizeFitter& fitter = rect.Owner().AddComponent<SizeFitter>();
        fitter.SetEnabled(false);
        // The order is left, right, top, bottom.
        fitter.Padding = {10, 20, 5, 15};
        fitter.FitHorizontal = horizontal;
        fitter.FitVertical = vertical;
        return fitter;
    }

    engine::Engine engine{std::make_unique<engine::FixedClock>(0.1)};
};

TEST_F(SizeFitterTest, AFitPutsTheTopAndLeftChildrenInsideThePaddingWrapsTheRestAndASecondFitChangesNothing) {
    engine::RectTransform& panel = Box("Panel", nullptr, {0, 0}, {1, 1});
    engine::RectTransform& a = Box("A", &panel.Owner(), {40, -30}, {100, 50});
    engine::RectTransform& b = Box("B", &panel.Owner(), {70, -100}, {200, 40});
    engine::RectTransform& hidden = Box("Hidden", &panel.Owner(), {0, 0}, {500, 500}, false);
    SizeFitter& fitter = Fitter(panel, true, true);

    // A is leftmost at 40 and topmost at -30, so every child shifts by -30 and +25. B then ends 40
    // + 200 = 240 right and 75 + 40 = 115 down; adding 20 and 15 gives 260 by 130. The second pass
    // finds nothing left to shift.
    for (int fit = 1; fit <= 2; ++fit) {
        SCOPED_TRACE(fit);
        fitter.Fit();
        EXPECT_EQ(a.anchoredPosition, Vec2(10, -5))
            << "the top child Padding.Top down, the left one at Padding.Left";
        EXPECT_EQ(b.anchoredPosition, Vec2(40, -75));
        EXPECT_EQ(hidden.anchoredPosition, Vec2(-30, 25)) << "an inactive child is moved, not measured";
        EXPECT_EQ(panel.sizeDelta, Vec2(260, 130)) << "B reaches furthest: 240 right, 115 down";
    }
}

TEST_F(SizeFitterTest, AFitterWhoseChildrenAreAllInactiveTakesThePaddingAlone) {
    engine::RectTransform& panel = Box("Panel", nullptr, {0, 0}, {300, 300});
    engine::RectTransform& child = Box("Child", &panel.Owner(), {3, -7}, {100, 50}, false);
    // With nothing to measure, the shift is the padding itself: 3 + 10 = 13 and -7 - 5 = -12.
    Fitter(panel, true, true).Fit();
    EXPECT_EQ(panel.sizeDelta, Vec2(20, 15)) << "Padding.Right wide and Padding.Bottom high";
    EXPECT_EQ(child.anchoredPosition, Vec2(13, -12)) << "moved by Padding.Left and -Padding.Top only";
}

TEST_F(SizeFitterTest, SwitchedOnAFitterFitsItsChildFittersFirstThreeFramesLaterAndOnlyOnceEachTime) {
    engine::RectTransform& outer = Box("Outer", nullptr, {0, 0}, {400, 10});
    engine::RectTransform& inner = Box("Inner", &outer.Owner(), {0, 0}, {400, 10});
    Box("First", &inner.Owner(), {0, 0}, {400, 50});
    Box("Second", &inner.Owner(), {0, -60}, {400, 40});
    SizeFitter& outerFitter = Fitter(outer, false, true);
    SizeFitter& innerFitter = Fitter(inner, false, true);
    innerFitter.Padding = {};
    outerFitter.Padding = {0, 0, 5, 5};

    // The inner boxes reach down to 60 + 40 = 100. The outer fit adds 5 above and 5 below, giving
    // 110; had it run first, it would have wrapped the old height of 10 and given 20.
    innerFitter.SetEnabled(true);
    outerFitter.SetEnabled(true);
    engine.RunFrames(2);
    EXPECT_EQ(outer.sizeDelta.y, 10.0f) << "not before the third frame";
    engine.Tick();
    EXPECT_EQ(inner.sizeDelta.y, 100.0f);
    EXPECT_EQ(outer.sizeDelta.y, 110.0f) << "the outer one wraps the inner one's new height";
    EXPECT_EQ(inner.anchoredPosition.y, -5.0f);

    // Each switch-on gets the three frames it needs to fit. If child fitters were gathered without
    // clearing the list, it would hold four by the end.
    for (int enable = 0; enable < 3; ++enable) {
        outer.Owner().SetActive(false);
        outer.Owner().SetActive(true);
        engine.RunFrames(3);
    }
    EXPECT_EQ(outerFitter.ChildFitters().size(), 1u) << "collected afresh at every switch-on";
    EXPECT_EQ(outer.sizeDelta.y, 110.0f);
    EXPECT_EQ(inner.anchoredPosition.y, -5.0f);
}

}  // namespace
}  // namespace Brackwyn::Common
