#pragma once
// What lower code reaches of the pool of one enemy kind (enemies/pools/EnemyPooler.h). The wave
// mode's pooling manager makes one for every enemy id of the stage, as a copy of its enemy pool
// template, whose root carries the enemies library's pool; the spawner takes its enemies from it.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

class BaseEnemyClass;

class IEnemyPooler : public engine::Component {
public:
    std::string EnemyID;  // the enemy asset's ID, set before Initialize

    // Makes the pool's first copies.
    virtual void Initialize() = 0;
    // A free enemy of the pool, switched on at `position` and turned to `rotation`, not yet
    // initialised; the pool grows by one when every enemy is out. Null when no copy can be made.
    virtual BaseEnemyClass* RequestEnemy(const engine::Vec3& position, const engine::Quat& rotation) = 0;
};
