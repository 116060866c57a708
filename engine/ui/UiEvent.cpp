/*
 * Runs a call bound in content by sending its operation's name to the target object. Failures are
 * logged and not returned, so the event goes on to its next call.
 */
#include "engine/ui/UiEvent.h"

namespace engine {

void PersistentCall::Invoke() const {
    SceneObject* object = target.Get();
    if (object == nullptr) {
        Log::Error("A control's bound call of '" + operation + "' has no target");
        return;
    }
    if (!object->SendMessage(operation)) {
        Log::Error("No component of " + object->Name() + " has the operation '" + operation + "'", object);
    }
}

void PersistentCall::Describe(TypeBuilder<PersistentCall>& type) {
    type.Field("target", &PersistentCall::target, Required)
        .Field("operation", &PersistentCall::operation, NonZero);
}

}  // namespace engine
