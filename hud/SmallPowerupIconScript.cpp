#include "hud/SmallPowerupIconScript.h"

#include "engine/content/TypeRegistry.h"

void SmallPowerupIconScript::Describe(engine::TypeBuilder<SmallPowerupIconScript>& type) {
    type.Base<ISmallPowerupIconScript>();
}
