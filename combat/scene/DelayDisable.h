#pragma once
// Small components that switch their object off or destroy an object: after a delay in game time,
// or when an animation event or an interface binding calls them.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"

// Switches its object off `duration` seconds after each time it is switched on.
class DelayDisable : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DelayDisable>& type);

    float duration = 0.0f;  // game seconds
    engine::Event<> callOnDisable;

    // Raises callOnDisable and switches the object off now, cancelling the pending switch-off.
    void TurnOff();

    void EnableStep() override;
    void DisableStep() override;
    void DestroyStep() override;
};

// Switches its object off `delay` seconds after it is switched on, when AutomaticDeactivation is
// set; destroys it when asked.
class CallDestroy : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CallDestroy>& type);

    bool AutomaticDeactivation = false;
    float delay = 0.0f;  // game seconds

    void TurnOff();
    void CallDestroyFunc();

    void EnableStep() override;
    void DisableStep() override;
};

class DestroyerScript : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DestroyerScript>& type);

    engine::Ref<engine::SceneObject> target;

    void DestroyTarget();
};
