#pragma once
// Base of every game class that lives on a scene object.
//
// Lifecycle (see Engine.h for the order of one frame):
//   WakeStep      once, when the object is created active or first becomes active
//   EnableStep    after wake, and whenever the component or its object is switched back on
//   StartStep     once, before the component's first physics or frame step
//   PhysicsStep, FrameStep, LateFrameStep   while active, enabled and started
//   DisableStep   when the component or its object is switched off, and before DestroyStep
//   DestroyStep   at the end of the frame in which it or its object was destroyed, if it ever woke
// Physics callbacks (contacts, triggers, particle hits) reach active components of both objects.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Sequence.h"

namespace engine {

class SceneObject;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    // The name of the object it lives on.
    std::string Name() const override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // True while the object is active in the hierarchy, the component is enabled and has woken.
    bool IsActiveAndEnabled() const { return live_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Timed sequences. Starting one while the object is inactive is refused with an error log and
    // gives an empty handle.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(const SequenceHandle& handle);
    void StopAllSequences();
    std::size_t RunningSequenceCount() const { return sequences_.size(); }

    // Named operations of the component's type (Operations.h): what delayed calls and animation
    // events call.
    bool HasOperation(std::string_view name) const;
    // Runs the operation; false when the component's type has none of that name.
    bool CallOperation(std::string_view name);

    // Delayed calls of a named operation in game time. They go on while the object is inactive and
    // end when the component is destroyed.
    void Invoke(std::string_view name, float delaySeconds);
    void InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    virtual void WakeStep() {}
    virtual void EnableStep() {}
    virtual void StartStep() {}
    virtual void PhysicsStep() {}
    virtual void FrameStep() {}
    virtual void LateFrameStep() {}
    virtual void ContactStep(const Collision& /*collision*/) {}
    virtual void ContactStayStep(const Collision& /*collision*/) {}
    virtual void ContactExitStep(const Collision& /*collision*/) {}
    virtual void TriggerEnterStep(Collider& /*other*/) {}
    virtual void TriggerStayStep(Collider& /*other*/) {}
    virtual void TriggerExitStep(Collider& /*other*/) {}
    virtual void ParticleCollisionStep(SceneObject& /*other*/) {}
    virtual void DisableStep() {}
    virtual void DestroyStep() {}
    virtual void ApplicationFocusStep(bool /*focused*/) {}
    virtual void ApplicationPauseStep(bool /*paused*/) {}
    virtual void ApplicationQuitStep() {}

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Engine;
    friend class SequenceScheduler;
    friend struct detail::ChildSequenceAwaiter;

    bool Steps() const { return live_ && started_; }
    void Forget(const std::shared_ptr<detail::SequenceState>& state);

    SceneObject* owner_ = nullptr;
    std::size_t registryIndex_ = 0;  // place in the engine's component list
    bool enabled_ = true;
    bool woken_ = false;
    bool live_ = false;  // enable step delivered, disable step not yet; cleared when destroyed
    bool started_ = false;
    bool owesDisable_ = false;  // destroyed while live: its disable step runs with the destruction
    bool startQueued_ = false;
    std::vector<std::shared_ptr<detail::SequenceState>> sequences_;
    const OperationTable* operations_ = nullptr;  // its type's, set when it is added to an object
};

}  // namespace engine

#include "engine/core/SceneObject.h"
