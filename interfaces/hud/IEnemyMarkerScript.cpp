/*
 * Lets content choose the marker image that takes a versus-mode car's colour.
 */
#include "interfaces/hud/IEnemyMarkerScript.h"

#include "engine/content/TypeRegistry.h"

void IEnemyMarkerScript::Describe(engine::TypeBuilder<IEnemyMarkerScript>& type) {
    type.Field("SkullImage", &IEnemyMarkerScript::SkullImage);
}
