#pragma once
// The match's pool of off-screen markers, a component of the pooling manager: 8 made at match start,
// one more for each car beyond them. A marker serves one car a match, so the pool grows by the cars
// spawned.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "hud/EnemyMarkerScript.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"

class EnemyMarkerPooler : public IEnemyMarkerPooler {
public:
    static void Describe(engine::TypeBuilder<EnemyMarkerPooler>& type);

    std::vector<engine::Ref<EnemyMarkerScript>>
        EnemyMarkerPool;  // every marker made, in order; never shrinks

    void Initialize() override;
    // The first marker that is switched off and was never handed out, now in use.
    EnemyMarkerScript* RequestMarker() override;
    // Makes `amount` markers from the interface root's template under its marker area, switched off.
    void GenerateMarkers(int amount);
};
