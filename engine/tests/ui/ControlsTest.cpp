/*
 * Drives buttons, toggles, a slider, a scroll view and an input field with scripted presses, drags
 * and keys, then checks the value, the visuals and the notifications that result. The fixture
 * gives each test its own engine and one screen-space canvas, on which widgets are laid out in
 * screen units. The tests run tables of cases against the same controls without resetting them, so
 * a row starts from the state its predecessor left and rows cannot be reordered freely. Listeners
 * write into locals of the test, captured by reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Operations.h"
#include "engine/tests/ui/WidgetScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// A component with an operation that content can bind a control's event to.
class Counter : public Component {
public:
    int count = 0;
    void Count() { ++count; }
};

class ControlsTest : public WidgetScene {
protected:
    // Runs before the test body, so the name "Count" can already be resolved when a click looks it
    // up.
    ControlsTest() { OperationTable::Of<Counter>().Add("Count", &Counter::Count); }

    // Built after the base class, whose engine is therefore alive when the canvas is created.
    SceneObject& canvas = MakeCanvas("Canvas");
};

TEST_F(ControlsTest, AButtonClicksOnlyWhenInteractableAndKeepsContentCallsApartFromListeners) {
    Button& button = MakeWidget("Play", canvas, {100, 100, 200, 80}).AddComponent<Button>();
    button.targetGraphic = button.GetComponent<Image>();
    Counter& counter = SceneObject::Create("Counter").AddComponent<Counter>();
    // A content call holds an object and the name of an operation, not a function; which component
    // carries the operation is settled when the click happens, as the last step of this test
    // shows.
    button.onClick.calls.push_back({Ref<SceneObject>(&counter.Owner()), "Count"});
    int listened = 0;
    button.onClick.AddListener([&listened] { ++listened; });

    player.Press({150, 150});
    EXPECT_EQ(button.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(button.targetGraphic->stateTint, button.colors.pressedColor);
    EXPECT_EQ(button.targetGraphic->color, colors::White) << "the state tints; the colour stays";
    player.Release();
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(button.CurrentState(), SelectionState::Selected);

    // Drops the lambda but not the entry in calls, so the next tap raises the counter from 1 to 2
    // while listened stays at 1.
    button.onClick.RemoveAllListeners();
    player.Tap({150, 150});
    EXPECT_EQ(counter.count, 2) << "rebinding at run time keeps what content bound";
    EXPECT_EQ(listened, 1);

    struct Case {
        const char* name;
        bool interactable;
        bool groupInteractable;
        int clicks;
    };
    // The last row turns both flags back on, which shows that neither kind of blocking outlasts
    // its flag.
    const Case cases[] = {{"not interactable", false, true, 0},
                          {"in a group that is not interactable", true, false, 0},
                          {"interactable again", true, true, 1}};
    // The group sits on the canvas, the button's parent, so its flag reaches the button from
    // above.
    CanvasGroup& group = canvas.AddComponent<CanvasGroup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button.SetInteractable(c.interactable);
        group.interactable = c.groupInteractable;
        // The counter keeps its total across rows, so each row is judged by the difference.
        const int before = counter.count;
        player.Tap({150, 150});
        EXPECT_EQ(counter.count - before, c.clicks);
        EXPECT_EQ(button.Interactable(), c.interactable) << "the own flag is kept apart from the group's";
    }

    // Capturing has to begin before the tap that logs the error. The canvas object has no Counter,
    // so the call added next finds nothing to run.
    LogCapture log;
    button.onClick.calls.push_back({Ref<SceneObject>(&canvas), "Count"});
    player.Tap({150, 150});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No component of Canvas has the operation 'Count'"));
}

TEST_F(ControlsTest, OneToggleOfAGroupIsOnAndTheOneThatIsOnStaysOnUnlessTheGroupAllowsSwitchingOff) {
    ToggleGroup& group = SceneObject::Create("Group", &canvas).AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        Toggle& toggle =
            MakeWidget("Toggle" + std::to_string(i), canvas, {100.0f + 200.0f * i, 100, 100, 100})
                .AddComponent<Toggle>();
        toggle.graphic = MakeWidget("Check", toggle.Owner(), {0, 0, 20, 20}).GetComponent<Image>();
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time a tap calls
        // the listener; the shared list is captured by reference.
        toggle.onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(&toggle);
    }
    // The group picks its first toggle during the tick. Whatever that reports to the listeners is
    // cleared before the first case.
    engine.Tick();
    EXPECT_TRUE(toggles[0]->IsOn()) << "a group that may not be all off starts with its first on";

    struct Case {
        const char* name;
        int clicked;
        bool allowSwitchOff;
        std::vector<bool> on;
        std::vector<std::string> changes;
    };
    // The rows form one sequence: toggle 0 is on at the start, toggle 1 takes over, stays on when
    // tapped again, goes off once that is allowed, and then toggle 2 goes on with no other to
    // switch off. The expected changes also fix the order, the old toggle reporting off before the
    // new one reports on.
    const Case cases[] = {
        {"another one switches the first off", 1, false, {false, true, false}, {"0 off", "1 on"}},
        {"the one that is on stays on", 1, false, {false, true, false}, {}},
        {"unless the group allows it", 1, true, {false, false, false}, {"1 off"}},
        {"then any one goes on alone", 2, true, {false, false, true}, {"2 on"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        changes.clear();
        // Set before the tap, since the same tap on toggle 1 has opposite results in the second
        // and third rows.
        group.allowSwitchOff = c.allowSwitchOff;
        player.Tap(testkit::ScriptedPlayer::CentreOf(toggles[static_cast<std::size_t>(c.clicked)]->Owner()));
        for (std::size_t i = 0; i < toggles.size(); ++i) {
            EXPECT_EQ(toggles[i]->IsOn(), c.on[i]) << i;
            EXPECT_EQ(toggles[i]->graphic->Owner().ActiveSelf(), c.on[i]) << "the check mark shows while on";
        }
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(ControlsTest, ASliderFollowsThePointerAndKeepsItsValueInsideItsRange) {
    SceneObject& track = MakeWidget("Volume", canvas, {100, 100, 400, 40});
    Slider& slider = track.AddComponent<Slider>();
    slider.minValue = 10;
    slider.maxValue = 20;
    slider.fillRect = MakeWidget("Fill", track, {0, 0, 0, 0}).GetComponent<RectTransform>();
    slider.handleRect = MakeWidget("Handle", track, {0, 0, 10, 40}).GetComponent<RectTransform>();
    std::vector<float> reported;
    slider.onValueChanged.AddListener([&reported](float value) { reported.push_back(value); });

    struct Case {
        const char* name;
        float pressX;
        float dragX;
        bool wholeNumbers;
        float value;
    };
    // The track runs from x 100 to 500 and the range from 10 to 20. A press at 200 is 100 / 400 =
    // 0.25 along, giving 12.5; one at 330 is 0.575 along, giving 15.75, which rounds to 16.
    // Pointers at 900 and 20 lie beyond the ends and give 20 and 10.
    const Case cases[] = {
        {"a press sets it where it lands", 200, 200, false, 12.5f},
        {"a drag past the end stops at the maximum", 300, 900, false, 20.0f},
        {"a drag before the start stops at the minimum", 300, 20, false, 10.0f},
        {"whole numbers round", 330, 330, true, 16.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider.wholeNumbers = c.wholeNumbers;
        player.Press({c.pressX, 120});
        player.MoveTo({c.dragX, 120});
        player.Release();
        EXPECT_FLOAT_EQ(slider.Value(), c.value);
        EXPECT_FLOAT_EQ(reported.back(), c.value);
        // The fill ends and the handle sits at the value's share of the track, expressed through
        // anchors rather than through sizes or positions.
        EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, slider.NormalizedValue());
        EXPECT_FLOAT_EQ(slider.handleRect->anchorMin.x, slider.NormalizedValue());
    }
    slider.SetValue(-100);
    EXPECT_EQ(slider.Value(), 10.0f) << "code is held to the range as well";
}

TEST_F(ControlsTest, AScrollViewIsDraggedAlongItsAxesWithinItsContentAndSetByItsNormalizedPosition) {
    SceneObject& view = MakeWidget("List", canvas, {100, 100, 300, 400});
    SceneObject& content = MakeWidget("Content", view, {0, -600, 300, 1000});  // its top at the view's top
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = content.GetComponent<RectTransform>();
    scroll.horizontal = false;
    EXPECT_FLOAT_EQ(scroll.NormalizedPosition().y, 1.0f) << "its top shows";

    struct Case {
        const char* name;
        Vec2 drag;
        float contentY;
        float normalizedY;
    };
    // The content is 1000 high in a view of 400, so its y may run from -600 (top showing,
    // normalized 1) to 0 (bottom showing, normalized 0). The rows add up: -600 + 250 = -350, then
    // -350 + 900 is held at 0, then 0 - 2000 is held at -600. The sideways 40 of the first drag is
    // dropped because horizontal is off.
    const Case cases[] = {
        {"dragging up shows more of it", {40, 250}, -350, 350.0f / 600.0f},
        {"not past its bottom", {0, 900}, 0, 0.0f},
        {"nor past its top", {0, -2000}, -600, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.Press({200, 300});
        player.MoveTo(Vec2{200, 300} + c.drag, 2);
        player.Release();
        EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.x, 0.0f) << "it does not scroll sideways";
        EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, c.contentY);
        EXPECT_NEAR(scroll.NormalizedPosition().y, c.normalizedY, 1e-5f);
    }
    std::vector<Vec2> reported;
    // Added after the drags, so the list holds just the two positions set from code below.
    scroll.onValueChanged.AddListener([&reported](Vec2 position) { reported.push_back(position); });
    // A quarter of the 600 units of travel, counted from the bottom, puts the content at y -150.
    scroll.SetNormalizedPosition({0, 0.25f});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, -150.0f);
    scroll.SetNormalizedPosition({0, 3.0f});
    EXPECT_FLOAT_EQ(scroll.content->anchoredPosition.y, -600.0f) << "a clamped view stays over its content";
    // Stops the test here on a wrong count, since back() on an empty vector is undefined. The
    // reported position is the clamped 1, not the requested 3.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_FLOAT_EQ(reported.back().y, 1.0f);
}

TEST_F(ControlsTest, AnInputFieldTakesTypingWhileSelectedUpToItsCharacterLimit) {
    InputField& field = MakeWidget("Name", canvas, {100, 100, 400, 60}).AddComponent<InputField>();
    field.textComponent = MakeWidget("Text", field.Owner(), {0, 0, 400, 60}).AddComponent<Text>();
    field.characterLimit = 6;
    std::vector<std::string> ended;
    field.onEndEdit.AddListener([&ended](const std::string& text) { ended.push_back(text); });

    player.Type("ignored");
    EXPECT_EQ(field.GetText(), "") << "typing goes nowhere until the field is selected";
    player.Tap({200, 120});
    // Without focus no row below could take any typing, so the test ends here.
    ASSERT_TRUE(field.IsFocused());

    struct Case {
        const char* typed;
        bool backspace;
        const char* text;
    };
    // The text carries over from row to row. "Bra" and "ckwyn" would make 8 characters and 6 are
    // kept; after a backspace leaves 5, one of the two Arabic letters still fits. Each takes two
    // bytes in UTF-8, so a limit in bytes would have refused it, and the last backspace must
    // remove both bytes together.
    const Case cases[] = {
        {"Bra", false, "Bra"},
        {"ckwyn", false, "Brackw"},              // cut at the limit
        {"", true, "Brack"},                     // backspace takes one away
        {"\u0633\u0645", false, "Brack\u0633"},  // characters, not bytes, count
        {"", true, "Brack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.backspace) {
            player.HoldKey(Key::Backspace);
            player.ReleaseKey(Key::Backspace);
        } else {
            player.Type(c.typed);
        }
        EXPECT_EQ(field.GetText(), c.text);
        EXPECT_EQ(field.textComponent->text, c.text);
    }
    // Return ends the edit and drops the focus. The list then holds one entry, so neither the
    // typing nor the backspaces reported an end.
    player.HoldKey(Key::Return);
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"Brack"});
    field.SetText("Brackwyn car combat");
    EXPECT_EQ(field.GetText(), "Brackw") << "code is held to the limit as well";
}

}  // namespace
}  // namespace engine::testing
