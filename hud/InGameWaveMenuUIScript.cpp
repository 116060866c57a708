#include "hud/InGameWaveMenuUIScript.h"

#include "engine/content/TypeRegistry.h"

void InGameWaveMenuUIScript::Describe(engine::TypeBuilder<InGameWaveMenuUIScript>& type) {
    type.Base<IInGameWaveMenuUIScript>();
}
