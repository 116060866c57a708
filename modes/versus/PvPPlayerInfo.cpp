/*
 * Registers the opponent record's three fields by name, none of them marked as required.
 */
#include "modes/versus/PvPPlayerInfo.h"

#include "engine/content/TypeRegistry.h"

void PvPPlayerInfo::Describe(engine::TypeBuilder<PvPPlayerInfo>& type) {
    type.Field("PlayerName", &PvPPlayerInfo::PlayerName)
        .Field("CarIndex", &PvPPlayerInfo::CarIndex)
        .Field("CarLvl", &PvPPlayerInfo::CarLvl);
}
