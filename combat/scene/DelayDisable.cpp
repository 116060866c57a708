/*
 * Switches objects off through a call scheduled by name, or destroys them on request. Invoke and
 * CancelInvoke find TurnOff by the name registered in Describe, which is why both share kTurnOff.
 * Switching on schedules the call and switching off cancels it, so an object switched off early
 * gets its full delay next time.
 */
#include "combat/scene/DelayDisable.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace {

constexpr const char* kTurnOff = "TurnOff";

}  // namespace

void DelayDisable::TurnOff() {
    CancelInvoke(kTurnOff);
    // Raised before the switch-off, so listeners still find the object active.
    callOnDisable.Raise();
    Owner().SetActive(false);
}

void DelayDisable::EnableStep() {
    Invoke(kTurnOff, duration);
}

void DelayDisable::DisableStep() {
    CancelInvoke(kTurnOff);
}

void DelayDisable::DestroyStep() {
    callOnDisable.Clear();
}

void CallDestroy::TurnOff() {
    Owner().SetActive(false);
}

void CallDestroy::CallDestroyFunc() {
    engine::Destroy(Owner());
}

void CallDestroy::EnableStep() {
    // Without the flag nothing is scheduled, and the object stays on until something calls
    // TurnOff.
    if (AutomaticDeactivation) {
        Invoke(kTurnOff, delay);
    }
}

void CallDestroy::DisableStep() {
    CancelInvoke(kTurnOff);
}

void DestroyerScript::DestroyTarget() {
    engine::Destroy(target.Get());
}

void DelayDisable::Describe(engine::TypeBuilder<DelayDisable>& type) {
    type.Field("duration", &DelayDisable::duration).Operation(kTurnOff, &DelayDisable::TurnOff);
}

void CallDestroy::Describe(engine::TypeBuilder<CallDestroy>& type) {
    type.Field("AutomaticDeactivation", &CallDestroy::AutomaticDeactivation)
        .Field("delay", &CallDestroy::delay)
        .Operation(kTurnOff, &CallDestroy::TurnOff)
        .Operation("CallDestroyFunc", &CallDestroy::CallDestroyFunc);
}

void DestroyerScript::Describe(engine::TypeBuilder<DestroyerScript>& type) {
    type.Field("target", &DestroyerScript::target)
        .Operation("DestroyTarget", &DestroyerScript::DestroyTarget);
}
