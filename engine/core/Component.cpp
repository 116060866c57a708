/*
 * Turns what game code asks of a component into work for the engine's shared services. Switching
 * it on or off stores the flag and lets the engine reconcile, which runs the steps. Sequences go
 * to the scheduler while the component keeps its own list of them, and delayed calls go to the
 * engine's list, which later comes back through CallOperation. A destroyed component takes no new
 * sequences or delayed calls.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Component::~Component() = default;

std::string Component::Name() const {
    return owner_ != nullptr ? owner_->Name() : std::string();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored first, because ReconcileComponent reads the flag to choose between the enable and the
    // disable step.
    enabled_ = enabled;
    if (!IsDestroyed()) {
        Engine::Get().ReconcileComponent(*this);
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    if (!sequence.coroutine_) {
        Log::Error("Sequence couldn't be started because it is empty", this);
        return {};
    }
    if (IsDestroyed() || !owner_->ActiveInHierarchy()) {
        Log::Error("Sequence couldn't be started because the object '" + Name() + "' is inactive", this);
        return {};
    }
    std::shared_ptr<detail::SequenceState> state = sequence.Release();
    state->owner = this;
    // Listed before it starts, so that StopAllSequences already covers it once the scheduler has
    // it.
    sequences_.push_back(state);
    SequenceScheduler::Start(state);
    return SequenceHandle(std::move(state));
}

void Component::StopSequence(const SequenceHandle& handle) {
    SequenceScheduler::Stop(handle.state_);
}

void Component::StopAllSequences() {
    // Stopping removes each one from the list, so work on a copy.
    const std::vector<std::shared_ptr<detail::SequenceState>> running = sequences_;
    for (const std::shared_ptr<detail::SequenceState>& state : running) {
        SequenceScheduler::Stop(state);
    }
}

void Component::Forget(const std::shared_ptr<detail::SequenceState>& state) {
    std::erase(sequences_, state);
}

bool Component::HasOperation(std::string_view name) const {
    return operations_ != nullptr && operations_->Find(name) != nullptr;
}

bool Component::CallOperation(std::string_view name) {
    const OperationTable::Operation* operation = operations_ != nullptr ? operations_->Find(name) : nullptr;
    if (operation == nullptr) {
        return false;
    }
    (*operation)(*this);
    return true;
}

void Component::Invoke(std::string_view name, float delaySeconds) {
    if (IsDestroyed()) {
        return;
    }
    // With game time at 12.5 and a delay of 2 the call is due at 14.5; the interval of 0 makes it
    // run once.
    Engine::Get().Calls().Schedule(*this, name, Time::GameTimeExact() + delaySeconds, 0.0);
}

void Component::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
    if (IsDestroyed()) {
        return;
    }
    // DelayedCalls takes an interval of 0 as a single call, so it is refused here instead of
    // running once.
    if (repeatSeconds <= 0.0f) {
        Log::Error("InvokeRepeating: the repeat interval of " + std::string(name) + " must be above 0", this);
        return;
    }
    Engine::Get().Calls().Schedule(*this, name, Time::GameTimeExact() + delaySeconds, repeatSeconds);
}

void Component::CancelInvoke() {
    Engine::Get().Calls().Cancel(*this);
}
void Component::CancelInvoke(std::string_view name) {
    Engine::Get().Calls().Cancel(*this, name);
}
bool Component::IsInvoking() const {
    return Engine::Get().Calls().Pending(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Get().Calls().Pending(*this, name);
}

}  // namespace engine
