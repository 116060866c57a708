/*
 * Sets up the match's pools and hands out pooled effects by id. Initialize builds the sound-object
 * pool and starts the marker and damage-text pools where they are set. AddToVFXPoolWithPrefab
 * keeps one pool per effect id in VFXPoolers, which RequestVFX searches, so an effect must be
 * added before it is requested.
 */
#include "combat/PoolingManager.h"

#include "engine/core/Log.h"

namespace {

constexpr int kPrePooledCopies = 5;

}  // namespace

void PoolingManager::Initialize() {
    engine::SceneObject& holder = engine::SceneObject::Create("AudioObjectPooler", &Owner());
    AudioObjectsPooler.emplace(AudioObjectPrefab, kPrePooledCopies, &holder, false);
    if (IEnemyMarkerPooler* markers = enemyMarkerPooler.Get()) {
        markers->Initialize();
    }
    if (IDamageTextPooler* texts = damageTextPooler.Get()) {
        texts->Initialize();
    }
}

void PoolingManager::AddToVFXPoolWithPrefab(const engine::Prefab& effect) {
    const std::string id = VFXScript::IdOf(effect);
    if (id.empty()) {
        engine::Log::Error("An effect template without a VFXScript on its root cannot be pooled", this);
        return;
    }
    if (VFXPoolers.contains(id)) {
        // The first template with an id keeps the pool; a later one with the same id is ignored
        // without a message.
        return;
    }
    engine::SceneObject& holder = engine::SceneObject::Create(id + "Pooler", VFXPoolerParent.Get());
    VFXPooler& pooler = holder.AddComponent<VFXPooler>();
    pooler.VFXPoolList.emplace(effect, kPrePooledCopies, &holder, false);
    VFXPoolers.emplace(id, pooler);
}

VFXScript* PoolingManager::RequestVFX(std::string_view VFXID) {
    if (VFXPoolers.empty()) {
        // With no effect pools at all the result is a silent null; once one exists, an unknown id
        // also logs an error.
        return nullptr;
    }
    const auto found = VFXPoolers.find(VFXID);
    VFXPooler* pooler = found != VFXPoolers.end() ? found->second.Get() : nullptr;
    if (pooler == nullptr || !pooler->VFXPoolList) {
        engine::Log::Error("VFX is not pooled please check your vfxpooling initialization", this);
        return nullptr;
    }
    return pooler->VFXPoolList->GetObject();
}
