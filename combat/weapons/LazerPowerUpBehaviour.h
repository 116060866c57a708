#pragma once
// The base of a laser power-up: a component on the weapon's template beam, copied onto every beam
// made from it, that acts on the beam's damage ticks. One that marks itself endOfLazer acts only on
// the tick of the beam's farthest tagged car. The kinds are the power-ups' own.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LazerBehaviourScript;
class NewCarClass;

class LazerPowerUpBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LazerPowerUpBehaviour>& type);

    bool endOfLazer = false;  // acts only on the beam's farthest tagged car
    engine::Ref<LazerBehaviourScript>
        originalLazerScript;  // the beam on the same object, from its first frame

    void StartStep() override;
    // A tick of the beam on the car; the base does nothing.
    virtual void ActivatePowerUpEffect(NewCarClass& /*enemyScript*/) {}
};
