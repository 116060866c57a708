/*
 * Presses an on-screen joystick and button and reads the result through the named axes and buttons
 * of Input, the way game code would. The joystick turns the pointer's offset from its centre into
 * two axis values and moves its knob to match. The button stays held until its pointer lifts or
 * its object is switched off.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/tests/ui/WidgetScene.h"
#include "engine/ui/TouchControls.h"

namespace engine::testing {
namespace {

class TouchControlsTest : public WidgetScene {
protected:
    SceneObject& canvas = MakeCanvas("Canvas");
};

TEST_F(TouchControlsTest, AJoystickGivesItsStickThePointersOffsetOverItsRadiusAndNothingOnceReleased) {
    SceneObject& disc =
        MakeWidget("Joystick", canvas, {100, 100, 200, 200});  // centre (200, 200), radius 100
    VirtualJoystick& stick = disc.AddComponent<VirtualJoystick>();
    stick.stickName = "DrivingJoystick";
    stick.horizontalAxis = "Horizontal3";
    stick.verticalAxis = "Vertical3";
    stick.handle = MakeWidget("Knob", disc, {0, 0, 40, 40}).GetComponent<RectTransform>();
    stick.WakeStep();  // again, for the axis names set after it woke

    struct Case {
        const char* name;
        Vec2 pointer;
        Vec2 axes;
    };
    // Offsets are divided by the radius of 100: (250 - 200) / 100 = 0.5 and (140 - 200) / 100 =
    // -0.6. The last offset, (300, 400), is 500 long and is scaled down to length 1, giving (0.6,
    // 0.8).
    const Case cases[] = {
        {"the press gives it at once", {250, 200}, {0.5f, 0.0f}},
        {"a drag follows", {200, 140}, {0.0f, -0.6f}},
        {"past the rim it stays at length 1", {500, 600}, {0.6f, 0.8f}},
    };
    // Uses the first row's point, so the move in that row goes nowhere and the press alone has to
    // set the axes.
    player.Press(cases[0].pointer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.MoveTo(c.pointer);
        EXPECT_NEAR(Input::GetAxis("Horizontal3"), c.axes.x, 1e-5f);
        EXPECT_NEAR(Input::GetAxis("Vertical3"), c.axes.y, 1e-5f);
        EXPECT_NEAR(stick.handle->anchoredPosition.x, c.axes.x * 100.0f, 1e-3f) << "the knob follows";
    }
    player.Release();
    EXPECT_EQ(Input::GetAxis("Horizontal3"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical3"), 0.0f);
    EXPECT_EQ(stick.handle->anchoredPosition, Vec2(0.0f));
}

TEST_F(TouchControlsTest, ANamedButtonIsHeldFromItsPressToItsReleaseAndLetGoWhenSwitchedOff) {
    VirtualButton& drive = MakeWidget("Drive", canvas, {1600, 100, 200, 200}).AddComponent<VirtualButton>();
    drive.buttonName = "DriveButton";
    int presses = 0;
    int releases = 0;
    drive.onPress.Add([&presses] { ++presses; });
    drive.onRelease.Add([&releases] { ++releases; });

    player.Press({1700, 200});
    EXPECT_TRUE(Input::GetButton("DriveButton"));
    player.MoveTo({1000, 200});
    EXPECT_TRUE(Input::GetButton("DriveButton")) << "held while the finger is down, also off the button";
    player.Release();
    EXPECT_FALSE(Input::GetButton("DriveButton"));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(releases, 1);

    player.Press({1700, 200});
    // No pointer is released here. Switching the object off must end the hold and report the
    // release itself, or the button would stay down with nothing left on screen to let it go.
    drive.Owner().SetActive(false);
    EXPECT_FALSE(Input::GetButton("DriveButton"));
    EXPECT_EQ(releases, 2);
}

}  // namespace
}  // namespace engine::testing
