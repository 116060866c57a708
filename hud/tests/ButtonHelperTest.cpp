/*
 * Checks the button's events, sound and two looks by scripted taps on a small canvas, and the
 * shared animation curves by sampling them. The fixture builds one button whose listeners write to
 * an event list; a test adds the sound manager only when it needs one, acts through the player and
 * compares the list, the looks and the audio device's history. The looks start unselected, and
 * down, up and click each flip them, which is what the expected looks after a tap rest on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "hud/AnimationCurves.h"
#include "hud/ButtonHelper.h"
#include "hud/HudContent.h"
#include "testkit/GameScene.h"
#include "testkit/ScriptedPlayer.h"
#include "testkit/TemporaryPreferences.h"

namespace hud::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;

// A button of a screen with both looks, on a canvas over the whole screen, with or without the
// pack's sound manager.
class ButtonHelperTest : public testkit::GameSceneTest {
protected:
    ButtonHelperTest() : GameSceneTest(RegisterHudContent, {"assets/Audio", "templates/Audio"}, 0.05) {}
    // The engine goes first, while the members below still live: the button's listeners capture
    // this fixture, and the base would otherwise let go of engine_ only after those members were
    // destroyed.
    ~ButtonHelperTest() override { engine_.reset(); }

    void SetUp() override {
        GameSceneTest::SetUp();
        SceneObject& canvas = SceneObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        SceneObject& object = SceneObject::Create("Play", &canvas);
        auto& rect = object.AddComponent<engine::RectTransform>();
        // With anchors and pivot at the corner, position and size give the rectangle 100 to 300 by
        // 100 to 200: a tap at (150, 150) hits it, and (900, 900) lies outside.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0.0f};
        rect.anchoredPosition = {100, 100};
        rect.sizeDelta = {200, 100};
        object.AddComponent<engine::Image>();
        button = &object.AddComponent<ButtonHelper>();
        button->ButtonAudio = AudioType::UIButton2;
        button->SelectedVisual = SceneObject::Create("Selected", &object);
        button->UnSelectedVisual = SceneObject::Create("UnSelected", &object);
        button->SelectedVisual->SetActive(false);
        button->OnClickDown.Add([this] { events.push_back("down"); });
        button->OnClickUp.Add([this] { events.push_back("up"); });
        button->onClick.AddListener([this] { events.push_back("click"); });
        engine_->Tick();  // its start subscribes its looks to its flag
    }

    void WithSound() { Instantiate("Audio/AudioManager"); }
    bool SelectedShown() const { return button->SelectedVisual->ActiveSelf(); }
    bool UnSelectedShown() const { return button->UnSelectedVisual->ActiveSelf(); }
    // Counts the sounds the null device was given, not the onClick calls, which go to the events
    // list.
    std::size_t Clicks() const { return engine::NullAudioDevice::Get().History().size(); }

    testkit::TemporaryPreferences preferences_{"button"};
    ButtonHelper* button = nullptr;
    testkit::ScriptedPlayer player;
    std::vector<std::string> events;
};

TEST_F(ButtonHelperTest, ATapRaisesDownUpAndClickPlaysItsSoundAndSwapsTheLooks) {
    WithSound();
    player.Tap({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
    engine_->Tick();
    ASSERT_EQ(Clicks(), 1u);
    EXPECT_EQ(engine::NullAudioDevice::Get().History().back().clip, "UIButton2");
    // The selected look goes on at down, off at up and on again at click.
    EXPECT_TRUE(SelectedShown()) << "three flips swap the looks";
    EXPECT_FALSE(UnSelectedShown());

    events.clear();
    // Down and up flip twice and so cancel out; the third flip belongs to the click, which does
    // not come.
    player.Press({150, 150});
    player.MoveTo({900, 900});
    player.Release();
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up"})) << "dragged off: no click";
    EXPECT_TRUE(SelectedShown()) << "and the looks as they were";
    EXPECT_FALSE(UnSelectedShown());
}

TEST_F(ButtonHelperTest, TheInteractableFlagDrivesTheLooksAndANonInteractableButtonIgnoresEverything) {
    WithSound();
    std::vector<bool> changes;
    button->InteractableChanged.Add([&changes](bool interactable) { changes.push_back(interactable); });
    // The flag is true from the start, so this write is no change; the next one is.
    button->SetIsInterActable(true);
    EXPECT_TRUE(changes.empty()) << "writing the flag's own value raises nothing";
    button->SetIsInterActable(false);
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_TRUE(SelectedShown());
    EXPECT_FALSE(UnSelectedShown());

    player.Tap({150, 150});
    engine_->Tick();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Clicks(), 0u);
    EXPECT_TRUE(SelectedShown()) << "no flips";

    button->SetIsInterActable(true);
    EXPECT_FALSE(SelectedShown());
    EXPECT_TRUE(UnSelectedShown());
}

// Down shows the selected look, up the unselected one, and the listener's false brings back the
// selected one as the look of a disabled button. A further flip would end on unselected, so the
// last two checks tell the two cases apart.
TEST_F(ButtonHelperTest, AClickWhoseListenerDisablesTheButtonStillSoundsButDoesNotFlip) {
    WithSound();
    button->onClick.AddListener([this] { button->SetIsInterActable(false); });
    player.Tap({150, 150});
    engine_->Tick();
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_TRUE(SelectedShown()) << "the flag's own look, not a third flip";
    EXPECT_FALSE(UnSelectedShown());
}

TEST_F(ButtonHelperTest, WithoutASoundManagerEveryClickIsReportedAndStillRunsItsListeners) {
    const engine::LogCapture log;
    player.Tap({150, 150});
    player.Tap({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click", "down", "up", "click"}));
    // One error a click, so two taps leave two equal lines.
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>(2, "No Audio manager detected, check your stuff hoe")));

    WithSound();
    button->ButtonAudio = AudioType::None;
    player.Tap({150, 150});
    engine_->Tick();
    EXPECT_EQ(Clicks(), 0u) << "None clicks silently";
}

TEST(AnimationCurvesTest, EachCurveIsBuiltOnceAndEasesBetweenItsEnds) {
    // Equal addresses show that both calls hand out one object rather than equal copies.
    EXPECT_EQ(&AnimationCurves::ACCELERATE_EASE(), &AnimationCurves::ACCELERATE_EASE());
    struct Case {
        const char* name;
        const engine::AnimationCurve& curve;
        float start, end;
    };
    // The success curve alone starts and ends at the same value, so its rise to 1 at 0.8 is tested
    // after the loop.
    const Case cases[] = {
        {"standard ease in", AnimationCurves::STANDARD_EASE_IN(), 0, 1},
        {"standard ease out", AnimationCurves::STANDARD_EASE_OUT(), 1, 0},
        {"accelerate", AnimationCurves::ACCELERATE_EASE(), 0, 1},
        {"decelerate", AnimationCurves::DECCELERATE_EASE(), 1, 0},
        {"success", AnimationCurves::SUCCESS_CURVE(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(0.0f), c.start, 1e-5f);
        EXPECT_NEAR(c.curve.Evaluate(1.0f), c.end, 1e-5f);
    }
    // A straight line would give 0.2 here; the curve is already half way.
    EXPECT_NEAR(AnimationCurves::ACCELERATE_EASE().Evaluate(0.2f), 0.5f, 1e-3f) << "steep from the start";
    EXPECT_NEAR(AnimationCurves::STANDARD_EASE_IN().Evaluate(0.35f), 0.5f, 1e-3f);
    EXPECT_NEAR(AnimationCurves::SUCCESS_CURVE().Evaluate(0.8f), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace hud::testing
