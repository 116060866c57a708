/*
 * Lets content choose the image that serves as the bar's fill.
 */
#include "interfaces/hud/IHealthBarScript.h"

#include "engine/content/TypeRegistry.h"

void IHealthBarScript::Describe(engine::TypeBuilder<IHealthBarScript>& type) {
    type.Field("HealthBarImage", &IHealthBarScript::HealthBarImage);
}
