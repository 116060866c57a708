/*
 * Checks which steps objects and components get, and in what order, as they are created,
 * activated, enabled, destroyed or unloaded with their scene. Most tests attach recorders that
 * append each step to one journal, run whole frames and compare the journal exactly, so a missing,
 * extra or misplaced step fails. Waking and enabling happen at once outside a frame, while the
 * start step waits for a tick. Destroyed objects read as destroyed immediately, but their teardown
 * steps and their removal come with the tick.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tests/core/Recorder.h"

namespace engine::testing {
namespace {

// One physics step a frame keeps the journals short and exact. The journal outlives the engine, whose
// teardown still writes to it.
class LifecycleTest : public ::testing::Test {
protected:
    Journal journal;
    Engine engine{std::make_unique<FixedClock>(0.02)};
};

TEST_F(LifecycleTest, CreatedActiveWakesAtOnceAndStartsBeforeItsFirstStep) {
    SceneObject& object = SceneObject::Create("car");
    AddRecorder(object, journal);
    EXPECT_EQ(journal, (Journal{"wake", "enable"}));

    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "start", "physics", "frame", "late"}));
}

TEST_F(LifecycleTest, CreatedInactiveWakesWhenFirstActivated) {
    SceneObject& object = SceneObject::Create("car");
    object.SetActive(false);
    AddRecorder(object, journal);
    engine.RunFrames(2);
    EXPECT_TRUE(journal.empty());

    object.SetActive(true);
    EXPECT_EQ(journal, (Journal{"wake", "enable"}));
    // Switched off and on before its first start, the object is disabled and enabled again but not
    // woken twice, and it still starts once.
    object.SetActive(false);
    object.SetActive(true);
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "disable", "enable", "start", "physics", "frame", "late"}));
}

TEST_F(LifecycleTest, ActivatingAParentWakesInactiveChildrenParentFirst) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent);
    parent.SetActive(false);
    // The recorders join while the parent is inactive, so neither wakes yet, although the child
    // itself was never switched off.
    AddRecorder(parent, journal, "parent");
    AddRecorder(child, journal, "child");
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent:wake", "parent:enable", "child:wake", "child:enable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoStepsAndStartsWhenFirstEnabled) {
    SceneObject& object = SceneObject::Create("car");
    Recorder& recorder = AddRecorder(object, journal);
    // Disabled after waking but before its first tick, so the start step is still owed and comes
    // in the tick after it is enabled again.
    recorder.SetEnabled(false);
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "disable"}));

    journal.clear();
    recorder.SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"enable", "start", "physics", "frame", "late"}));
}

// Destroys another object from its frame step.
class Destroyer : public Component {
public:
    // A Ref and not a pointer, so that once the target is destroyed Get returns null and later
    // frame steps do nothing.
    Ref<SceneObject> target;
    bool sawTargetDestroyed = false;
    void FrameStep() override {
        if (SceneObject* victim = target.Get()) {
            Destroy(*victim);
            // The victim's memory lasts until the end of the frame, so it can still be asked
            // whether it is destroyed while the Ref already reads empty.
            sawTargetDestroyed = !target && victim->IsDestroyed();
        }
    }
};

TEST_F(LifecycleTest, DestroyedDuringAFrameReadsDestroyedAtOnceAndTearsDownAtTheEnd) {
    SceneObject& killer = SceneObject::Create("killer");
    SceneObject& victim = SceneObject::Create("victim");
    SceneObject& child = SceneObject::Create("child", &victim);
    Destroyer& destroyer = killer.AddComponent<Destroyer>();
    destroyer.target = victim;
    AddRecorder(victim, journal, "victim");
    AddRecorder(child, journal, "child");
    Ref<Recorder> childRecorder(child.GetComponent<Recorder>());
    journal.clear();

    engine.Tick();
    EXPECT_TRUE(destroyer.sawTargetDestroyed);
    // Only the victim was passed to Destroy; its child and the child's components go with it.
    EXPECT_FALSE(childRecorder);
    // The killer is created first, so it steps first; the victim's frame and late steps never come.
    EXPECT_EQ(journal, (Journal{"victim:start", "child:start", "victim:physics", "child:physics",
                                "victim:disable", "victim:destroy", "child:disable", "child:destroy"}));
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(LifecycleTest, ObjectPutUnderADestroyedParentGoesWithIt) {
    SceneObject& car = SceneObject::Create("car");
    SceneObject& wreck = SceneObject::Create("wreck");
    AddRecorder(wreck, journal, "wreck");
    // The car is marked destroyed but not yet freed, so it can still be named as a parent below.
    Destroy(car);
    // In the frame the car dies, an effect is spawned on it and a live object is moved under it.
    const Ref<SceneObject> spark(SceneObject::Create("spark", &car));
    // The wreck is live until this call, which destroys it along with its new parent, without a
    // Destroy of its own.
    wreck.SetParent(&car);
    EXPECT_FALSE(spark);
    EXPECT_TRUE(wreck.IsDestroyed());

    engine.RunFrames(2);
    EXPECT_EQ(journal, (Journal{"wreck:wake", "wreck:enable", "wreck:disable", "wreck:destroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

// Leaves a component behind on its own object as it goes, and destroys that too.
class LastWords : public Component {
public:
    // The new component is already doomed by its owner, so this Destroy meets something that is
    // going anyway. The test expects no object or component to be left over.
    void DestroyStep() override { Destroy(Owner().AddComponent<Recorder>()); }
};

TEST_F(LifecycleTest, ComponentAddedToADestroyedObjectGoesWithIt) {
    SceneObject& car = SceneObject::Create("car");
    car.AddComponent<LastWords>();
    Destroy(car);
    // Added after Destroy but before the teardown, so the recorder reads destroyed at once and
    // GetComponent does not find it.
    const Ref<Recorder> late(car.AddComponent<Recorder>());
    EXPECT_FALSE(late);
    EXPECT_EQ(car.GetComponent<Recorder>(), nullptr);

    engine.RunFrames(2);
    EXPECT_EQ(engine.ObjectCount(), 0u);
    EXPECT_TRUE(engine.AllComponents().empty());
}

// Adds a recorder to a new object during its frame step, and destroys that object at once when
// `destroySpawned`.
class Spawner : public Component {
public:
    Journal* journal = nullptr;
    bool destroySpawned = false;
    // Limits the spawning to one frame, so the second frame shows only what becomes of the first
    // object.
    bool spawned = false;
    void FrameStep() override {
        if (!spawned) {
            spawned = true;
            SceneObject& object = SceneObject::Create("spawned");
            AddRecorder(object, *journal);
            if (destroySpawned) {
                Destroy(object);
            }
        }
    }
};

TEST_F(LifecycleTest, ComponentAddedDuringFrameStepsStartsNextFrame) {
    Spawner& spawner = SceneObject::Create("spawner").AddComponent<Spawner>();
    spawner.journal = &journal;
    // The recorder wakes during the frame steps, when this frame's start steps are over. It gets
    // no late step either; its start, physics, frame and late steps all come in the next tick.
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable"}));
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "start", "physics", "frame", "late"}));
}

TEST_F(LifecycleTest, ComponentAddedAndDestroyedInOneFrameIsFreedWithoutEverStarting) {
    Spawner& spawner = SceneObject::Create("spawner").AddComponent<Spawner>();
    spawner.journal = &journal;
    spawner.destroySpawned = true;
    // The first frame spawns, destroys and tears down; the second would show a start step still
    // queued for the freed component.
    engine.RunFrames(2);
    EXPECT_EQ(journal, (Journal{"wake", "enable", "disable", "destroy"}));
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

// Destroys its own object while waking, as a duplicate single instance does.
class SelfDestroying : public Component {
public:
    Journal* journal = nullptr;
    void WakeStep() override {
        journal->push_back("wake");
        Destroy(Owner());
    }
    void EnableStep() override { journal->push_back("enable"); }
    void StartStep() override { journal->push_back("start"); }
    void DestroyStep() override { journal->push_back("destroy"); }
};

TEST_F(LifecycleTest, ObjectDestroyedInItsWakeStepNeverEnablesOrStarts) {
    SceneObject& object = SceneObject::Create("duplicate");
    {
        // Holds back the wake step until the journal pointer is set. Without the scope,
        // AddComponent would wake the component at once and WakeStep would write through a null
        // journal.
        ConstructionScope scope;
        object.AddComponent<SelfDestroying>().journal = &journal;
    }
    engine.Tick();
    // There is no disable step, because the component was never enabled.
    EXPECT_EQ(journal, (Journal{"wake", "destroy"}));
}

TEST_F(LifecycleTest, ConstructionScopeWakesEverythingInCreationOrderWhenItCloses) {
    {
        ConstructionScope scope;
        SceneObject& root = SceneObject::Create("root");
        root.AddComponent<Recorder>().Attach(journal, "root");
        SceneObject& child = SceneObject::Create("child", &root);
        child.AddComponent<Recorder>().Attach(journal, "child");
        SceneObject& hidden = SceneObject::Create("hidden", &root);
        // Switched off before the scope closes, so its recorder stays unwoken although its parent
        // is active.
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>().Attach(journal, "hidden");
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_EQ(journal, (Journal{"root:wake", "root:enable", "child:wake", "child:enable"}));
}

TEST_F(LifecycleTest, RefsEmptyOnDestructionThroughEveryType) {
    SceneObject& object = SceneObject::Create("car");
    Recorder& recorder = object.AddComponent<Recorder>();
    Ref<SceneObject> objectRef(object);
    Ref<Recorder> recorderRef(recorder);
    // A Ref converts to a Ref of a base type and As leads back down. Every one of them must empty
    // when the object is destroyed, whatever type it was made for.
    Ref<Component> asBase = recorderRef;
    Ref<Object> asObject = objectRef;
    EXPECT_EQ(asBase.As<Recorder>().Get(), &recorder);

    Destroy(object);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_FALSE(asBase);
    EXPECT_TRUE(asObject == nullptr);
    engine.Tick();
    // The object has been freed by now, and the Ref must still answer null.
    EXPECT_EQ(recorderRef.Get(), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    SceneObject& object = SceneObject::Create("car");
    Recorder& recorder = AddRecorder(object, journal);
    Destroy(recorder);
    // The component stops being found before any tick; the checks after the tick show its teardown
    // steps done and the object still alive.
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "disable", "destroy"}));
    EXPECT_EQ(object.ComponentCount(), 0u);
    EXPECT_FALSE(object.IsDestroyed());
}

TEST_F(LifecycleTest, DelayedDestructionWaitsInGameTime) {
    SceneObject& object = SceneObject::Create("smoke");
    Ref<SceneObject> ref(object);
    Destroy(object, 0.1f);
    // At 0.02 s a frame, four frames make 0.08 s and the fifth reaches the 0.1 s delay.
    engine.RunFrames(4);
    EXPECT_TRUE(ref);
    engine.Tick();
    EXPECT_FALSE(ref);
}

class Marker : public Component {};
// Derives from Marker so that a search for Marker finds it too, while a search for OtherMarker
// passes over a plain Marker.
class OtherMarker : public Marker {};

TEST_F(LifecycleTest, FindFirstActiveSkipsInactiveObjectsAndKeepsCreationOrder) {
    SceneObject& hidden = SceneObject::Create("hidden");
    hidden.AddComponent<OtherMarker>();
    hidden.SetActive(false);
    SceneObject& first = SceneObject::Create("first");
    Marker& firstMarker = first.AddComponent<Marker>();
    SceneObject::Create("second").AddComponent<OtherMarker>();

    EXPECT_EQ(FindFirstActive<Marker>(), &firstMarker);
    EXPECT_EQ(FindFirstActive<OtherMarker>()->Owner().Name(), "second");
    EXPECT_EQ(engine.FindAllActive<Marker>().size(), 2u);
    // With true, the inactive object counts as well: hidden, first and second make 3.
    EXPECT_EQ(engine.FindAllActive<Marker>(true).size(), 3u);
    Destroy(first);
    // No tick has run since the Destroy, so the search itself must pass over destroyed objects.
    EXPECT_EQ(FindFirstActive<Marker>()->Owner().Name(), "second");
}

TEST_F(LifecycleTest, UnloadingASceneDestroysAllButKeptObjects) {
    Scene& level = engine.CreateScene("level", 2);
    // Made active before anything is created, so that the new objects land in this scene and
    // unloading it concerns them.
    engine.SetActiveScene(level);
    SceneObject& kept = SceneObject::Create("kept");
    SceneObject& keptChild = SceneObject::Create("child", &kept);
    // Called on the parent alone, yet the child moves to the kept scene with it, which leaves two
    // objects after the unload.
    kept.KeepAcrossLoads();
    Ref<SceneObject> temporary(SceneObject::Create("temporary"));
    AddRecorder(*temporary, journal);

    engine.UnloadScene(level);
    EXPECT_FALSE(level.IsLoaded());
    EXPECT_FALSE(temporary);
    EXPECT_NE(&engine.ActiveScene(), &level);
    engine.Tick();
    EXPECT_EQ(journal, (Journal{"wake", "enable", "disable", "destroy"}));
    EXPECT_EQ(&kept.OwnerScene(), &engine.KeptScene());
    EXPECT_EQ(&keptChild.OwnerScene(), &engine.KeptScene());
    EXPECT_EQ(engine.ObjectCount(), 2u);
}

class Quitter : public Component {
public:
    Journal* journal = nullptr;
    void ApplicationFocusStep(bool focused) override { journal->push_back(focused ? "focus" : "blur"); }
    void ApplicationPauseStep(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void ApplicationQuitStep() override { journal->push_back("quit"); }
};

TEST_F(LifecycleTest, ApplicationStepsReachActiveComponentsOnly) {
    SceneObject::Create("a").AddComponent<Quitter>().journal = &journal;
    SceneObject& hidden = SceneObject::Create("b");
    hidden.AddComponent<Quitter>().journal = &journal;
    // Were inactive objects reached too, each entry would appear twice in the journal.
    hidden.SetActive(false);
    engine.SendApplicationFocus(false);
    engine.SendApplicationPause(true);
    engine.Quit();
    EXPECT_EQ(journal, (Journal{"blur", "pause", "quit"}));
    EXPECT_TRUE(engine.QuitRequested());
}

TEST(EngineTeardownTest, RunsTheDisableAndDestroyStepsOfEveryObject) {
    Journal journal;
    {
        // The inner scope destroys the engine before the journal is read, so the teardown steps
        // are in it.
        Engine engine;
        AddRecorder(SceneObject::Create("car"), journal);
        SceneObject::Create("kept").KeepAcrossLoads();
        AddRecorder(SceneObject::Create("child", engine.KeptScene().Roots().front()), journal, "kept");
    }
    // The kept scene is torn down first: its recorder is disabled and destroyed before the car's,
    // although the car was created earlier.
    EXPECT_EQ(journal, (Journal{"wake", "enable", "kept:wake", "kept:enable", "kept:disable", "kept:destroy",
                                "disable", "destroy"}));
    EXPECT_FALSE(Engine::Exists());
}

}  // namespace
}  // namespace engine::testing
