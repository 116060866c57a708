#pragma once
// The event of a control (a button's click, a toggle's change): calls bound in content, and listeners
// that code adds at run time. The two are kept apart, so that a screen that rebinds its button at run
// time (RemoveAllListeners, then AddListener) never loses what the content bound.
//
// A content-bound call names an object of the same tree and an operation; invoking the event calls
// that operation on each of the object's components that has it (Operations.h), before the run-time
// listeners run.
//
//     "onClick": {"calls": [{"target": "HiddenTap", "operation": "Click"}]}

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PersistentCall {
    static void Describe(TypeBuilder<PersistentCall>& type);

    Ref<SceneObject> target;
    std::string operation;

    // Calls the operation; a target that is gone or has no component with the operation is an error in
    // the log.
    void Invoke() const;
};

template <class... Args>
class UiEvent {
public:
    static void Describe(TypeBuilder<UiEvent>& type) { type.Field("calls", &UiEvent::calls); }

    std::vector<PersistentCall> calls;  // bound in content

    template <class Owner, class Method>
    void AddListener(Owner* owner, Method method) {
        listeners_.Add(owner, method);
    }
    void AddListener(std::function<void(Args...)> listener) { listeners_.Add(std::move(listener)); }
    template <class Owner, class Method>
    void RemoveListener(Owner* owner, Method method) {
        listeners_.Remove(owner, method);
    }
    // The run-time listeners only; the content-bound calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }
    std::size_t ListenerCount() const { return listeners_.Count(); }

    void Invoke(Args... args) const {
        for (const PersistentCall& call : calls) {
            call.Invoke();
        }
        listeners_.Raise(args...);
    }

private:
    Event<Args...> listeners_;
};

}  // namespace engine
