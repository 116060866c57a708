/*
 * Registers the decoy player's persona and equipment fields by name on top of those of
 * CarStatsScriptable; none of the four is marked as required.
 */
#include "modes/versus/PVPPlayerScriptable.h"

#include "engine/content/TypeRegistry.h"

void PVPPlayerScriptable::Describe(engine::TypeBuilder<PVPPlayerScriptable>& type) {
    type.Base<CarStatsScriptable>()
        .Field("PlayerAIPersona", &PVPPlayerScriptable::PlayerAIPersona)
        .Field("RandomizeEquipment", &PVPPlayerScriptable::RandomizeEquipment)
        .Field("PlayerAIWeapon", &PVPPlayerScriptable::PlayerAIWeapon)
        .Field("PlayerAIArmor", &PVPPlayerScriptable::PlayerAIArmor);
}
