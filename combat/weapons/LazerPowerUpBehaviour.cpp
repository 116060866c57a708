/*
 * Links a laser power-up to the beam on its own object at start, and exposes endOfLazer to
 * content.
 */
#include "combat/weapons/LazerPowerUpBehaviour.h"

#include "combat/weapons/LazerBehaviourScript.h"
#include "engine/content/TypeRegistry.h"

void LazerPowerUpBehaviour::StartStep() {
    originalLazerScript = GetComponent<LazerBehaviourScript>();
}

void LazerPowerUpBehaviour::Describe(engine::TypeBuilder<LazerPowerUpBehaviour>& type) {
    type.Field("endOfLazer", &LazerPowerUpBehaviour::endOfLazer);
}
