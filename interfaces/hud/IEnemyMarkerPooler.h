#pragma once
// What lower code reaches of the in-run interface's pool of off-screen markers (hud/EnemyMarkerPooler.h),
// a component of the match's pooling manager.

#include "engine/core/Component.h"
#include "interfaces/hud/IEnemyMarkerScript.h"

class IEnemyMarkerPooler : public engine::Component {
public:
    // Makes the pool's first markers, inactive.
    virtual void Initialize() = 0;
    // A marker that was never handed out, now marked in use; the pool grows when there is none.
    virtual IEnemyMarkerScript* RequestMarker() = 0;
};
