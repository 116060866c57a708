/*
 * Exposes the two pickup spawner lists of a map's root to content, on top of its base type.
 */
#include "modes/MapScript.h"

#include "engine/content/TypeRegistry.h"
#include "modes/pickups/PickupSpawner.h"

void MapScript::Describe(engine::TypeBuilder<MapScript>& type) {
    type.Base<IMapScript>()
        .Field("NormalPickupSpawns", &MapScript::NormalPickupSpawns)
        .Field("SpecialPickupsSpawns", &MapScript::SpecialPickupsSpawns);
}
