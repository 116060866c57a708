#pragma once
// What every opponent task shares: the field through which it reaches its opponent's driver (bound to
// the tree's "TreeOwner"), and the driver, car and target seen through it. A task whose field holds
// no driver fails.

#include "combat/cars/NewPlayerCar.h"
#include "enemies/versus/PlayerAIScript.h"
#include "engine/ai/SharedVariable.h"
#include "engine/ai/Task.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

template <class Kind>
class OpponentTask : public Kind {
public:
    engine::bt::SharedField<SharedPlayerAIScript> script{this};

protected:
    PlayerAIScript* Script() const { return script.Get().Get(); }
    NewPlayerCar* Car() const {
        const PlayerAIScript* driver = Script();
        return driver != nullptr ? driver->AIOwnerScript.Get() : nullptr;
    }
    engine::SceneObject* Target() const {
        const PlayerAIScript* driver = Script();
        return driver != nullptr ? driver->movementTarget.Get() : nullptr;
    }
    // Drops the target and fails.
    engine::bt::TaskStatus DropTarget() const {
        if (PlayerAIScript* driver = Script()) {
            driver->RemoveMovementTarget();
        }
        return engine::bt::TaskStatus::Failure;
    }
    float SquaredDistanceTo(const engine::SceneObject& other) const {
        return engine::SqrMagnitude(Script()->Owner().Position() - other.Position());
    }
    static engine::bt::TaskStatus SuccessWhen(bool condition) {
        return condition ? engine::bt::TaskStatus::Success : engine::bt::TaskStatus::Failure;
    }
};

using OpponentConditional = OpponentTask<engine::bt::Conditional>;
using OpponentAction = OpponentTask<engine::bt::Action>;
using OpponentDecorator = OpponentTask<engine::bt::Decorator>;
