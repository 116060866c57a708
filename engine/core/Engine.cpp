/*
 * Runs the frame loop and owns the scenes and objects it steps. Tick advances the clock, catches
 * physics up in fixed steps, runs frame steps, delayed calls, sequences and systems in a set
 * order, and frees what was destroyed at the very end. Creating, switching and enabling all lead
 * to ReconcileComponent, which decides the wake, enable and disable steps. Destruction has two
 * halves: DestroyNow unlinks and marks, FinishDestruction runs the teardown steps and frees. In
 * between, registry slots are emptied but not removed, so that running loops keep their indexes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/core/FrameHold.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Holds the id of no thread until an engine is constructed, so IsMainThread is false everywhere
// before that.
std::thread::id& MainThreadId() {
    static std::thread::id id;
    return id;
}

// Small tolerance so that fixed steps land on frame boundaries despite rounding of summed deltas.
constexpr double kStepTolerance = 1e-9;

// Lends the end of a buffer that nested calls share: each works past its caller's part and gives its
// own back when it is done, so that the buffer stops allocating once it has grown.
template <class T>
class BorrowedTail {
public:
    explicit BorrowedTail(std::vector<T>& buffer) : buffer_(buffer), start_(buffer.size()) {}
    // Shrinking a vector keeps its capacity. If the caller had 5 entries, the nested call works
    // from index 5 on and leaves 5 behind.
    ~BorrowedTail() { buffer_.resize(start_); }
    BorrowedTail(const BorrowedTail&) = delete;
    BorrowedTail& operator=(const BorrowedTail&) = delete;

    std::size_t Start() const { return start_; }

private:
    std::vector<T>& buffer_;
    std::size_t start_;
};

}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine(std::unique_ptr<Clock> clock, EngineSettings settings)
    : settings_(settings), clock_(std::move(clock)) {
    if (current_ != nullptr) {
        std::fprintf(stderr, "engine: only one engine may run at a time\n");
        std::abort();
    }
    current_ = this;
    MainThreadId() = std::this_thread::get_id();
    Random::Seed(settings_.randomSeed);
    clock_->SetTargetFrameRate(settings_.targetFrameRate);
    keptScene_ = &CreateScene("KeptAcrossLoads");
    // Objects created without a parent go to the active scene, so there has to be one from the
    // start.
    activeScene_ = &CreateScene("Untitled");
}

Engine::~Engine() {
    // Destroy steps may create objects of their own (a lazily made single instance, say); a few
    // rounds take those down too.
    for (int round = 0; round < 8 && ObjectCount() > 0; ++round) {
        for (const std::unique_ptr<Scene>& scene : scenes_) {
            // A copy, because DestroyNow erases each root from the scene's own list.
            const std::vector<SceneObject*> roots = scene->roots_;
            for (SceneObject* root : roots) {
                DestroyNow(*root);
            }
        }
        FinishDestruction();
    }
    // The plain pointers go before the systems they point to, and current_ stays set until the
    // owned systems are gone, so that their destructors can still reach the engine.
    systems_.clear();
    ownedSystems_.clear();
    current_ = nullptr;
}

Engine& Engine::Get() {
    if (current_ == nullptr) {
        std::fprintf(stderr, "engine: no engine is running\n");
        std::abort();
    }
    return *current_;
}

bool Engine::Exists() {
    return current_ != nullptr;
}

bool Engine::IsMainThread() {
    return std::this_thread::get_id() == MainThreadId();
}

void Engine::SetTargetFrameRate(int framesPerSecond) {
    settings_.targetFrameRate = framesPerSecond;
    clock_->SetTargetFrameRate(framesPerSecond);
}

void Engine::SetFixedStep(double seconds) {
    // With a step of 0 fixedTime would never catch up with gameTime, and the physics loop in Tick
    // wouldn't end.
    if (seconds <= 0.0) {
        Log::Error("The fixed step must be above 0 seconds");
        return;
    }
    settings_.fixedStep = seconds;
}

void Engine::Tick() {
    if (clock_->IsStepped()) {
        AwaitFrameHolds();
    }
    const double realDelta = clock_->NextFrame();
    time_.frameCount += 1;
    time_.unscaledDelta = realDelta;
    time_.unscaledTime += realDelta;
    // The cap comes before the scale: a real delta of 0.5 with a cap of 0.1 and a time scale of 2
    // gives 0.2 game seconds. This also bounds how many physics steps a long frame has to catch up
    // on, while unscaledTime takes the full 0.5.
    time_.delta = std::min(realDelta, settings_.maxDeltaTime) * time_.timeScale;
    time_.gameTime += time_.delta;

    RunPendingStarts();
    // With a step of 0.02, fixedTime at 0 and gameTime at 0.05, two steps run and the last 0.01
    // waits for a later frame. A frame can therefore run several physics steps or none.
    while (time_.fixedTime + settings_.fixedStep <= time_.gameTime + kStepTolerance) {
        RunPhysicsStep();
    }

    ForEachSystem([](EngineSystem& system) { system.SampleInput(); });
    // Physics and input may have enabled more components; their start has to come before their
    // first frame step.
    RunPendingStarts();
    Dispatch(&Component::FrameStep);

    calls_.RunDue(time_.gameTime);
    // Comes before the sequences resume, so that a component destroyed here has its sequences
    // stopped instead of running once more.
    RunDueDestructions();
    sequences_.ResumeFrameWaits();
    ForEachSystem([this](EngineSystem& system) { system.UpdateFrame(static_cast<float>(time_.delta)); });

    Dispatch(&Component::LateFrameStep);
    sequences_.ResumeEndOfFrameWaits();
    ForEachSystem([](EngineSystem& system) { system.EndFrame(); });

    // Nothing destroyed during the frame is freed before this point, so pointers held by the
    // passes above stay valid.
    FinishDestruction();
}

void Engine::AwaitFrameHolds() {
    if (!FrameHold::AwaitRelease(std::chrono::duration<double>(settings_.frameHoldLimit))) {
        const auto waited = std::lround(settings_.frameHoldLimit * 1000.0);
        Log::Warning("Frame " + std::to_string(time_.frameCount + 1) + " went on after waiting " +
                     std::to_string(waited) +
                     " ms for outside work still in flight; from here the run's timeline depends on when "
                     "that work ends.");
    }
}

void Engine::RunPhysicsStep() {
    // Time moves first, so that the steps below see the time at the end of their own step.
    time_.fixedTime += settings_.fixedStep;
    time_.physicsStepCount += 1;
    time_.inPhysicsStep = true;
    RunPendingStarts();
    Dispatch(&Component::PhysicsStep);
    ForEachSystem(
        [this](EngineSystem& system) { system.SimulatePhysics(static_cast<float>(settings_.fixedStep)); });
    sequences_.ResumePhysicsWaits();
    time_.inPhysicsStep = false;
}

void Engine::ForEachSystem(const std::function<void(EngineSystem&)>& step) {
    // A system first needed during a pass (an owned one, made when a callback switches on its first
    // component) is appended to the list; it joins from the next pass.
    const std::size_t count = systems_.size();
    // The second bound covers a step that removes systems and so makes the list shorter than the
    // count.
    for (std::size_t i = 0; i < count && i < systems_.size(); ++i) {
        step(*systems_[i]);
    }
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) {
        Tick();
    }
}

void Engine::RunFor(double realSeconds) {
    double elapsed = 0.0;
    // Counts real seconds, whatever the time scale. The tolerance keeps rounding from adding a
    // frame: thirty deltas of 1/30 may sum to just under 1.
    while (elapsed + kStepTolerance < realSeconds && !quitRequested_) {
        Tick();
        elapsed += time_.unscaledDelta;
    }
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !quitRequested_; ++i) {
        Tick();
        // Asked after each frame, so one frame runs even if the condition held beforehand.
        if (done()) {
            return true;
        }
    }
    return false;
}

void Engine::Dispatch(void (Component::*step)()) {
    // Components added during the pass wait for their start; destroyed ones no longer step.
    const std::size_t count = components_.size();
    // By index, because a step may add components and move the list. Components freed meanwhile
    // leave a null slot, and Compact closes the gaps only at the end of FinishDestruction.
    for (std::size_t i = 0; i < count; ++i) {
        Component* component = components_[i];
        if (component != nullptr && component->Steps()) {
            (component->*step)();
        }
    }
}

void Engine::RunPendingStarts() {
    // Starts queue more starts, which wait for the next batch. The two lists trade their memory, so
    // that neither grows again once both have.
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        for (Component* component : startBatch_) {
            // Cleared even when the component was switched off while waiting: its start is then
            // skipped, and the next enabling queues it again.
            component->startQueued_ = false;
            if (component->live_ && !component->started_) {
                // Set before the step, so that a component which switches itself off and on in
                // StartStep isn't queued for a second start.
                component->started_ = true;
                component->StartStep();
            }
        }
        startBatch_.clear();
    }
}

Scene& Engine::CreateScene(std::string name, int buildIndex) {
    // Each scene is allocated on its own, so references to it survive the growth of the list.
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return *scenes_.back();
}

void Engine::SetActiveScene(Scene& scene) {
    if (!scene.IsLoaded() || &scene == keptScene_) {
        Log::Error("Only a loaded scene other than the kept one can be the active scene");
        return;
    }
    activeScene_ = &scene;
}

std::vector<Scene*> Engine::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const std::unique_ptr<Scene>& scene : scenes_) {
        if (scene.get() != keptScene_) {
            loaded.push_back(scene.get());
        }
    }
    loaded.push_back(keptScene_);
    return loaded;
}

void Engine::UnloadScene(Scene& scene) {
    if (&scene == keptScene_ || !scene.IsLoaded()) {
        return;
    }
    // Cleared first, so that a repeated unload returns early and SetActiveScene refuses this scene
    // from now on.
    scene.loaded_ = false;
    const std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots) {
        DestroyNow(*root);
    }
    auto held =
        std::find_if(scenes_.begin(), scenes_.end(),
                     [&scene](const std::unique_ptr<Scene>& candidate) { return candidate.get() == &scene; });
    // Kept until FinishDestruction, because the destroyed objects still point to their scene while
    // their teardown steps run.
    unloadedScenes_.push_back(std::move(*held));
    scenes_.erase(held);
    if (activeScene_ == &scene) {
        auto next = std::find_if(
            scenes_.begin(), scenes_.end(),
            [this](const std::unique_ptr<Scene>& candidate) { return candidate.get() != keptScene_; });
        // New objects need an active scene, so unloading the last ordinary one makes an empty
        // replacement.
        activeScene_ = next != scenes_.end() ? next->get() : &CreateScene("Untitled");
    }
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    Scene& scene = parent != nullptr ? *parent->scene_ : *activeScene_;
    std::unique_ptr<SceneObject> created(new SceneObject(std::move(name), scene));
    SceneObject& object = *created;
    object.registryIndex_ = objects_.size();
    objects_.push_back(std::move(created));
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(&object);
    } else {
        scene.roots_.push_back(&object);
    }
    // Noted even without components yet; those added before the outermost scope ends are
    // reconciled with it.
    if (constructionDepth_ > 0) {
        DeferUntilConstructed(object);
    }
    FollowDestroyedParent(object);
    return object;
}

void Engine::FollowDestroyedParent(SceneObject& object) {
    // Its parent is freed at the end of the frame, so it must go too, as if it had been there all along.
    if (object.parent_ != nullptr && object.parent_->IsDestroyed()) {
        DestroyNow(object);
    }
}

void Engine::Register(Component& component) {
    component.registryIndex_ = components_.size();
    components_.push_back(&component);
    if (component.owner_->IsDestroyed()) {
        // It is freed with its object at the end of the frame, so it reads as destroyed from the start.
        MarkComponentDestroyed(component);
        // Not put in destroyedComponents_: FinishDestruction unregisters it along with its object.
        // It never woke, so it gets no teardown steps.
        return;
    }
    ReconcileComponent(component);
}

void Engine::Unregister(Component& component) {
    // The slot is emptied instead of erased, so that the other components' registryIndex_ and any
    // running pass stay right.
    components_[component.registryIndex_] = nullptr;
    needsCompaction_ = true;
}

void Engine::ForgetDestroyedStarts() {
    // One pass for everything about to be freed, not one for each: a scene unloaded before its first
    // frame frees every component while all of them still wait for their start.
    std::erase_if(pendingStarts_, [](const Component* component) { return component->IsDestroyed(); });
}

void Engine::ReconcileSubtree(SceneObject& root) {
    // The subtree as it stands now: steps that switch other objects reconcile those themselves.
    const BorrowedTail<SceneObject*> subtree(reconcilingObjects_);
    reconcilingObjects_.push_back(&root);
    // The list grows while it is walked, so it is its own queue: parents come before their
    // children, level by level.
    for (std::size_t i = subtree.Start(); i < reconcilingObjects_.size(); ++i) {
        const SceneObject& object = *reconcilingObjects_[i];
        reconcilingObjects_.insert(reconcilingObjects_.end(), object.children_.begin(),
                                   object.children_.end());
    }
    const std::size_t end = reconcilingObjects_.size();
    // Steps may start nested passes that append to the same buffer and move it, hence the fixed
    // end and the access by index.
    for (std::size_t i = subtree.Start(); i < end; ++i) {
        ReconcileObject(*reconcilingObjects_[i]);
    }
}

void Engine::ReconcileObject(SceneObject& object) {
    // Its components as they stand now: one added by a step is reconciled when it is added.
    const BorrowedTail<Component*> components(reconcilingComponents_);
    for (const std::unique_ptr<Component>& component : object.components_) {
        reconcilingComponents_.push_back(component.get());
    }
    const std::size_t end = reconcilingComponents_.size();
    for (std::size_t i = components.Start(); i < end; ++i) {
        ReconcileComponent(*reconcilingComponents_[i]);
    }
}

// Compares what the component should be with live_ and woken_ and runs the steps that are missing;
// when nothing changed, none run. Each flag is set before its step, so that a step which switches
// something and comes back in here finds the current state.
void Engine::ReconcileComponent(Component& component) {
    if (constructionDepth_ > 0) {
        DeferUntilConstructed(*component.owner_);
        return;
    }
    if (component.IsDestroyed()) {
        return;
    }
    SceneObject& owner = *component.owner_;
    if (!owner.ActiveInHierarchy()) {
        if (component.live_) {
            component.live_ = false;
            component.DisableStep();
        }
        // Sequences end when the object goes inactive, but not when just the component is
        // disabled, as in the last branch below.
        component.StopAllSequences();
        return;
    }
    if (!component.woken_) {
        component.woken_ = true;
        component.WakeStep();
        // The wake step may have destroyed the component or switched its object off; enabling it
        // then would be wrong.
        if (component.IsDestroyed() || !owner.ActiveInHierarchy()) {
            return;
        }
    }
    if (component.enabled_ && !component.live_) {
        component.live_ = true;
        component.EnableStep();
        // started_ is never reset, so switching off and on again brings another enable step but no
        // second start.
        if (!component.started_ && !component.startQueued_) {
            component.startQueued_ = true;
            pendingStarts_.push_back(&component);
        }
    } else if (!component.enabled_ && component.live_) {
        component.live_ = false;
        component.DisableStep();
    }
}

void Engine::DeferUntilConstructed(SceneObject& object) {
    // Reconciling is idempotent; skipping repeats of the latest object only keeps the list short.
    if (constructed_.empty() || constructed_.back().Get() != &object) {
        constructed_.emplace_back(object);
    }
}

void Engine::EndConstruction() {
    // Scopes nest, and only the end of the outermost one reconciles.
    if (--constructionDepth_ > 0) {
        return;
    }
    // Taken out of the member first, because wake steps may open scopes of their own and fill
    // constructed_ again.
    std::vector<Ref<SceneObject>> built;
    built.swap(constructed_);
    for (const Ref<SceneObject>& object : built) {
        if (SceneObject* alive = object.Get()) {
            ReconcileObject(*alive);
        }
    }
}

void Engine::Destroy(Object& object, float delaySeconds) {
    // The delay is in game time, so it stretches with the time scale and stands still when that is
    // 0. A delay of 0 or less destroys at once.
    if (delaySeconds > 0.0f) {
        delayedDestructions_.push_back(
            DelayedDestruction{Ref<Object>(&object), time_.gameTime + delaySeconds});
        return;
    }
    DestroyNow(object);
}

void Engine::DestroyNow(Object& object) {
    if (object.IsDestroyed()) {
        return;
    }
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        // Just the top of the subtree is unlinked; everything below keeps its links, which
        // MarkSubtreeDestroyed follows.
        if (sceneObject->parent_ != nullptr) {
            sceneObject->parent_->RemoveChild(*sceneObject);
        } else {
            std::erase(sceneObject->scene_->roots_, sceneObject);
        }
        MarkSubtreeDestroyed(*sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        MarkComponentDestroyed(*component);
        destroyedComponents_.push_back(component);
    }
}

void Engine::MarkSubtreeDestroyed(SceneObject& object) {
    object.MarkDestroyed();
    destroyedObjects_.push_back(&object);
    for (const std::unique_ptr<Component>& component : object.components_) {
        MarkComponentDestroyed(*component);
    }
    for (SceneObject* child : object.children_) {
        MarkSubtreeDestroyed(*child);
    }
}

void Engine::MarkComponentDestroyed(Component& component) {
    // A component destroyed before its object comes by here again with live_ already false; going
    // on would overwrite the disable step it is still owed.
    if (component.IsDestroyed()) {
        return;
    }
    component.owesDisable_ = component.live_;
    component.live_ = false;
    component.MarkDestroyed();
    component.StopAllSequences();
    calls_.Cancel(component);
}

void Engine::RunTeardownSteps(Component& component) {
    if (component.owesDisable_) {
        // Both flags are cleared before their steps, so that each runs at most once.
        component.owesDisable_ = false;
        component.DisableStep();
    }
    if (component.woken_) {
        component.woken_ = false;
        component.DestroyStep();
    }
}

void Engine::RunDueDestructions() {
    if (delayedDestructions_.empty()) {
        return;
    }
    std::vector<DelayedDestruction> waiting;
    std::vector<Ref<Object>> due;
    for (DelayedDestruction& entry : delayedDestructions_) {
        if (!entry.object) {
            continue;
        }
        if (entry.dueTime <= time_.gameTime + kTimeTolerance) {
            due.push_back(std::move(entry.object));
        } else {
            waiting.push_back(std::move(entry));
        }
    }
    // The list is settled before anything is destroyed, with the entries still waiting put back.
    delayedDestructions_.swap(waiting);
    for (const Ref<Object>& object : due) {
        // Asked again, since an earlier entry may have taken this one down, as when a parent and
        // its child are due together.
        if (Object* alive = object.Get()) {
            DestroyNow(*alive);
        }
    }
}

void Engine::FinishDestruction() {
    // Teardown steps may destroy more, which lands in the emptied lists and is handled in another
    // round.
    while (!destroyedComponents_.empty() || !destroyedObjects_.empty()) {
        std::vector<Component*> components;
        components.swap(destroyedComponents_);
        // All teardown steps of the batch run before any of it is freed, so that they can still
        // reach each other.
        for (Component* component : components) {
            RunTeardownSteps(*component);
        }
        ForgetDestroyedStarts();
        for (Component* component : components) {
            Unregister(*component);
            // Detached before the object pass, so that a component destroyed on its own, followed
            // by its object, isn't unregistered twice.
            component->owner_->Detach(*component);
        }

        std::vector<SceneObject*> objects;
        objects.swap(destroyedObjects_);
        for (SceneObject* object : objects) {
            // By index with the size read anew, because a teardown step may add a component to
            // this object. Register marks it destroyed, and it goes with the rest.
            for (std::size_t i = 0; i < object->components_.size(); ++i) {
                RunTeardownSteps(*object->components_[i]);
            }
        }
        ForgetDestroyedStarts();
        for (SceneObject* object : objects) {
            for (const std::unique_ptr<Component>& component : object->components_) {
                Unregister(*component);
            }
            objects_[object->registryIndex_].reset();
        }
    }
    // The objects that pointed to these scenes are gone by now.
    unloadedScenes_.clear();
    if (needsCompaction_) {
        Compact();
    }
}

void Engine::Compact() {
    std::erase(components_, nullptr);
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Unregister and FinishDestruction find their slots by this index, so it has to follow
        // each move.
        components_[i]->registryIndex_ = i;
    }
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        objects_[i]->registryIndex_ = i;
    }
    needsCompaction_ = false;
}

std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const std::unique_ptr<SceneObject>& object) {
            // Leaves out emptied slots and objects that are marked but not yet freed.
            return object != nullptr && !object->IsDestroyed();
        }));
}

void Engine::AddSystem(EngineSystem& system) {
    systems_.push_back(&system);
}

void Engine::RemoveSystem(EngineSystem& system) {
    std::erase(systems_, &system);
}

void Engine::Broadcast(const std::function<void(Component&)>& step) {
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Unlike Dispatch, this also reaches live components that still wait for their start.
        if (components_[i] != nullptr && components_[i]->live_) {
            step(*components_[i]);
        }
    }
}

void Engine::SendApplicationFocus(bool focused) {
    Broadcast([focused](Component& component) { component.ApplicationFocusStep(focused); });
}

void Engine::SendApplicationPause(bool paused) {
    Broadcast([paused](Component& component) { component.ApplicationPauseStep(paused); });
}

void Engine::Quit() {
    Broadcast([](Component& component) { component.ApplicationQuitStep(); });
    // The run loops look at this between frames, so a frame that calls Quit still finishes,
    // including its destructions.
    quitRequested_ = true;
}

ConstructionScope::ConstructionScope() {
    Engine::Get().constructionDepth_ += 1;
}

ConstructionScope::~ConstructionScope() {
    // Wake and enable steps held back by the scope run inside this destructor when it is the
    // outermost one.
    Engine::Get().EndConstruction();
}

}  // namespace engine
