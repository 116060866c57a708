#pragma once
// A map's anchors, on the root of every map template: the paths that path-following enemies are set
// on, the map's navigation surface, and on the versus map its pickup spawners.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "interfaces/modes/IMapScript.h"

class PickupSpawner;

class MapScript : public IMapScript {
public:
    static void Describe(engine::TypeBuilder<MapScript>& type);

    std::vector<engine::Ref<PickupSpawner>> NormalPickupSpawns;    // heals and power-ups
    std::vector<engine::Ref<PickupSpawner>> SpecialPickupsSpawns;  // special pickups
};
