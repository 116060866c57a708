/*
 * Hides or shows the marker through its animator's flag, leaving the object itself switched on or
 * off as it was, and registers NotInUse by name for animation events.
 */
#include "hud/EnemyMarkerScript.h"

#include "engine/content/TypeRegistry.h"

void EnemyMarkerScript::ChangeDisableParamaterValue(bool val) {
    animator->SetBool("Disable", val);
}

void EnemyMarkerScript::Describe(engine::TypeBuilder<EnemyMarkerScript>& type) {
    type.Base<IEnemyMarkerScript>()
        .Field("animator", &EnemyMarkerScript::animator)
        .Field("rotatableImage", &EnemyMarkerScript::rotatableImage)
        .Field("markerTransform", &EnemyMarkerScript::markerTransform)
        .Field("ArrowImage", &EnemyMarkerScript::ArrowImage)
        .Operation("NotInUse", &EnemyMarkerScript::NotInUse);
}
