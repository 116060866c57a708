/*
 * Registers the versus stage's fields by name; only the map is marked as required.
 */
#include "modes/versus/PVPStage.h"

#include "engine/content/TypeRegistry.h"

void PVPStage::Describe(engine::TypeBuilder<PVPStage>& type) {
    type.Field("PVPMap", &PVPStage::PVPMap, engine::Required)
        .Field("EnemyPlayersList", &PVPStage::EnemyPlayersList)
        .Field("PvPPlayerList", &PVPStage::PvPPlayerList);
}
