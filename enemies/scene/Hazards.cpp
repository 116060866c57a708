/*
 * Gives hazard code its access to the match: layer tests by name, pooled sounds and pools made on
 * demand. Each call looks the pooling manager up again and yields null where there is none.
 */
#include "enemies/scene/Hazards.h"

#include "combat/scene/PoolingManager.h"

namespace Hazards {

bool OnLayer(const engine::SceneObject& object, std::string_view layer) {
    return object.Layer() == engine::Engine::Get().Layers().NameToLayer(layer);
}

AudioObjectScript* MatchSound() {
    PoolingManager* pools = PoolingManager::OfMatch();
    return pools != nullptr && pools->AudioObjectsPooler ? pools->AudioObjectsPooler->GetObject() : nullptr;
}

// The clip is cleared before the reference is dropped, because `loop` is the caller's way to reach
// the source.
void StopLoop(engine::Ref<AudioObjectScript>& loop) {
    if (AudioObjectScript* sound = loop.Get()) {
        if (engine::AudioSource* source = sound->AudioSource.Get()) {
            source->clip = {};
        }
    }
    loop.Reset();
}

engine::SceneObject* MatchPoolParent() {
    PoolingManager* pools = PoolingManager::OfMatch();
    return pools != nullptr ? &pools->Owner() : nullptr;
}

engine::SceneObject* CreatePool(const engine::Prefab& poolTemplate) {
    if (!poolTemplate) {
        return nullptr;
    }
    // With no match the parent is null, so the copy goes into the scene itself.
    engine::SceneObject* pool = engine::Instantiate(poolTemplate, MatchPoolParent(), false);
    if (pool != nullptr) {
        pool->SetActive(true);
    }
    return pool;
}

}  // namespace Hazards
