/*
 * Plays a small state machine frame by frame on a fixed clock and checks which events fire, in
 * which order, and where playback stands afterwards. The fixture builds the clips, parameters and
 * states in code and hands them to an Animator; a receiver on the same object records each event
 * by name. Tests steer through Play, parameters and speed, then advance the engine, since
 * transitions and events happen during a frame. The last test needs no engine, as it asks a faulty
 * controller for its list of problems.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Receives animation events and notes each with the game frame it came in.
class WaveScreen : public Component {
public:
    std::vector<std::string> calls;
    std::function<void()> onCallWave;  // what else "CallWave" does, when set

    // Records the call before running the hook, so a hook that clears the list removes this call
    // as well.
    void CallWave() {
        calls.emplace_back("CallWave");
        if (onCallWave) {
            onCallWave();
        }
    }
    void Shown() { calls.emplace_back("Shown"); }
    void Tick() { calls.emplace_back("Tick"); }
    void Done() { calls.emplace_back("Done"); }
};

// The clip is held by pointer and must outlive the state; null makes a state without a clip, as
// Hidden is. Fields not set here keep their defaults.
AnimatorState State(std::string name, AnimationClip* clip, std::vector<AnimatorTransition> transitions) {
    AnimatorState state;
    state.name = std::move(name);
    state.clip = clip;
    state.transitions = std::move(transitions);
    return state;
}

// A controller made in code as content would make it: a looping idle state and a one-shot count-down
// that calls "CallWave" halfway and "Done" at its end, then goes back to idle.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        // Events carry just a name, and this table turns the name into a method of the receiver.
        OperationTable& operations = OperationTable::Of<WaveScreen>();
        operations.Add("CallWave", &WaveScreen::CallWave);
        operations.Add("Shown", &WaveScreen::Shown);
        operations.Add("Tick", &WaveScreen::Tick);
        operations.Add("Done", &WaveScreen::Done);
        countDown.length = 1.0f;
        // The second event lies exactly at the clip's end, where the state is also left, so the
        // order of the two matters.
        countDown.events = {{0.5f, "CallWave"}, {1.0f, "Done"}};
        idleClip.length = 0.25f;
        idleClip.loop = true;
        // An event at 0 fires on entering the state and again as each loop begins.
        idleClip.events = {{0.0f, "Tick"}};

        controller.parameters = {{"Show", AnimatorParameterType::Trigger},
                                 {"Disable", AnimatorParameterType::Bool},
                                 {"AnimationSpeed", AnimatorParameterType::Float, 1.0f}};
        // A transition lists its target, whether it waits for an exit time, that time, and its
        // conditions. This one leaves at the clip's end with no condition; those with false depend
        // on their conditions alone.
        AnimatorState count = State("CountDown", &countDown, {{"Idle", true, 1.0f, {}}});
        count.speedParameter = "AnimationSpeed";
        controller.states = {
            State("Idle", &idleClip,
                  {{"CountDown", false, 1.0f, {{"Show", AnimatorConditionMode::If}}},
                   {"Hidden", false, 1.0f, {{"Disable", AnimatorConditionMode::If}}}}),
            count,
            State("Hidden", nullptr, {{"Idle", false, 1.0f, {{"Disable", AnimatorConditionMode::IfNot}}}}),
        };
        controller.defaultState = "Idle";

        // Handed over last, once the parameters, states and default state are filled in.
        animator.controller = &controller;
    }

    // Comes first because members are initialized in order and the ones below create scene
    // objects. One frame is 0.1 s.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    AnimationClip countDown;
    AnimationClip idleClip;
    AnimatorController controller;
    SceneObject& screen = SceneObject::Create("WaveScreen");
    WaveScreen& receiver = screen.AddComponent<WaveScreen>();
    Animator& animator = screen.AddComponent<Animator>();
};

using Calls = std::vector<std::string>;

TEST_F(AnimatorTest, AnEventCallsItsOperationOnceWhenPlaybackPassesItsTime) {
    animator.Play("CountDown");
    engine.RunFrames(4);
    EXPECT_EQ(receiver.calls, Calls{});
    engine.Tick();  // 0.5 s
    EXPECT_EQ(receiver.calls, Calls{"CallWave"});
    // Reaches 0.9 s: past the first event, which must not repeat, and short of "Done" at 1.0 s.
    engine.RunFrames(4);
    EXPECT_EQ(receiver.calls, Calls{"CallWave"});
}

TEST_F(AnimatorTest, TheEventAtTheEndFiresBeforeTheExitAndTheRestOfTheFrameRunsInTheNextState) {
    // The cast is valid because the fixture gave the engine a FixedClock.
    static_cast<FixedClock&>(engine.FrameClock()).SetFrameSeconds(0.3);
    animator.Play("CountDown");
    engine.RunFrames(3);  // 0.9 s
    EXPECT_EQ(receiver.calls, Calls{"CallWave"});
    EXPECT_TRUE(animator.IsInState("CountDown"));
    engine.Tick();  // 1.2 s: the count-down ends at 1.0 and idle plays 0.2 s of its 0.25 s loop
    // "Tick" belongs to the start of idle, so its place after "Done" shows that the old state
    // finished first.
    EXPECT_EQ(receiver.calls, (Calls{"CallWave", "Done", "Tick"}));
    EXPECT_TRUE(animator.IsInState("Idle"));
    // 0.2 s into a loop of 0.25 s is 0.8.
    EXPECT_NEAR(animator.NormalizedTime(), 0.8f, 1e-4f);
}

TEST_F(AnimatorTest, ALoopingStateFiresItsEventsEveryLoopAndAStatePlayedAgainFiresAgain) {
    engine.Tick();  // the event at the start of idle
    EXPECT_EQ(receiver.calls, Calls{"Tick"});
    engine.RunFrames(4);  // 0.5 s: loops begin at 0.25 and 0.5
    EXPECT_EQ(receiver.calls, (Calls{"Tick", "Tick", "Tick"}));

    receiver.calls.clear();
    animator.Play("CountDown");
    // 0.6 s passes "CallWave" but not "Done". Playing the state again must start it from 0; if it
    // carried on to 1.2 s, "CallWave" would be heard once and "Done" would follow.
    engine.RunFrames(6);
    animator.Play("CountDown");
    engine.RunFrames(6);
    EXPECT_EQ(receiver.calls, (Calls{"CallWave", "CallWave"}));
}

TEST_F(AnimatorTest, ParametersDriveTransitionsAndTriggersAreUsedUp) {
    engine.Tick();
    animator.SetTrigger("Show");
    EXPECT_TRUE(animator.IsTriggerSet("Show"));
    engine.Tick();
    EXPECT_TRUE(animator.IsInState("CountDown"));
    // The transition that tested the trigger has cleared it, so it cannot start a second one.
    EXPECT_FALSE(animator.IsTriggerSet("Show"));
    EXPECT_NEAR(animator.NormalizedTime(), 0.1f, 1e-5f) << "the new state plays the whole frame";

    animator.Play("Idle");
    animator.SetBool("Disable", true);
    engine.Tick();
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    // Three seconds without a change: Hidden has no clip to end, and its one way out needs
    // "Disable" to be false.
    engine.RunFrames(30);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden") << "a bool holds as long as it is set";
    animator.SetBool("Disable", false);
    engine.Tick();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, SpeedAndTheSpeedParameterScalePlayback) {
    animator.speed = 2.0f;
    animator.SetFloat("AnimationSpeed", 2.5f);
    animator.Play("CountDown");
    // The two factors multiply: 0.1 s * 2 * 2.5 = 0.5 s, which is just enough to reach "CallWave".
    engine.Tick();  // 0.1 s at five times the speed
    EXPECT_EQ(receiver.calls, Calls{"CallWave"});
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f);
    // The product is now negative, and the time stays where it was.
    animator.speed = -1.0f;
    engine.Tick();
    EXPECT_NEAR(animator.NormalizedTime(), 0.5f, 1e-5f) << "playback does not run backwards";
}

TEST_F(AnimatorTest, SwitchingBackOnStartsAfreshInTheDefaultState) {
    animator.SetBool("Disable", true);
    animator.SetFloat("AnimationSpeed", 3.0f);
    engine.Tick();
    EXPECT_TRUE(animator.IsInState("Hidden"));
    screen.SetActive(false);
    // No frame runs before the checks, so the reset must happen in the switching itself.
    // Parameters return to the controller's defaults: false for "Disable" and 1 for
    // "AnimationSpeed".
    screen.SetActive(true);
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FALSE(animator.GetBool("Disable"));
    EXPECT_FLOAT_EQ(animator.GetFloat("AnimationSpeed"), 1.0f);
}

TEST_F(AnimatorTest, EventsCanBeFiredByHandAndOnesWithoutReceiverAreReported) {
    // Works without any playback; the result tells whether a receiver took the event.
    EXPECT_TRUE(animator.FireEvent("CallWave"));
    EXPECT_EQ(receiver.calls, Calls{"CallWave"});
    LogCapture log;
    EXPECT_FALSE(animator.FireEvent("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnimationEvent 'Missing'"));
}

TEST_F(AnimatorTest, AnEventThatPlaysAnotherStateEndsTheFramesPlayback) {
    // The list is emptied after "CallWave" was recorded, so anything found in it later came from
    // an event that fired after the switch.
    receiver.onCallWave = [this] {
        receiver.calls.clear();
        animator.Play("Hidden");
    };
    animator.Play("CountDown");
    // 12 * 0.1 s = 1.2 s, so the events at 0.5 and 1.0 both fall within the single frame.
    animator.speed = 12.0f;
    engine.Tick();  // 1.2 s of the count-down in one frame
    EXPECT_TRUE(animator.IsInState("Hidden"));
    // The remaining 0.7 s is dropped. A transition at the exit time, by contrast, passes the rest
    // of the frame on to the next state.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    EXPECT_EQ(receiver.calls, Calls{}) << "the later event of the left state does not fire";
}

TEST_F(AnimatorTest, MisuseIsReportedAndChangesNothing) {
    LogCapture log;
    animator.Play("Nowhere");
    animator.SetBool("Missing", true);
    // "Disable" exists but is a Bool, so the call must leave its value at false.
    animator.SetFloat("Disable", 1.0f);
    // Holds although no frame has run: the animator is in the default state from the start.
    EXPECT_TRUE(animator.IsInState("Idle"));
    EXPECT_FALSE(animator.GetBool("Disable"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no state 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter 'Missing' does not exist."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Parameter 'Disable' is a Bool, not a Float."));
}

TEST(AnimatorControllerTest, ProblemsNameWhatIsWrong) {
    AnimationClip empty;
    empty.length = 0.0f;
    AnimatorController controller;
    controller.parameters = {{"Speed", AnimatorParameterType::Float}};
    AnimatorState state =
        State("Run", &empty,
              {{"Nowhere", false, 1.0f, {}}, {"Run", false, 1.0f, {{"Speed", AnimatorConditionMode::If}}}});
    state.speedParameter = "Missing";
    controller.states = {state};
    controller.defaultState = "Walk";
    // Problems come in a fixed order: the controller's own first, then for each state its clip,
    // its speed parameter and its transitions. The transition to 'Nowhere' is wrong in two ways
    // and gets two entries. The one to 'Run' has a valid target, but tests a Float with If.
    const std::vector<std::string> expected = {
        "the default state 'Walk' does not exist",
        "state 'Run': its clip's length must be above 0",
        "state 'Run': the speed parameter 'Missing' is not a float parameter",
        "state 'Run': the transition to 'Nowhere' leads to no state",
        "state 'Run': the transition to 'Nowhere' has neither an exit time nor a condition",
        "state 'Run': the transition to 'Run' tests the parameter 'Speed' in a way its type does not allow",
    };
    EXPECT_EQ(controller.Problems(), expected);
}

}  // namespace
}  // namespace engine
