/*
 * Registers the pause menu's icon prefab and the icons' parent with the type description under
 * their member names.
 */
#include "interfaces/hud/IPauseMenuUIScript.h"

#include "engine/content/TypeRegistry.h"

void IPauseMenuUIScript::Describe(engine::TypeBuilder<IPauseMenuUIScript>& type) {
    type.Field("powerupIconPrefab", &IPauseMenuUIScript::powerupIconPrefab)
        .Field("currentPowerupHolder", &IPauseMenuUIScript::currentPowerupHolder);
}
