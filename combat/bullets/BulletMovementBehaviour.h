#pragma once
// Components that take a bullet's flight over from its own: a power-up adds one to the weapon's
// template bullet, and each copy's straight flight hands its physics step to it once it is
// initialised. The boomerang flies out, slowing to a stop, and comes back to be caught by its owner.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BaseBulletScript;
class NewCarClass;

class BulletMovementBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BulletMovementBehaviour>& type);

    bool Initialized = false;  // from the bullet's launch until it is switched off
    engine::Ref<BaseBulletScript> BulletScript;

    // Finds the bullet on the same object; the power-up calls it right after adding the component.
    virtual void CustomAwake();
    // The bullet has been launched.
    virtual void InitializeBehaviour();
    // The bullet's flight for one physics step.
    virtual void BehaviourUpdate();
    void DisableStep() override;
};

class BoomerangMovementBehaviour : public BulletMovementBehaviour {
public:
    static void Describe(engine::TypeBuilder<BoomerangMovementBehaviour>& type);

    static constexpr float kSpeed = 20.0f;  // units a second when it turns back, growing on the way

    bool Returning = false;
    engine::Ref<NewCarClass> Target;  // who it comes back to: the bullet's owner
    float Distance = 0.0f;            // units out; set by the boomerang power-up
    float DistanceToCompare = 1.0f;   // the squared distance to its target at which it is caught

    // Flies out for Distance / 20 seconds.
    void InitializeBehaviour() override;
    void BehaviourUpdate() override;
    void DisableStep() override;
    // Once only: turns back to the owner with half its base damage.
    void ReturnBullet();
};
