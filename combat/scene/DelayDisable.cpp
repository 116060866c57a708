#include "combat/scene/DelayDisable.h"

#include "engine/core/Engine.h"

namespace {

constexpr const char* kTurnOff = "TurnOff";

}  // namespace

DelayDisable::DelayDisable() {
    DefineOperation(kTurnOff, [this] { TurnOff(); });
}

void DelayDisable::TurnOff() {
    CancelInvoke(kTurnOff);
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

CallDestroy::CallDestroy() {
    DefineOperation(kTurnOff, [this] { TurnOff(); });
    DefineOperation("CallDestroyFunc", [this] { CallDestroyFunc(); });
}

void CallDestroy::TurnOff() {
    Owner().SetActive(false);
}

void CallDestroy::CallDestroyFunc() {
    engine::Destroy(Owner());
}

void CallDestroy::EnableStep() {
    if (AutomaticDeactivation) {
        Invoke(kTurnOff, delay);
    }
}

void CallDestroy::DisableStep() {
    CancelInvoke(kTurnOff);
}

DestroyerScript::DestroyerScript() {
    DefineOperation("DestroyTarget", [this] { DestroyTarget(); });
}

void DestroyerScript::DestroyTarget() {
    engine::Destroy(target.Get());
}
