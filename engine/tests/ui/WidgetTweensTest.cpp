/*
 * Runs the widget tweens on one object that carries a rectangle, an image, a text and a canvas
 * group, and checks the widgets' own state after a known number of frames. The tests cover the
 * values halfway and at the end, a fade that shares its colour with other code, and tweens that
 * stop early because they are killed or their widget is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetTweens.h"

namespace engine {
namespace {

// Ten frames a second, so that a second of tweening is ten ticks.
class WidgetTweensTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so the engine exists before the
    // widget and its components are created.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& widget = SceneObject::Create("Widget");
    RectTransform& rect = widget.AddComponent<RectTransform>();
    Image& image = widget.AddComponent<Image>();
    Text& text = widget.AddComponent<Text>();
    CanvasGroup& group = widget.AddComponent<CanvasGroup>();
};

TEST_F(WidgetTweensTest, EachShortcutCarriesItsValueToTheEnd) {
    image.SetFillAmount(0.0f);
    group.SetAlpha(0.0f);
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {100, 100};
    WidgetTweens::Fill(image, 1.0f, 1.0f).SetEase(Ease::Linear);
    WidgetTweens::Fade(group, 1.0f, 1.0f).SetEase(Ease::Linear);
    WidgetTweens::Tint(text, Color{0.0f, 0.0f, 1.0f, 1.0f}, 1.0f).SetEase(Ease::Linear);
    WidgetTweens::AnchorMove(rect, {-80, 40}, 1.0f).SetEase(Ease::Linear);
    WidgetTweens::Size(rect, {150, 50}, 1.0f).SetEase(Ease::Linear);

    // Five frames of 0.1 s are half of each one-second tween: red goes from 1 to 0.5, x from 0 to
    // -40, and the height from 100 to 75.
    engine.RunFrames(5);
    EXPECT_NEAR(image.FillAmount(), 0.5f, 1e-5f);
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-5f);
    EXPECT_NEAR(text.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(text.color.b, 1.0f, 1e-5f);
    EXPECT_NEAR(rect.anchoredPosition.x, -40.0f, 1e-4f);
    EXPECT_NEAR(rect.sizeDelta.y, 75.0f, 1e-4f);

    engine.RunFrames(5);
    // The end values are compared exactly, since a finished tween must land on its target without
    // rounding left over.
    EXPECT_EQ(image.FillAmount(), 1.0f);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_EQ(text.color, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(rect.anchoredPosition, Vec2(-80, 40));
    EXPECT_EQ(rect.sizeDelta, Vec2(150, 50));
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(WidgetTweensTest, AFadeChangesTheAlphaAloneAndLeavesATintMadeMeanwhile) {
    WidgetTweens::Fade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    engine.RunFrames(3);
    // Written in the middle of the fade; a tween that wrote back the whole colour it started from
    // would undo it.
    image.color.g = 0.25f;
    engine.RunFrames(7);
    EXPECT_EQ(image.color, (Color{1.0f, 0.25f, 1.0f, 0.0f}));
}

TEST_F(WidgetTweensTest, TheWidgetIsTheTargetThatKillsAndDestructionEnd) {
    WidgetTweens::Fill(image, 0.0f, 1.0f);
    WidgetTweens::Fade(text, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(image));
    // The count is 1 because the text's fade has another target, although both components sit on
    // the same object.
    EXPECT_EQ(Tweens::Kill(image), 1);
    EXPECT_FALSE(Tweens::IsTweening(image));
    EXPECT_TRUE(Tweens::IsTweening(text));
    engine.RunFrames(2);
    // No frame ran before the kill, so the fill is still at its start value; killing does not jump
    // to the end.
    EXPECT_EQ(image.FillAmount(), 1.0f);

    Destroy(text);
    engine.RunFrames(2);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
