#pragma once
// A map's anchors, on the root of every map template: so far the paths that path-following enemies
// are set on and the map's navigation surface.

#include "engine/content/Describe.h"
#include "interfaces/modes/IMapScript.h"

class MapScript : public IMapScript {
public:
    static void Describe(engine::TypeBuilder<MapScript>& type);
};
