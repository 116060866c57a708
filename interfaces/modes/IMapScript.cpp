/*
 * Ties the map's four content field names to its members, so a renamed member must keep its quoted
 * name.
 */
#include "interfaces/modes/IMapScript.h"

#include "engine/content/TypeRegistry.h"

void IMapScript::Describe(engine::TypeBuilder<IMapScript>& type) {
    type.Field("spawnPoints", &IMapScript::spawnPoints)
        .Field("MapPaths", &IMapScript::MapPaths)
        .Field("playerSpawnPoint", &IMapScript::playerSpawnPoint)
        .Field("NavMesh", &IMapScript::NavMesh);
}
