/*
 * Feeds touches, keys, sticks and buttons into a running match and checks what the input component
 * makes of them: a steering direction from -1 to 1 and a throttle, both passed on to the user's
 * vehicle. Steering comes from the d-pad or the joystick, depending on the stored scheme, with the
 * keyboard applied on top. The scripted player's calls run frames themselves, so most results can
 * be read straight after an act; an explicit tick is used where a test needs one more frame or
 * changed a field directly. The tests also cover pause, death, a scheme change and a broken
 * controls group, and end with a scripted drive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/PointerEventTrigger.h"
#include "hud/tests/InRunMatch.h"
#include "testkit/PackLoading.h"

namespace hud::testing {
namespace {

using engine::Key;

class PlayerInputTest : public InRunMatchTest {
protected:
    void SetUp() override {
        InRunMatchTest::SetUp();
        StartMatch();
    }

    // Applies the stored scheme as the pause menu does at the start and after each toggle.
    void UseScheme(Controls scheme) {
        // The stored scheme has to be written first, because the menu reads it when it applies the
        // controls.
        IGameStatics::SetCurrentControls(scheme);
        root->PauseMenuScript->InitializePlayerControls();
    }

    Vec2 Left() const { return CentreOf(std::string(kDpad) + "/Left"); }
    Vec2 Right() const { return CentreOf(std::string(kDpad) + "/Right"); }
    // Drag of the sphere that carries the vehicle's physics: 1 while driving, 5 while the car is
    // held.
    float Sphere() const { return Vehicle().physicsSphere->Drag(); }

    testkit::ScriptedPlayer player;
};

TEST_F(PlayerInputTest, TheDpadAndTheKeysSteerAndTheKeysAreAppliedAfterTouch) {
    struct Case {
        const char* name;
        std::function<void()> act;
        float direction;
    };
    // Each case acts from a state with nothing held. The d-pad buttons share one press flag but
    // have their own inside flags, so sliding moves the steering from one to the other, while
    // lifting any finger ends it for both.
    const Case cases[] = {
        {"the left button", [this] { player.Press(Left()); }, -1},
        {"sliding from left to right while down",
         [this] {
             player.Press(Left());
             player.MoveTo(Right(), 2);
         },
         1},
        {"sliding off both",
         [this] {
             player.Press(Left());
             player.MoveTo({960, 600}, 2);
         },
         0},
        {"lifting", [this] { player.Tap(Right()); }, 0},
        {"both buttons down: right wins",
         [this] {
             player.Press(Left(), 0);
             player.Press(Right(), 1);
         },
         1},
        {"one press flag for both: lifting the right one stops the left one too",
         [this] {
             player.Press(Left(), 0);
             player.Press(Right(), 1);
             player.Release(1);
         },
         0},
        {"A and D together: D wins",
         [this] {
             player.HoldKey(Key::A);
             player.HoldKey(Key::D);
         },
         1},
        {"A with the d-pad's right: the keys come after touch",
         [this] {
             player.Press(Right());
             player.HoldKey(Key::A);
         },
         -1},
        {"the arrow keys", [this] { player.HoldKey(Key::LeftArrow); }, -1},
    };
    EXPECT_TRUE(input->directionalControls) << "the d-pad until another scheme is chosen";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(input->playerDirection, c.direction);
        engine_->Tick();
        // The direction is scaled by the vehicle's steering value, so -1 asks for the full value
        // to the left.
        EXPECT_FLOAT_EQ(Vehicle().rotate, c.direction * Vehicle().Steering) << "handed to the vehicle";
        // These keys and both pointers are let go whether the case used them or not, since one
        // still held would steer in the next case.
        for (const Key key : {Key::A, Key::D, Key::LeftArrow}) {
            player.Script().KeyUp(player.Script().Frame(), key);
        }
        player.Release(0);
        player.Release(1);
    }
}

TEST_F(PlayerInputTest, TheJoystickTurnsTheCarTowardItsWorldDirectionOutsideATwoDegreeDeadZone) {
    UseScheme(Controls::Analog);
    // If the car turned, the angle between stick and heading would change from case to case.
    car->canSteer = false;  // the heading stays the world's forward axis
    const float steering = Vehicle().DefaultSteering();
    ASSERT_EQ(steering, 80.0f);
    // Angles count clockwise from straight up, so 0 gives (0, 1) and 90 gives (1, 0), matching the
    // world's forward and right.
    const auto toward = [](float degreesRight) {
        const float radians = degreesRight * engine::Deg2Rad;
        return Vec2{std::sin(radians), std::cos(radians)};
    };
    struct Case {
        const char* name;
        Vec2 stick;
        float direction;
        float arrow;  // the arrow's turn on the screen, degrees
    };
    // Outside the dead zone the direction is the angle divided by the steering value of 80,
    // limited to the range -1 to 1: 20 degrees gives 0.25, and 120 would give 1.5 but is held at
    // 1. The arrow's angle has the opposite sign, since a positive turn on the screen is
    // counter-clockwise, and it isn't limited.
    const Case cases[] = {
        {"1.9 degrees off the heading: the dead zone", toward(1.9f), 0, 0},
        {"just past 2 degrees", toward(2.1f), 2.1f / 80.0f, -2.1f},
        {"20 degrees to the right", toward(20.0f), 0.25f, -20.0f},
        {"45 degrees to the left", toward(-45.0f), -45.0f / 80.0f, 45.0f},
        {"past the steering value: full lock", toward(120.0f), 1, -120.0f},
        {"straight behind: full lock to the right", {0, -1}, 1, 180.0f},
        {"let go", {0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.Script().Stick(player.Script().Frame(), "DrivingJoystick", c.stick);
        engine_->Tick();
        EXPECT_NEAR(input->playerDirection, c.direction, 1e-4f);
        const float arrow = controls->drivingBGSprite->Owner().LocalEulerAngles().z;
        // The remainder compares angles across the wrap: an arrow read as 340 against -20 differs
        // by 360, which counts as 0.
        EXPECT_NEAR(std::remainder(arrow - c.arrow, 360.0f), 0.0f, 0.01f);
    }

    player.Press(CentreOf(kJoystick) + Vec2{10, 0});
    player.MoveTo(CentreOf(kJoystick) + Vec2{150, 0});
    EXPECT_EQ(engine::Input::GetAxis("Horizontal3"), 1.0f) << "dragging the joystick itself";
    // Straight right is 90 degrees off the heading, and 90 / 80 is past full lock.
    EXPECT_EQ(input->playerDirection, 1.0f);
    player.Release();
    EXPECT_EQ(input->playerDirection, 0.0f) << "released, it gives 0";
}

TEST_F(PlayerInputTest, ThrottleComesFromTheDriveAndReverseButtonsOrWAndSWithForwardWinning) {
    engine::SceneObject& arrow = *car->arrowDirection;
    struct Case {
        const char* name;
        std::function<void()> act;
        // Only the sign of the speed is compared, not its size.
        int sign;  // of the drive asked for: 1 forward, -1 backward, 0 none
    };
    const Case cases[] = {
        {"the drive button, pressed on the screen",
         [this] { player.Press(CentreOf(std::string(kThrottle) + "/DriveButton")); }, 1},
        {"the reverse button", [this] { player.HoldButton("ReverseButton"); }, -1},
        {"the drive button and S: forward wins",
         [this] {
             player.HoldButton("DriveButton");
             player.HoldKey(Key::S);
         },
         1},
        {"W", [this] { player.HoldKey(Key::W); }, 1},
        {"S", [this] { player.HoldKey(Key::S); }, -1},
        {"nothing held: no throttle at all", [this] { engine_->Tick(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(Vehicle().speed > 0 ? 1 : Vehicle().speed < 0 ? -1 : 0, c.sign);
        // Without throttle the arrow is not checked, as neither direction is asked for.
        if (c.sign != 0) {
            EXPECT_EQ(arrow.LocalScale(), (Vec3{1, 1, static_cast<float>(c.sign)}))
                << "the arrow points the way";
        }
        for (const Key key : {Key::W, Key::S}) {
            player.Script().KeyUp(player.Script().Frame(), key);
        }
        // Both on-screen buttons are released too, or a held drive button would win over the next
        // case's reverse.
        player.Script().ReleaseButton(player.Script().Frame(), "DriveButton");
        player.ReleaseButton("ReverseButton");
        player.Release();
    }
    car->canDrive = false;
    player.HoldKey(Key::W);
    EXPECT_EQ(Vehicle().speed, 0.0f) << "a car that may not drive gets no throttle";
}

TEST_F(PlayerInputTest, APausedOrDeadCarIsHeldByDragAndGetsNothingUntilTheFrameAfter) {
    // D is held before the first round, so there is a steering of 1 to be kept.
    player.HoldKey(Key::D);
    EXPECT_EQ(Sphere(), 1.0f);
    for (const bool dead : {false, true}) {
        SCOPED_TRACE(dead ? "dead" : "paused");
        (dead ? car->_dead : input->paused) = true;
        // The keys are swapped while the car is held. If they were still sampled, the steering
        // would drop to 0 and W would give throttle.
        player.ReleaseKey(Key::D);
        player.HoldKey(Key::W);
        EXPECT_EQ(Sphere(), 5.0f);
        EXPECT_EQ(input->playerDirection, 1.0f) << "the last steering is kept";
        EXPECT_EQ(Vehicle().speed, 0.0f) << "and no throttle is given";
        (dead ? car->_dead : input->paused) = false;
        // One frame is enough: the drag is back at 1 and the steering now follows the keys, where
        // D is no longer down.
        engine_->Tick();
        EXPECT_EQ(Sphere(), 1.0f);
        EXPECT_EQ(input->playerDirection, 0.0f);
        player.ReleaseKey(Key::W);
        // Puts D back for the second round, which again expects a kept steering of 1.
        player.HoldKey(Key::D);
    }
}

TEST_F(PlayerInputTest, ADeathClearsThePointerFlagsSoAHeldFingerSteersNoMoreAfterTheRevive) {
    player.Press(Right());
    EXPECT_EQ(input->playerDirection, 1.0f);
    // Only the event is raised and the test leaves _dead alone, so the input goes on being
    // sampled; the 0 below comes from the cleared flags, whereas a held car would keep its 1.
    car->CallOnDeath.Raise();
    EXPECT_FALSE(input->clickingDown);
    EXPECT_FALSE(input->insideRightButton);
    engine_->RunFrames(3);
    EXPECT_EQ(input->playerDirection, 0.0f) << "the finger is still down but no longer counts";
    player.Release();
    player.Press(Right());
    EXPECT_EQ(input->playerDirection, 1.0f) << "until it is pressed again";
}

TEST_F(PlayerInputTest, ASchemeChangeShowsItsControlsAndIsSampledFromTheNextFrame) {
    player.Press(Left());
    EXPECT_EQ(input->playerDirection, -1.0f);
    // Moved away on purpose, so the later check shows that applying the scheme returns the
    // joystick to its default place.
    controls->drivingJoystick->anchoredPosition = {700, 700};
    UseScheme(Controls::Analog);
    EXPECT_FALSE(input->directionalControls);
    EXPECT_FALSE(controls->dPadControls->ActiveSelf());
    EXPECT_TRUE(controls->analogControls->ActiveSelf());
    EXPECT_TRUE(controls->drivingBGSprite->Owner().ActiveSelf());
    EXPECT_EQ(controls->drivingJoystick->anchoredPosition, controls->drivingJoyStickDefaultPosition);
    EXPECT_TRUE(root->PauseMenuScript->analogSprite->ActiveSelf());
    EXPECT_EQ(root->PauseMenuScript->controlKnobTransform->anchoredPosition.x, -25.0f);
    EXPECT_EQ(input->playerDirection, -1.0f) << "nothing is sampled before the next frame";
    engine_->Tick();
    // The finger is still down on the d-pad's left button, yet it no longer steers under the
    // joystick scheme.
    EXPECT_EQ(input->playerDirection, 0.0f) << "the joystick, untouched";

    UseScheme(Controls::Dpad);
    EXPECT_TRUE(controls->dPadControls->ActiveSelf());
    EXPECT_FALSE(controls->analogControls->ActiveSelf());
    EXPECT_EQ(root->PauseMenuScript->controlKnobTransform->anchoredPosition.x, 25.0f);
    EXPECT_EQ(IGameStatics::CurrentControls(), Controls::Dpad);
}

TEST_F(PlayerInputTest, AControlGroupWithFewerThanTwoPointerTriggersIsAnErrorNamingItAndTheKeysStillDrive) {
    // With the right button's trigger gone only the left one's remains, hence the 1 in the
    // message.
    engine::Destroy(*Widget(std::string(kDpad) + "/Right").GetComponent<engine::PointerEventTrigger>());
    engine_->Tick();
    // The match start already initialised the input with a whole group, so the capture covers just
    // the second call.
    const engine::LogCapture log;
    input->Initialize(car);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "the controls group dPadControls has 1 pointer triggers"));
    player.HoldKey(Key::D);
    EXPECT_EQ(input->playerDirection, 1.0f);
}

TEST_F(PlayerInputTest,
       AScriptThatHoldsTheDriveButtonForTwoSecondsWithTheDpadsRightTakesTheCarAheadAndRight) {
    std::string error;
    std::unique_ptr<engine::ScriptedInputDevice> script =
        engine::ScriptedInputDevice::Load(testkit::SourcePath("hud/tests/scripts/drive-right.json"), error);
    ASSERT_NE(script, nullptr) << error;
    // The loaded script replaces the scripted player's device, so from here on the input comes
    // from the script alone.
    engine::InputSystem::Get().SetDevice(std::move(script));
    const Vec3 start = car->Owner().Position();
    // Fifty frames, half a second longer than the button is held, so its release is covered too.
    // The car starts unrotated, which makes +z ahead and +x right.
    RunFor(2.5);
    const Vec3 end = car->Owner().Position();
    EXPECT_GT(end.z - start.z, 5.0f) << "ahead";
    EXPECT_GT(end.x - start.x, 1.0f) << "and to the right";
    EXPECT_FALSE(engine::Input::GetButton("DriveButton")) << "let go after two seconds";
}

}  // namespace
}  // namespace hud::testing
