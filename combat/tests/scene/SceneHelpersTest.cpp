/*
 * Covers the small scene helpers one by one: timed switch-off, ragdoll pooling and launch, camera
 * and body shake, heading following and static batching. The tests build bare objects, add the
 * component under test, advance the engine by frames and read the resulting transforms and active
 * flags. Where a component reads its fields on waking, a construction scope holds the wake back
 * until those fields are set. The ragdoll tests share a helper that creates the pooler, and tick
 * once afterwards so that it fills its pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/effects/RagDollPooler.h"
#include "combat/effects/ShakeScript.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/CineMaCamera.h"
#include "combat/scene/DelayDisable.h"
#include "combat/scene/RotateScript.h"
#include "combat/scene/RuntimeStaticBatcher.h"
#include "combat/tests/CombatScene.h"
#include "engine/anim/Renderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace combat::testing {
namespace {

using SceneHelpersTest = CombatSceneTest;

TEST_F(SceneHelpersTest, DelayedSwitchOffIsCancelledBySwitchingOffAndRestartedBySwitchingOn) {
    SceneObject& flame = SceneObject::Create("Flame");
    DelayDisable& switchOff = flame.AddComponent<DelayDisable>();
    switchOff.duration = 1.0f;  // added after the wake, so it counts from the next switch-on
    int raised = 0;
    switchOff.callOnDisable.Add(std::function<void()>([&raised] { ++raised; }));
    flame.SetActive(false);
    flame.SetActive(true);

    // Half of the second passes before the switch-off. Had that first countdown survived, it would
    // have run out within the next 30 frames and raised the event.
    engine_->RunFrames(15);
    flame.SetActive(false);
    engine_->RunFrames(30);
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(switchOff.IsInvoking("TurnOff"));

    flame.SetActive(true);
    // One frame short of the full second at about 30 frames a second. The few extra frames allowed
    // below absorb rounding in the summed frame times.
    engine_->RunFrames(29);
    EXPECT_TRUE(flame.ActiveSelf()) << "a new full second starts at the switch-on";
    const int frames = FramesUntil([&] { return !flame.ActiveSelf(); }, 3);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(raised, 1);

    flame.SetActive(true);
    // Calling it directly does what the timer does: it switches the object off and raises the
    // event, so the count goes to 2. The plain SetActive(false) further up raised nothing.
    switchOff.TurnOff();
    EXPECT_FALSE(flame.ActiveSelf());
    EXPECT_EQ(raised, 2);
}

TEST_F(SceneHelpersTest, CallDestroySwitchesOffOnlyWhenAskedToAndDestroysOnCall) {
    SceneObject& automatic = SceneObject::Create("Automatic");
    SceneObject& manual = SceneObject::Create("Manual");
    for (SceneObject* object : {&automatic, &manual}) {
        // Holds the wake back until the end of this loop pass, so the component wakes with its
        // flag and delay already set. Without the scope it would wake with the defaults.
        const engine::ConstructionScope wakeOnceSet;
        CallDestroy& call = object->AddComponent<CallDestroy>();
        call.AutomaticDeactivation = object == &automatic;
        call.delay = 0.5f;
    }
    // Half a second is about 15 frames, so 16 are enough for the automatic one. The manual one has
    // the same delay and has to ignore it.
    engine_->RunFrames(16);
    EXPECT_FALSE(automatic.ActiveSelf());
    EXPECT_TRUE(manual.ActiveSelf());

    // The destroying function is reached by its name, so renaming it would break callers like this
    // one without a compile error.
    manual.SendMessage("CallDestroyFunc");
    EXPECT_TRUE(manual.IsDestroyed());
}

class RagDollTest : public CombatSceneTest {
protected:
    // A pooler of the pack's ragdoll that has had its first frame.
    RagDollPooler& Pooler() {
        // The prefab is assigned inside the scope, so the pooler has it when it wakes on return.
        // The pool itself is filled in the first frame, which the caller has to run before
        // requesting.
        const engine::ConstructionScope wakeOnceSet;
        RagDollPooler& pooler = SceneObject::Create("RagDollPooler").AddComponent<RagDollPooler>();
        pooler.RagDollPrefab = Template("Ragdolls/RagDoll");
        return pooler;
    }
};

TEST_F(RagDollTest, ThePoolMakesFiveAndGrowsByFiveWhenAllAreInFlight) {
    RagDollPooler& pooler = Pooler();
    engine_->Tick();
    ASSERT_EQ(pooler.RagDollPool.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        RagDollScript* ragdoll = pooler.RequestRagDolls();
        EXPECT_EQ(ragdoll, pooler.RagDollPool[static_cast<std::size_t>(i)].Get());
        // A request returns the copy still switched off; ResetRagDoll is what launches it. Each
        // copy is therefore launched before the next request, or it would still count as idle.
        EXPECT_FALSE(ragdoll->Owner().ActiveSelf());
        ragdoll->ResetRagDoll({0, 0, 0}, {1, 0, 0});
    }
    // With five in flight the pool adds another five, 5 + 5 = 10, and hands out the first new one,
    // at index 5.
    RagDollScript* sixth = pooler.RequestRagDolls();
    ASSERT_EQ(pooler.RagDollPool.size(), 10u);
    EXPECT_EQ(sixth, pooler.RagDollPool[5].Get());
    EXPECT_EQ(RagDollPooler::Instance(), &pooler);
}

TEST_F(RagDollTest, ARagdollFliesUpWithItsSoundAndIsSwitchedOffTwoAndAHalfSecondsLater) {
    // The launch plays a sound through a pooled sound object, so the audio manager and the
    // initialized pools have to exist before ResetRagDoll is called.
    Instantiate("Audio/AudioManager");
    PoolingManager& pools = Pools();
    pools.Initialize();
    RagDollPooler& pooler = Pooler();
    engine_->Tick();
    RagDollScript& ragdoll = *pooler.RequestRagDolls();

    // The second argument is zero, so the 25 upwards expected at the hip comes from the ragdoll
    // itself and not from the caller.
    ragdoll.ResetRagDoll({10, 2, -4}, {0, 0, 0});
    EXPECT_TRUE(ragdoll.Owner().ActiveSelf());
    EXPECT_EQ(ragdoll.Owner().Position(), Vec3(10, 2, -4));
    EXPECT_EQ(ragdoll.Hip->Owner().Position(), Vec3(10, 2, -4));
    EXPECT_NEAR(ragdoll.Hip->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(ragdoll.Hip->Velocity().y, 25.0f, 1e-4f);
    EXPECT_NEAR(ragdoll.Hip->Velocity().z, 0.0f, 1e-4f);
    ASSERT_EQ(pools.AudioObjectsPooler->ActiveCount(), 1);
    // The sound is tied to the hip, the body that is thrown, and so travels with the flight.
    EXPECT_EQ(pools.AudioObjectsPooler->GetAllActive().front()->TargetTransform.Get(), &ragdoll.Hip->Owner());

    const int frames = FramesUntil([&] { return !ragdoll.Owner().ActiveSelf(); });
    // The switch-off can only fall on a frame boundary, so the measured time may miss 2.5 seconds
    // by up to one frame.
    EXPECT_NEAR(frames * kFrameSeconds, 2.5, kFrameSeconds + 1e-6);
    EXPECT_EQ(Device().History().front().clip, "Weeeeeeee");

    // Thrown again, a limb that was flung about takes the pose it was made in.
    SceneObject& arm = *ragdoll.Joints[3];
    arm.SetLocalRotation(engine::Euler(40.0f, 0.0f, 0.0f));
    ragdoll.ResetRagDoll({0, 0, 0}, {0, 0, 0});
    // Joints and DefaultRotations run in parallel, so index 3 names the same limb in both. The 40
    // degree turn has to be undone to within a hundredth of a degree.
    EXPECT_LT(engine::Angle(arm.Rotation(), ragdoll.DefaultRotations[3]), 1e-2f);
}

TEST_F(RagDollTest, CopiesOfAnActiveLiveTemplateAreSwitchedOffAndHandedOutWhileTheTemplateIsLeftAlone) {
    SceneObject& figure = Instantiate("Ragdolls/RagDoll");
    RagDollPooler& pooler = Pooler();
    // Swapped after the wake but before the first tick. That works because the copies are made in
    // the first frame, from whatever the field holds then.
    pooler.RagDollPrefab = figure;
    engine_->Tick();
    ASSERT_EQ(pooler.RagDollPool.size(), 5u);
    // The source is an active scene object, so its copies would start out active as well. They
    // have to be switched off to count as idle.
    for (const engine::Ref<RagDollScript>& copy : pooler.RagDollPool) {
        EXPECT_FALSE(copy->Owner().ActiveSelf());
    }
    EXPECT_TRUE(figure.ActiveSelf());
    EXPECT_EQ(pooler.RequestRagDolls(), pooler.RagDollPool.front().Get());
}

TEST_F(RagDollTest, ASecondPoolerDestroysItselfAndNoPoolerIsReported) {
    engine::LogCapture log;
    EXPECT_EQ(RagDollPooler::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "RagDollPooler wasnt created yet so please create one"));

    RagDollPooler& first = Pooler();
    // The second pooler wakes when the helper's scope ends and finds the first in place, so it is
    // already destroyed when the reference comes back.
    RagDollPooler& second = Pooler();
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(RagDollPooler::Instance(), &first);
}

TEST_F(SceneHelpersTest, TheSineJitterStaysWithinItsAmountAndKeepsYAndZ) {
    SceneObject& body = SceneObject::Create("Body");
    // The starting x of 0.3 lies outside the allowed band of 0.05, so the very first shake has to
    // replace x and not add to it.
    body.SetLocalPosition({0.3f, 1.0f, -2.0f});
    float widest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        engine_->Tick();
        ShakeScript::Shake(body);
        EXPECT_LE(std::abs(body.LocalPosition().x), 0.05f);
        EXPECT_EQ(body.LocalPosition().y, 1.0f);
        EXPECT_EQ(body.LocalPosition().z, -2.0f);
        widest = std::max(widest, std::abs(body.LocalPosition().x));
    }
    // The upper bound alone would also pass for a body that never moved; this lower bound proves
    // that there is a swing.
    EXPECT_GT(widest, 0.045f) << "it swings out to its amount";
}

TEST_F(SceneHelpersTest, TheCameraShakesWithinTheNoiseOfItsGainAndComesBackToRest) {
    SceneObject& view = SceneObject::Create("Main Camera");
    view.SetTag("MainCamera");
    view.AddComponent<engine::Camera>();
    SceneObject& car = SceneObject::Create("Car");
    CineMaCamera& rig = *Instantiate("Cameras/PlayerCamera").GetComponent<CineMaCamera>();
    // The noise settings are reachable only after Initialize, which also points the rig at the
    // car. Code that sets the gain has to run after it.
    ASSERT_EQ(rig.noiseVar(), nullptr);
    rig.Initialize(car);
    ASSERT_NE(rig.noiseVar(), nullptr);
    EXPECT_EQ(rig.mainCamera->follow.Get(), &car);
    EXPECT_EQ(rig.mainCamera->lookAt.Get(), &car);

    // The hit profile's position waves add up to 0.1 m on x and y and 0.05 m on z.
    const float bound = std::sqrt(0.1f * 0.1f * 2 + 0.05f * 0.05f);
    // At a gain of 1 the farthest possible offset has all waves at their peak: sqrt(0.01 + 0.01 +
    // 0.0025) = 0.15 m.
    rig.noiseVar()->amplitudeGain = 1.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine_->Tick();
        const float offset = engine::Distance(view.Position(), rig.Owner().Position());
        EXPECT_LE(offset, bound + 1e-4f);
        widest = std::max(widest, offset);
    }
    EXPECT_GT(widest, 0.01f);

    rig.noiseVar()->amplitudeGain = 0.0f;
    // The gain takes effect when the camera is next updated, so one frame has to pass before the
    // view is back on the rig.
    engine_->Tick();
    EXPECT_LT(engine::Distance(view.Position(), rig.Owner().Position()), 1e-5f);
}

TEST_F(SceneHelpersTest, TheRotatorTakesTheFollowedHeadingPlusItsOffsetAndStaysLevel) {
    SceneObject& car = SceneObject::Create("Car");
    // Pitch and roll are set as well as heading, to show that only the heading is passed on.
    car.SetRotation(engine::Euler(20.0f, 30.0f, 10.0f));
    RotateScript& arrow = SceneObject::Create("Arrow").AddComponent<RotateScript>();
    arrow.toFollow = car;
    arrow.offSet = 90.0f;
    engine_->Tick();
    const Vec3 angles = arrow.Owner().WorldEulerAngles();
    // DeltaAngle compares across the wrap, so 359.9999 and 0 count as equal. A plain difference
    // would fail by a full turn.
    EXPECT_NEAR(engine::DeltaAngle(angles.y, car.WorldEulerAngles().y + 90.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(angles.x, 0.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(engine::DeltaAngle(angles.z, 0.0f), 0.0f, 1e-3f);

    car.SetRotation(engine::Euler(0.0f, 30.0f, 0.0f));
    engine_->Tick();
    // With the car level the sum can be read directly: 30 + 90 = 120.
    EXPECT_NEAR(arrow.Owner().WorldEulerAngles().y, 120.0f, 1e-3f);
}

TEST_F(SceneHelpersTest, TheBatcherCombinesTheActiveMarkedObjectsOfItsHierarchy) {
    SceneObject& arena = SceneObject::Create("Arena");
    arena.AddComponent<RuntimeStaticBatcher>();
    const auto part = [&arena](const char* name, bool marked) -> engine::Renderer& {
        SceneObject& object = SceneObject::Create(name, &arena);
        if (marked) {
            object.AddComponent<StaticBatched>();
        }
        return object.AddComponent<engine::Renderer>();
    };
    engine::Renderer& wall = part("Wall", true);
    engine::Renderer& hidden = part("Hidden", true);
    engine::Renderer& crate = part("Crate", false);
    // The root carries the marker too, because the batcher has to include its own object and not
    // just the children.
    arena.AddComponent<StaticBatched>();
    engine::Renderer& floor = arena.AddComponent<engine::Renderer>();
    hidden.Owner().SetActive(false);

    // Run last, since batching looks at the markers and active flags as they are now. Both
    // conditions count: "Hidden" is marked but inactive, "Crate" is active but unmarked, and
    // neither gets a batch root.
    arena.SendMessage("Batch");
    EXPECT_EQ(wall.staticBatchRoot.Get(), &arena);
    EXPECT_EQ(floor.staticBatchRoot.Get(), &arena);
    EXPECT_FALSE(hidden.staticBatchRoot);
    EXPECT_FALSE(crate.staticBatchRoot);
}

}  // namespace
}  // namespace combat::testing
