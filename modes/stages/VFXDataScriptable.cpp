/*
 * Registers a pool for each effect template with the running match's pooling manager; without a
 * match, or before its manager is set, the call does nothing and is not repeated later.
 */
#include "modes/stages/VFXDataScriptable.h"

#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "interfaces/modes/IGameManager.h"

void VFXDataScriptable::InitializeAllVFX() const {
    const IGameManager* match = IGameManager::Instance();
    PoolingManager* pools = match != nullptr ? match->PoolingManager.Get() : nullptr;
    if (pools == nullptr) {
        return;
    }
    for (const engine::Prefab& effect : VFXPrefabs) {
        pools->AddToVFXPoolWithPrefab(effect);
    }
}

void VFXDataScriptable::Describe(engine::TypeBuilder<VFXDataScriptable>& type) {
    type.Field("VFXPrefabs", &VFXDataScriptable::VFXPrefabs);
}
