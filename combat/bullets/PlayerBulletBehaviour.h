#pragma once
// The base of a bullet power-up: a component on a bullet's object that hears of every car the bullet
// hits, and whose highest-priority one decides what the bullet does after the hit (the base answer:
// the bullet's own NormalHit). The power-ups add their kinds to the weapon's template bullet, so that
// every copy of it carries them.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BaseBulletScript;
class NewCarClass;

class PlayerBulletBehaviour : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerBulletBehaviour>& type);

    engine::Ref<BaseBulletScript> baseScript;  // the bullet on the same object
    int priority = 0;                          // the highest decides the bullet's after-hit move
    bool active = true;
    bool IsAnInherentPowerup = false;  // came with the weapon; a power-up reset keeps it

    virtual void InitializeBehaviour();
    virtual void EnemyHit(NewCarClass& /*other*/) {}
    virtual void MovementBehaviour(NewCarClass& target);
};
