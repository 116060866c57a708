#include "interfaces/modes/IMapScript.h"

#include "engine/content/TypeRegistry.h"

void IMapScript::Describe(engine::TypeBuilder<IMapScript>& type) {
    type.Field("MapPaths", &IMapScript::MapPaths).Field("NavMesh", &IMapScript::NavMesh);
}
