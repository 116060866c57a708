#pragma once
// What combat reaches of the pool of one enemy kind (enemies/EnemyPooler.h). The wave mode's pooling
// manager makes one for every enemy id of the stage; the enemies library, which stands above combat,
// installs how a pool is added to an object.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class IEnemyPooler : public engine::Component {
public:
    using Maker = IEnemyPooler& (*)(engine::SceneObject& object);

    std::string EnemyID;  // the enemy asset's ID, set before Initialize

    // Makes the pool's first copies.
    virtual void Initialize() = 0;

    // Installs how a pool is added to an object; null removes it.
    static void InstallMaker(Maker maker) { maker_ = maker; }
    // A new pool on `object`; null, with an error, while no maker is installed.
    static IEnemyPooler* AddTo(engine::SceneObject& object);

private:
    static inline Maker maker_ = nullptr;
};
