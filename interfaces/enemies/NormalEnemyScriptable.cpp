#include "interfaces/enemies/NormalEnemyScriptable.h"

#include "engine/content/TypeRegistry.h"

void NormalEnemyScriptable::Describe(engine::TypeBuilder<NormalEnemyScriptable>& type) {
    type.Field("ID", &NormalEnemyScriptable::ID, engine::NonZero);
}
