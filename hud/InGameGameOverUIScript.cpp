#include "hud/InGameGameOverUIScript.h"

#include "engine/content/TypeRegistry.h"

void InGameGameOverUIScript::Describe(engine::TypeBuilder<InGameGameOverUIScript>& type) {
    type.Field("gameOverCanvas", &InGameGameOverUIScript::gameOverCanvas, engine::Required);
}
