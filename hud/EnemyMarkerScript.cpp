#include "hud/EnemyMarkerScript.h"

EnemyMarkerScript::EnemyMarkerScript() {
    DefineOperation("NotInUse", [this] { NotInUse(); });
}

void EnemyMarkerScript::ChangeDisableParamaterValue(bool val) {
    animator->SetBool("Disable", val);
}
