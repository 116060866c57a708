/*
 * Tests coroutine sequences that a component runs: when the different waits resume, how sequences
 * wait for each other, and what ends them. A test gives Host a lambda that makes a sequence; Host
 * starts it, which runs it up to its first wait, and engine ticks carry it on from there. The
 * clock advances 0.1 s per frame, so waits in seconds can be checked as frame counts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

// Runs whatever sequence a test hands it. A capturing lambda coroutine reads its captures through the
// lambda object, so the host keeps every lambda alive as long as itself.
class Host : public Component {
public:
    // Set this before the operation can run, because Count writes straight through the pointer.
    int* counter = nullptr;  // what its "Count" operation counts up
    void Count() { ++*counter; }

    SequenceHandle Run(std::function<Sequence()> make) {
        // Stored first and called from the list, so the coroutine is tied to the stored lambda and
        // not to the parameter, which is gone when Run returns.
        makers_.push_back(std::move(make));
        return StartSequence(makers_.back()());
    }

private:
    // A list, because adding to it does not move the elements already there. Running coroutines
    // still point at their lambdas, which a growing vector would relocate.
    std::list<std::function<Sequence()>> makers_;
};

class SequenceTest : public ::testing::Test {
protected:
    // Registers the operation by name, which is how Invoke("Count", ...) refers to it.
    SequenceTest() { OperationTable::Of<Host>().Add("Count", &Host::Count); }

    // Members are initialised in the order they are declared, so the engine exists before the
    // object and its host are created.
    Engine engine{std::make_unique<FixedClock>(0.1)};
    SceneObject& object = SceneObject::Create("host");
    Host& host = object.AddComponent<Host>();
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
    int steps = 0;
    const SequenceHandle handle = host.Run([&]() -> Sequence {
        ++steps;
        co_await NextFrame();
        ++steps;
    });
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(handle.Running());
    engine.Tick();
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(handle);  // still holds the finished sequence
}

struct WaitCase {
    const char* name;
    std::function<Sequence(bool&)> make;
    int framesAtScaleOne;  // frames until it resumes at time scale 1 (frames are 0.1 s)
    bool resumesAtScaleZero;
};

class WaitKinds : public ::testing::TestWithParam<WaitCase> {};

// Builds a new engine for each call, so game time and the frame count do not carry over between
// measurements. Returns the number of the tick in which the sequence resumed, counting from 1, or
// -1 if it was still waiting after limit ticks.
int FramesUntilResumed(const WaitCase& c, float timeScale, int limit) {
    Engine engine{std::make_unique<FixedClock>(0.1)};
    Host& host = SceneObject::Create("host").AddComponent<Host>();
    // Set before the sequence starts, so the whole wait runs under this scale.
    Time::SetTimeScale(timeScale);
    bool resumed = false;
    host.Run([&] { return c.make(resumed); });
    for (int frame = 1; frame <= limit; ++frame) {
        engine.Tick();
        if (resumed) {
            return frame;
        }
    }
    return -1;
}

TEST_P(WaitKinds, ResumeWhenDueAndStallWithGameTime) {
    const WaitCase& c = GetParam();
    EXPECT_EQ(FramesUntilResumed(c, 1.0f, 20), c.framesAtScaleOne) << c.name;
    // At scale 0 only the fact of resuming matters, so any frame within the limit counts.
    EXPECT_EQ(FramesUntilResumed(c, 0.0f, 20) != -1, c.resumesAtScaleZero) << c.name;
}

Sequence AfterGameSeconds(float seconds, bool& resumed) {
    co_await WaitSeconds(seconds);
    resumed = true;
}
Sequence AfterRealSeconds(bool& resumed) {
    co_await WaitRealSeconds(0.3f);
    resumed = true;
}
Sequence AfterFrames(bool& resumed) {
    co_await WaitFrames(3);
    resumed = true;
}
Sequence AfterNextFrame(bool& resumed) {
    co_await NextFrame();
    resumed = true;
}
Sequence AfterPhysicsStep(bool& resumed) {
    co_await NextPhysicsStep();
    resumed = true;
}
Sequence AfterEndOfFrame(bool& resumed) {
    co_await EndOfFrame();
    resumed = true;
}
Sequence UntilFrameFour(bool& resumed) {
    // The frame count is 1 during the first tick, so this condition first holds in the fourth.
    co_await WaitUntil([] { return Time::FrameCount() >= 4; });
    resumed = true;
}
Sequence WhileBeforeFrameTwo(bool& resumed) {
    co_await WaitWhile([] { return Time::FrameCount() < 2; });
    resumed = true;
}

// A wait of 0.35 s is still short at 0.3 s and so resumes in frame 4. A wait of zero seconds still
// gives up one frame, but needs no game time to pass and therefore resumes at scale 0. The physics
// step does not come at scale 0, while real time and frame counts go on.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, WaitKinds,
    ::testing::Values(
        WaitCase{"game seconds", [](bool& r) { return AfterGameSeconds(0.35f, r); }, 4, false},
        WaitCase{"zero game seconds", [](bool& r) { return AfterGameSeconds(0.0f, r); }, 1, true},
        WaitCase{"real seconds", AfterRealSeconds, 3, true}, WaitCase{"frames", AfterFrames, 3, true},
        WaitCase{"next frame", AfterNextFrame, 1, true}, WaitCase{"physics step", AfterPhysicsStep, 1, false},
        WaitCase{"end of frame", AfterEndOfFrame, 1, true}, WaitCase{"until", UntilFrameFour, 4, true},
        WaitCase{"while", WhileBeforeFrameTwo, 2, true}),
    CaseName());

TEST_F(SequenceTest, PredicateIsTestedOncePerFrameAtTheResumePoint) {
    int evaluations = 0;
    host.Run([&]() -> Sequence { co_await WaitUntil([&] { return ++evaluations == 4; }); });
    EXPECT_EQ(evaluations, 1);  // tested at the wait point
    // Runs well past the fourth test of the predicate, so any further evaluation after the wait
    // has ended would show in the count.
    engine.RunFrames(10);
    EXPECT_EQ(evaluations, 4);  // once in each of frames 1 to 3, then it held
}

TEST_F(SequenceTest, DeactivationStopsSequencesButNotDelayedCalls) {
    int sequenceSteps = 0;
    int calls = 0;
    host.counter = &calls;
    const SequenceHandle handle = host.Run([&]() -> Sequence {
        while (true) {
            co_await NextFrame();
            ++sequenceSteps;
        }
    });
    // Falls due at 0.25 s, which lies within the five frames that the object spends inactive.
    host.Invoke("Count", 0.25f);
    engine.Tick();
    object.SetActive(false);
    EXPECT_FALSE(handle.Running());
    EXPECT_TRUE(handle);
    engine.RunFrames(5);
    object.SetActive(true);
    engine.RunFrames(2);
    // The single step comes from the tick before deactivation; activating the object again does
    // not revive the sequence.
    EXPECT_EQ(sequenceSteps, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceTest, DestructionStopsSequencesAndDelayedCalls) {
    int calls = 0;
    bool finished = false;
    host.counter = &calls;
    const SequenceHandle handle = host.Run([&]() -> Sequence {
        co_await WaitSeconds(0.2f);
        finished = true;
    });
    host.Invoke("Count", 0.2f);
    Destroy(object);
    // Runs to 0.5 s, well past the 0.2 s at which both the wait and the delayed call would have
    // come due.
    engine.RunFrames(5);
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(handle.Running());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
    object.SetActive(false);
    LogCapture log;
    bool ran = false;
    const SequenceHandle handle = host.Run([&]() -> Sequence {
        ran = true;
        co_return;
    });
    // A refused start returns an empty handle, unlike a stopped or finished sequence, whose handle
    // still converts to true.
    EXPECT_FALSE(handle);
    // Run has already called the lambda and made the coroutine by then, so this also shows that
    // the body does not begin before the start is accepted.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "inactive"));
}

TEST_F(SequenceTest, StopByHandleAndStopItself) {
    int steps = 0;
    const SequenceHandle stopped = host.Run([&]() -> Sequence {
        while (true) {
            co_await NextFrame();
            ++steps;
        }
    });
    engine.Tick();
    host.StopSequence(stopped);
    engine.RunFrames(3);
    EXPECT_EQ(steps, 1);

    // A sequence that stops itself runs on to its next wait and is then gone.
    SequenceHandle self;
    int selfSteps = 0;
    self = host.Run([&]() -> Sequence {
        // This wait is needed: the first step runs inside Run, before its result has been assigned
        // to self.
        co_await NextFrame();
        host.StopSequence(self);
        ++selfSteps;
        co_await NextFrame();
        ++selfSteps;
    });
    engine.RunFrames(3);
    EXPECT_EQ(selfSteps, 1);
    EXPECT_FALSE(self.Running());
    EXPECT_EQ(host.RunningSequenceCount(), 0u);
}

TEST_F(SequenceTest, DeactivatingItsOwnObjectFromInsideEndsItAtTheNextWait) {
    int steps = 0;
    host.Run([&]() -> Sequence {
        object.SetActive(false);
        ++steps;  // the rest of this step still runs
        co_await NextFrame();
        ++steps;
    });
    // The sequence was already stopped during its first step, inside Run, so activating the object
    // before the first tick must not bring it back.
    object.SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(steps, 1);
}

Sequence Child(std::vector<std::string>& journal) {
    journal.push_back("child begins");
    co_await WaitFrames(2);
    journal.push_back("child ends");
}

TEST_F(SequenceTest, NestedSequencesWaitForEachOther) {
    std::vector<std::string> journal;
    host.Run([&]() -> Sequence {
        // Awaiting a sequence directly starts it as part of this one. Further down, the child is
        // started on the host by itself and awaited through its handle; both ways must hold the
        // parent until the child ends.
        co_await Child(journal);
        journal.push_back("parent after child");
        const SequenceHandle other = host.Run([&] { return Child(journal); });
        co_await other;
        journal.push_back("parent after handle");
        co_await [&]() -> Sequence { co_return; }();  // ends inside its start: no wait
        journal.push_back("parent done");
    });
    engine.RunFrames(6);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"child begins", "child ends", "parent after child", "child begins",
                                        "child ends", "parent after handle", "parent done"}));
}

// A child that waits several times parks behind its parent each time; the parent still goes on in the
// frame the child ends, however deep the nesting.
TEST_F(SequenceTest, AParentGoesOnInTheFrameItsChildEnds) {
    int endedAt = -1;
    int parentAt = -1;
    // The lambdas are kept in named locals because their coroutines read the captures through them
    // on each resume, until the last frame has run.
    auto leaf = [&]() -> Sequence {
        co_await NextFrame();
        co_await NextFrame();
        co_await WaitSeconds(0.25f);
        endedAt = Time::FrameCount();
    };
    auto middle = [&]() -> Sequence {
        co_await NextFrame();
        co_await leaf();
    };
    host.Run([&]() -> Sequence {
        co_await middle();
        parentAt = Time::FrameCount();
    });
    // The next-frame waits end in frames 1, 2 and 3; 0.25 s counted from 0.3 s is reached in frame
    // 6, so eight frames are enough.
    engine.RunFrames(8);
    // Both values start at -1, so without this check the comparison would also pass if nothing had
    // finished.
    ASSERT_GT(endedAt, 0);
    EXPECT_EQ(parentAt, endedAt);
}

TEST_F(SequenceTest, AnErrorInASequenceIsLoggedAndEndsOnlyIt) {
    LogCapture log;
    const SequenceHandle failing = host.Run([]() -> Sequence {
        co_await NextFrame();
        // Thrown while a tick resumes the sequence, not inside the start call. The error must not
        // escape from RunFrames or stop the other sequence on the same host, which finishes one
        // frame later.
        throw std::runtime_error("boom");
    });
    bool other = false;
    host.Run([&]() -> Sequence {
        co_await WaitFrames(2);
        other = true;
    });
    engine.RunFrames(3);
    EXPECT_FALSE(failing.Running());
    EXPECT_TRUE(other);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

}  // namespace
}  // namespace engine::testing
