#include "modes/MapScript.h"

#include "engine/content/TypeRegistry.h"

void MapScript::Describe(engine::TypeBuilder<MapScript>& type) {
    type.Base<IMapScript>();
}
