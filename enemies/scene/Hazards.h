#pragma once
// What the enemies' hazards (mines, throwables, falling boxes, tar pools, fire-trail segments) and
// their pools share: the layers they test by name, the match's pooled sound objects, the place
// on-demand pools are made under, and the pools handed out through the single-instance lookup that
// make five copies in advance and then grow one at a time without a cap.

#include <optional>
#include <string_view>

#include "combat/scene/AudioManager.h"
#include "common/ObjectPooler.h"
#include "engine/content/Prefab.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Hazards {

// Copies a pool reached through the single-instance lookup makes as it wakes.
inline constexpr int kCopiesInAdvance = 5;

// Whether the object is on the layer of that name.
bool OnLayer(const engine::SceneObject& object, std::string_view layer);

// A pooled sound object of the match, switched on; null outside a match or without its pools.
AudioObjectScript* MatchSound();

// Ends a looping sound that `loop` started, by clearing its clip, and forgets it.
void StopLoop(engine::Ref<AudioObjectScript>& loop);

// The object of the match's pooling manager, under which pools made on demand go; null outside a
// match.
engine::SceneObject* MatchPoolParent();

// A copy of a pool's template made under the match's pooling manager (the scene when there is no
// match), switched on so that the pool wakes and registers; null when the template is empty.
engine::SceneObject* CreatePool(const engine::Prefab& poolTemplate);

// The one registered pool of kind T of the scene. The first of its kind to wake claims the slot; a
// later one destroys its own object as it wakes.
template <class T>
class Registration {
public:
    // The registered pool; null, after writing `missing` to the plain log, when there is none.
    static T* Get(std::string_view missing) {
        if (T* pool = slot_.Get()) {
            return pool;
        }
        engine::Log::Info(missing);
        return nullptr;
    }
    // False, with the pool's object destroyed, when another pool holds the slot.
    static bool Claim(T& pool) {
        if (T* holder = slot_.Get(); holder != nullptr && holder != &pool) {
            engine::Destroy(pool.Owner());
            return false;
        }
        slot_ = pool;
        return true;
    }

private:
    static inline engine::Ref<T> slot_;
};

// Five copies of `prefab` under `owner`, in their own places below it, and no cap.
template <class T>
void MakeInAdvance(std::optional<Brackwyn::Common::ObjectPooler<T>>& pool, const engine::Prefab& prefab,
                   engine::SceneObject& owner) {
    pool.emplace(prefab, kCopiesInAdvance, &owner, false);
    pool->MaxPooledObjects = -1;
}

}  // namespace Hazards
