#pragma once
// The engine: scenes, objects, time and the frame loop.
//
// One frame, in this order:
//   0. With a stepped clock (headless runs and tests), the frame first waits while outside work holds
//      it (FrameHold: a request to the in-process backend in flight), so that a result asked for in
//      one frame is there by the next however slowly it is answered, and the simulated timeline does
//      not follow the backend's latency. The wait is bounded by frameHoldLimit seconds of wall time;
//      past it the frame goes on and logs a warning. The real-time clock never waits.
//   1. Time advances: real time by the clock, game time by the clamped real delta times the scale.
//   2. Components that became active since the last pass get their StartStep.
//   3. Zero or more physics steps, while fixed time lags game time by a whole step. Each step:
//      pending starts, every PhysicsStep, the systems' physics simulation (which delivers trigger and
//      contact callbacks), then the sequences waiting for the physics step.
//   4. The systems sample input: the input device (engine/input), then the interface routes the
//      pointers to its widgets (engine/ui).
//   5. Pending starts, then every FrameStep.
//   6. Delayed calls and delayed destructions that are due, then the sequence pass (time, frame and
//      predicate waits).
//   7. The systems' frame update (animators, tweens, audio, particles).
//   8. Every LateFrameStep, then the sequences waiting for the end of the frame, then the systems'
//      end of frame.
//   9. Deferred destruction: disable and destroy steps of everything destroyed this frame, then the
//      memory is freed.
// A time scale of 0 stops game time, physics steps and game-time waits; frames go on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

namespace engine {

struct EngineSettings {
    double fixedStep = 0.02;          // game seconds per physics step
    double maxDeltaTime = 1.0 / 3.0;  // a frame never advances game time by more than this (scaled)
    int targetFrameRate = 30;         // frames per second asked of a pacing clock
    std::uint32_t randomSeed = 0;     // seed of the shared random source
    double frameHoldLimit = 5.0;      // wall seconds a stepped frame waits for outside work at most
};

// A part of the engine that runs at fixed points of the frame (physics, animation, audio, input).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void SimulatePhysics(float /*stepSeconds*/) {}
    virtual void SampleInput() {}
    virtual void UpdateFrame(float /*deltaSeconds*/) {}
    virtual void EndFrame() {}
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<FixedClock>(),
                    EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; there is one at a time.
    static Engine& Get();
    static bool Exists();
    // True on the thread that made the engine.
    static bool IsMainThread();

    void Tick();
    void RunFrames(int frames);
    // Runs frames until the clock has given `realSeconds` of real time.
    void RunFor(double realSeconds);
    // Runs frames until `done` holds (tested after each frame); false when `maxFrames` ran out or the
    // engine was asked to quit first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    const EngineSettings& Settings() const { return settings_; }
    Clock& FrameClock() { return *clock_; }
    void SetTargetFrameRate(int framesPerSecond);
    void SetFixedStep(double seconds);

    LayerTable& Layers() { return layers_; }

    // Scenes. New objects go into the active scene.
    Scene& CreateScene(std::string name, int buildIndex = -1);
    Scene& ActiveScene() const { return *activeScene_; }
    void SetActiveScene(Scene& scene);
    // The scene that objects kept across loads live in; it is never unloaded.
    Scene& KeptScene() const { return *keptScene_; }
    // Loaded scenes in load order, the kept scene last.
    std::vector<Scene*> LoadedScenes() const;
    // Destroys every object of the scene; the scene reads as unloaded at once.
    void UnloadScene(Scene& scene);

    // Destroys an object (with its children) or a component at the end of this frame, or after
    // `delaySeconds` of game time. It reads as destroyed at once (or when the delay ends); an object
    // created or moved under it, or a component added to it, in the meantime is destroyed with it.
    void Destroy(Object& object, float delaySeconds = 0.0f);

    // The first component of type T on an active object of a loaded scene, in creation order.
    template <class T>
    T* FindFirstActive() const;
    template <class T>
    std::vector<T*> FindAllActive(bool includeInactive = false) const;

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);
    // The engine's own system of type T: made and added to the frame on first use (media systems
    // come into being when the first component needs them), destroyed with the engine after every
    // object, so that destroy steps may still reach it.
    template <class T>
    T& OwnedSystem();

    void SendApplicationFocus(bool focused);
    void SendApplicationPause(bool paused);
    // Tells every active component that the application quits, and marks the engine to stop.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    SequenceScheduler& Sequences() { return sequences_; }
    DelayedCalls& Calls() { return calls_; }

    // Counts every change of parent, so that what depends on the hierarchy (the rigid body each
    // collider belongs to) can tell when to look at it again.
    std::uint64_t HierarchyChanges() const { return hierarchyChanges_; }

    std::size_t ObjectCount() const;
    // Every component in creation order; destroyed ones read as destroyed until they are freed.
    const std::vector<Component*>& AllComponents() const { return components_; }

private:
    friend class SceneObject;
    friend class Component;
    friend class Time;
    friend class ConstructionScope;

    struct TimeState {
        double gameTime = 0.0;
        double fixedTime = 0.0;
        double delta = 0.0;
        double unscaledTime = 0.0;
        double unscaledDelta = 0.0;
        double timeScale = 1.0;
        std::int64_t frameCount = 0;
        std::int64_t physicsStepCount = 0;
        bool inPhysicsStep = false;
    };

    struct DelayedDestruction {
        Ref<Object> object;
        double dueTime;
    };

    SceneObject& CreateObject(std::string name, SceneObject* parent);
    void Register(Component& component);
    void ReconcileObject(SceneObject& object);
    void ReconcileComponent(Component& component);
    void ReconcileSubtree(SceneObject& root);
    void DestroyNow(Object& object);
    // An object put under a parent destroyed this frame is destroyed with it.
    void FollowDestroyedParent(SceneObject& object);
    void MarkSubtreeDestroyed(SceneObject& object);
    void MarkComponentDestroyed(Component& component);
    static void RunTeardownSteps(Component& component);
    void AwaitFrameHolds();
    void RunPendingStarts();
    void RunPhysicsStep();
    void ForEachSystem(const std::function<void(EngineSystem&)>& step);
    void Dispatch(void (Component::*step)());
    void Broadcast(const std::function<void(Component&)>& step);
    void RunDueDestructions();
    void FinishDestruction();
    void Unregister(Component& component);
    // Drops destroyed components from the start queue; called before they are freed.
    void ForgetDestroyedStarts();
    void Compact();
    void DeferUntilConstructed(SceneObject& object);
    void EndConstruction();
    // Each live component of type T on an object of a loaded scene (an active one unless
    // `includeInactive`), in creation order; stops when `visit` returns true.
    template <class T, class Visit>
    void VisitLoaded(bool includeInactive, Visit&& visit) const;

    static Engine* current_;

    EngineSettings settings_;
    std::unique_ptr<Clock> clock_;
    TimeState time_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<std::unique_ptr<Scene>> unloadedScenes_;  // freed with their objects
    Scene* activeScene_ = nullptr;
    Scene* keptScene_ = nullptr;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // owner of every object; null slots until compacted
    std::vector<Component*> components_;                 // every component in creation order
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> startBatch_;  // the starts being run, kept for its memory
    std::vector<SceneObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::vector<DelayedDestruction> delayedDestructions_;
    bool needsCompaction_ = false;
    std::uint64_t hierarchyChanges_ = 0;

    // What is being reconciled, nested passes past the ones they interrupt (kept to reuse their room).
    std::vector<SceneObject*> reconcilingObjects_;
    std::vector<Component*> reconcilingComponents_;

    int constructionDepth_ = 0;
    std::vector<Ref<SceneObject>> constructed_;

    std::vector<EngineSystem*> systems_;
    std::vector<std::unique_ptr<EngineSystem>> ownedSystems_;
    SequenceScheduler sequences_;
    DelayedCalls calls_;
    LayerTable layers_;
    bool quitRequested_ = false;
};

// While one lives, new objects and components wait for their wake and enable steps; they run, in
// creation order, when the outermost scope ends. Templates are built this way so that every field
// and reference is in place before any component wakes.
class ConstructionScope {
public:
    ConstructionScope();
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

// Shorthands for the running engine.
inline void Destroy(Object& object, float delaySeconds = 0.0f) {
    Engine::Get().Destroy(object, delaySeconds);
}
inline void Destroy(Object* object, float delaySeconds = 0.0f) {
    if (object != nullptr) {
        Engine::Get().Destroy(*object, delaySeconds);
    }
}
template <class T>
T* FindFirstActive() {
    return Engine::Get().FindFirstActive<T>();
}

template <class T, class Visit>
void Engine::VisitLoaded(bool includeInactive, Visit&& visit) const {
    for (Component* component : components_) {
        if (component == nullptr || component->IsDestroyed()) {
            continue;
        }
        const SceneObject& owner = component->Owner();
        if (!owner.OwnerScene().IsLoaded() || (!includeInactive && !owner.ActiveInHierarchy())) {
            continue;
        }
        if (T* match = dynamic_cast<T*>(component); match != nullptr && visit(match)) {
            return;
        }
    }
}

template <class T>
T* Engine::FindFirstActive() const {
    T* found = nullptr;
    VisitLoaded<T>(false, [&found](T* match) {
        found = match;
        return true;
    });
    return found;
}

template <class T>
T& Engine::OwnedSystem() {
    static_assert(std::is_base_of_v<EngineSystem, T>, "owned systems derive from engine::EngineSystem");
    for (const std::unique_ptr<EngineSystem>& system : ownedSystems_) {
        if (T* match = dynamic_cast<T*>(system.get())) {
            return *match;
        }
    }
    auto made = std::make_unique<T>();
    T& system = *made;
    ownedSystems_.push_back(std::move(made));
    AddSystem(system);
    return system;
}

template <class T>
std::vector<T*> Engine::FindAllActive(bool includeInactive) const {
    std::vector<T*> matches;
    VisitLoaded<T>(includeInactive, [&matches](T* match) {
        matches.push_back(match);
        return false;
    });
    return matches;
}

}  // namespace engine
