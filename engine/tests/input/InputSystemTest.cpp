/*
 * Plays scripted input through the input system and compares what it reports with what is expected
 * after each engine tick. A test first lays out its events by frame number, then ticks the engine
 * to play them. The input system is reached through a global accessor, and its state changes as
 * frames pass, so the checks depend on how many ticks have run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"

namespace engine {
namespace {

class InputSystemTest : public ::testing::Test {
protected:
    // Installs the device; its frame 0 is the next frame.
    ScriptedInputDevice& Script() {
        auto device = std::make_unique<ScriptedInputDevice>();
        // Taken before the move, which leaves device null. The input system owns the device from
        // then on, so do not use the reference after another device has been set.
        ScriptedInputDevice& script = *device;
        InputSystem::Get().SetDevice(std::move(device));
        return script;
    }

    Engine engine{std::make_unique<FixedClock>(0.1)};
};

TEST_F(InputSystemTest, AKeyIsHeldFromTheFrameItGoesDownAndGoneDownOnlyInThatFrame) {
    Script().KeyDown(1, Key::D).KeyUp(3, Key::D);
    struct Expected {
        bool held, down, up;
    };
    // The row index is the script's frame. Down and up are true for a single frame, and in the
    // frame of the release the key no longer counts as held.
    const Expected frames[] = {{false, false, false},
                               {true, true, false},
                               {true, false, false},
                               {false, false, true},
                               {false, false, false}};
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        SCOPED_TRACE(frame);
        engine.Tick();
        EXPECT_EQ(Input::GetKey(Key::D), frames[frame].held);
        EXPECT_EQ(Input::GetKeyDown(Key::D), frames[frame].down);
        EXPECT_EQ(Input::GetKeyUp(Key::D), frames[frame].up);
        EXPECT_FALSE(Input::GetKey(Key::A)) << "other keys stay up";
    }
}

TEST_F(InputSystemTest, APointerBeginsMovesAlongItsDragStaysStillAndEndsOnce) {
    Script().PointerDown(0, {100, 100}).Drag(1, {200, 100}, 2).PointerUp(4);
    struct Expected {
        PointerPhase phase;
        Vec2 position;
        Vec2 delta;
    };
    // The drag starts in frame 1, where the pointer has not moved yet, and spreads its 100 units
    // over two frames: x is 150 in frame 2 and 200 in frame 3. The end in frame 4 keeps the last
    // position with a zero delta.
    const Expected frames[] = {
        {PointerPhase::Began, {100, 100}, {0, 0}},  {PointerPhase::Stationary, {100, 100}, {0, 0}},
        {PointerPhase::Moved, {150, 100}, {50, 0}}, {PointerPhase::Moved, {200, 100}, {50, 0}},
        {PointerPhase::Ended, {200, 100}, {0, 0}},
    };
    for (std::size_t frame = 0; frame < std::size(frames); ++frame) {
        SCOPED_TRACE(frame);
        engine.Tick();
        const std::vector<Pointer>& pointers = InputSystem::Get().Pointers();
        ASSERT_EQ(pointers.size(), 1u);
        EXPECT_EQ(pointers[0].phase, frames[frame].phase);
        EXPECT_EQ(pointers[0].position, frames[frame].position);
        EXPECT_EQ(pointers[0].delta, frames[frame].delta);
    }
    engine.Tick();
    EXPECT_TRUE(InputSystem::Get().Pointers().empty()) << "an ended pointer is reported once";
}

TEST_F(InputSystemTest, TwoPointersTouchAtOnceAndAPointerCanGoDownAgainAfterItsEnd) {
    Script()
        .PointerDown(0, {10, 10}, 0)
        .PointerDown(0, {500, 20}, 1)
        .PointerUp(1, 0)
        .PointerDown(2, {30, 30}, 0);
    engine.Tick();
    ASSERT_EQ(InputSystem::Get().Pointers().size(), 2u);
    EXPECT_EQ(InputSystem::Get().Pointers()[1].id, 1);
    // Brings the script to frame 2. Pointer 0 ended in frame 1 and now begins again at its new
    // position, while pointer 1 has been down since frame 0 without moving.
    engine.RunFrames(2);
    const std::vector<Pointer>& pointers = InputSystem::Get().Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[0].phase, PointerPhase::Began);
    EXPECT_EQ(pointers[0].position, Vec2(30, 30));
    EXPECT_EQ(pointers[1].phase, PointerPhase::Stationary);
}

TEST_F(InputSystemTest, NamedAxesButtonsAndSticksKeepTheirLastValue) {
    InputSystem& input = InputSystem::Get();
    // Ties the stick to two axes: its x value is read as Horizontal3 and its y value as Vertical3.
    input.DefineStick("DrivingJoystick", "Horizontal3", "Vertical3");
    Script()
        .Stick(0, "DrivingJoystick", {0.5f, -1.0f})
        .HoldButton(0, "DriveButton")
        .ReleaseButton(2, "DriveButton");
    EXPECT_EQ(Input::GetAxis("Horizontal3"), 0.0f) << "an axis nothing wrote reads 0";
    // Plays frames 0 and 1, which stops just short of the button release in frame 2.
    engine.RunFrames(2);
    EXPECT_EQ(Input::GetAxis("Horizontal3"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical3"), -1.0f);
    EXPECT_TRUE(Input::GetButton("DriveButton"));
    engine.Tick();
    EXPECT_FALSE(Input::GetButton("DriveButton"));
    // The script wrote the stick only in frame 0, so the axis must hold its value without being
    // written again.
    EXPECT_EQ(Input::GetAxis("Horizontal3"), 0.5f);

    LogCapture log;
    input.SetStick("Aiming", {1, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no stick is named 'Aiming'"));
}

TEST_F(InputSystemTest, TypedTextLastsOneFrameAndTheNullDeviceReportsNothing) {
    // Text typed in the same frame is joined in call order.
    Script().Type(0, "Br").Type(0, "ack");
    engine.Tick();
    EXPECT_EQ(InputSystem::Get().TypedText(), "Brack");
    engine.Tick();
    EXPECT_EQ(InputSystem::Get().TypedText(), "");

    // Null takes the script away; the engine must still tick, with no pointers and no keys held.
    InputSystem::Get().SetDevice(nullptr);
    engine.RunFrames(3);
    EXPECT_TRUE(InputSystem::Get().Pointers().empty());
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

}  // namespace
}  // namespace engine
