#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tests/core/Recorder.h"

namespace engine::testing {
namespace {

class StepCounter : public Component {
public:
    int physicsSteps = 0;
    float physicsDelta = 0.0f;
    void PhysicsStep() override {
        ++physicsSteps;
        physicsDelta = Time::DeltaTime();
    }
};

struct StepCase {
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedSteps;
    double expectedGameTime;
};

class PhysicsStepsPerFrame : public ::testing::TestWithParam<StepCase> {};

TEST_P(PhysicsStepsPerFrame, FollowGameTime) {
    const StepCase& c = GetParam();
    Engine engine{std::make_unique<FixedClock>(c.frameSeconds)};
    StepCounter& counter = SceneObject::Create("counter").AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    engine.RunFrames(c.frames);
    EXPECT_EQ(counter.physicsSteps, c.expectedSteps);
    EXPECT_NEAR(Time::GameTimeExact(), c.expectedGameTime, 1e-9);
    EXPECT_NEAR(Time::UnscaledTimeExact(), c.frameSeconds * c.frames, 1e-9);
    EXPECT_EQ(Time::FrameCount(), c.frames);
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(counter.physicsDelta, 0.02f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TimeScalesAndLongFrames, PhysicsStepsPerFrame,
    ::testing::Values(StepCase{0.02, 1.0f, 10, 10, 0.2},        // one step a frame
                      StepCase{1.0 / 30.0, 1.0f, 30, 50, 1.0},  // 1.5 steps a frame on average
                      StepCase{1.0 / 30.0, 0.5f, 30, 25, 0.5},  // half speed, half the steps
                      StepCase{1.0 / 30.0, 0.0f, 30, 0, 0.0},   // stopped
                      StepCase{1.0, 1.0f, 3, 50, 1.0},          // long frames clamp to 1/3 s
                      StepCase{1.0, 0.5f, 3, 25, 0.5}));

// Journals every point of the frame, from components and from a system.
class FrameProbe : public Component {
public:
    Journal* journal = nullptr;
    void StartStep() override {
        journal->push_back("start");
        OperationTable::Of<FrameProbe>().Add("Call", &FrameProbe::Call);
        Invoke("Call", 0.0f);
        StartSequence(Frames());
        StartSequence(Physics());
        StartSequence(End());
    }
    void Call() { journal->push_back("delayed call"); }
    void PhysicsStep() override { journal->push_back("physics step"); }
    void FrameStep() override { journal->push_back("frame step"); }
    void LateFrameStep() override { journal->push_back("late frame step"); }
    void DestroyStep() override { journal->push_back("destroy"); }

private:
    Sequence Frames() {
        co_await NextFrame();
        journal->push_back("frame wait");
    }
    Sequence Physics() {
        co_await NextPhysicsStep();
        journal->push_back("physics wait");
    }
    Sequence End() {
        co_await EndOfFrame();
        journal->push_back("end of frame wait");
        Destroy(Owner());
    }
};

class ProbeSystem : public EngineSystem {
public:
    Journal* journal = nullptr;
    void SimulatePhysics(float) override { journal->push_back("simulate"); }
    void SampleInput() override { journal->push_back("input"); }
    void UpdateFrame(float) override { journal->push_back("systems update"); }
    void EndFrame() override { journal->push_back("systems end"); }
};

TEST(FrameOrderTest, RunsEveryPointInTheWrittenOrder) {
    Engine engine{std::make_unique<FixedClock>(0.02)};
    Journal journal;
    ProbeSystem system;
    system.journal = &journal;
    engine.AddSystem(system);
    SceneObject::Create("probe").AddComponent<FrameProbe>().journal = &journal;

    engine.RunFrames(2);
    const Journal expected{
        // frame 1: the start step parks every wait
        "start", "physics step", "simulate", "physics wait", "input", "frame step", "delayed call",
        "systems update", "late frame step", "end of frame wait", "systems end", "destroy",
        // frame 2: nothing is left but the system; the destroyed probe's waits never resume
        "simulate", "input", "systems update", "systems end"};
    EXPECT_EQ(journal, expected);
}

TEST(FrameOrderTest, WaitsParkedInStartResumeAtTheirPoints) {
    Engine engine{std::make_unique<FixedClock>(0.02)};
    Journal journal;
    class Probe : public Component {
    public:
        Journal* journal = nullptr;
        void StartStep() override {
            StartSequence(Physics());
            StartSequence(Frames());
        }
        void FrameStep() override { journal->push_back("frame step"); }
        Sequence Physics() {
            co_await NextPhysicsStep();
            journal->push_back("physics wait");
        }
        Sequence Frames() {
            co_await NextFrame();
            journal->push_back("frame wait");
        }
    };
    SceneObject::Create("probe").AddComponent<Probe>().journal = &journal;
    engine.RunFrames(2);
    // Parked before the first physics step, the physics wait resumes after it; the frame wait a frame later.
    EXPECT_EQ(journal, (Journal{"physics wait", "frame step", "frame step", "frame wait"}));
}

// An owned system that counts its frames and says when it goes.
class CountingSystem : public EngineSystem {
public:
    ~CountingSystem() override { *gone = true; }
    void UpdateFrame(float) override { ++frames; }
    int frames = 0;
    bool* gone = nullptr;
};

// Reaches the owned system from its destroy step, as media components do when they leave.
class SystemUser : public Component {
public:
    int* framesSeen = nullptr;
    void DestroyStep() override { *framesSeen = Engine::Get().OwnedSystem<CountingSystem>().frames; }
};

TEST(OwnedSystemTest, IsMadeOnceJoinsTheFrameAndOutlivesEveryObject) {
    bool gone = false;
    int framesSeen = -1;
    {
        Engine engine{std::make_unique<FixedClock>(0.02)};
        CountingSystem& system = engine.OwnedSystem<CountingSystem>();
        system.gone = &gone;
        EXPECT_EQ(&engine.OwnedSystem<CountingSystem>(), &system);
        SceneObject::Create("user").AddComponent<SystemUser>().framesSeen = &framesSeen;
        engine.RunFrames(3);
        EXPECT_EQ(system.frames, 3);
    }
    EXPECT_EQ(framesSeen, 3);
    EXPECT_TRUE(gone);
}

// A system that is first needed in the middle of another system's pass, as a media system is when a
// contact callback switches on the first effect of a match.
class LateSystem : public EngineSystem {
public:
    void UpdateFrame(float) override { ++frames; }
    int frames = 0;
};

class SpawningSystem : public EngineSystem {
public:
    void UpdateFrame(float) override { Engine::Get().OwnedSystem<LateSystem>(); }
};

TEST(OwnedSystemTest, ASystemMadeDuringAPassJoinsFromTheNextPass) {
    Engine engine{std::make_unique<FixedClock>(0.02)};
    SpawningSystem spawning;
    LateSystem after;  // walked after the one that makes the new system
    engine.AddSystem(spawning);
    engine.AddSystem(after);
    engine.RunFrames(8);
    EXPECT_EQ(engine.OwnedSystem<LateSystem>().frames, 7);
    EXPECT_EQ(after.frames, 8);
    engine.RemoveSystem(spawning);
    engine.RemoveSystem(after);
}

}  // namespace
}  // namespace engine::testing
