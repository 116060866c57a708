#include "hud/InGameControlsUIScript.h"

#include "engine/content/TypeRegistry.h"

void InGameControlsUIScript::Describe(engine::TypeBuilder<InGameControlsUIScript>& type) {
    type.Base<IInGameControlsUIScript>();
}
