#pragma once
// What lower code reaches of the pool of one enemy kind (enemies/EnemyPooler.h). The wave mode's
// pooling manager makes one for every enemy id of the stage, as a copy of its enemy pool template,
// whose root carries the enemies library's pool.

#include <string>

#include "engine/core/Component.h"

class IEnemyPooler : public engine::Component {
public:
    std::string EnemyID;  // the enemy asset's ID, set before Initialize

    // Makes the pool's first copies.
    virtual void Initialize() = 0;
};
