#pragma once
// The pools a match draws from, one manager per match scene, reached through the match manager: a pool
// of copies for every effect id that has been registered, the pooled positional sound objects, and the
// in-run interface's marker and floating-number pools. Callers ask for an effect by id, place it and
// forget it; it goes back to its pool by switching itself off.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "combat/AudioManager.h"
#include "combat/IDamageTextPooler.h"
#include "combat/IEnemyMarkerPooler.h"
#include "combat/VFXScript.h"
#include "common/ObjectPooler.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class PoolingManager : public engine::Component {
public:
    engine::Ref<IEnemyMarkerPooler> enemyMarkerPooler;  // the in-run interface's pools
    engine::Ref<IDamageTextPooler> damageTextPooler;
    std::map<std::string, engine::Ref<VFXPooler>, std::less<>> VFXPoolers;                // by effect id
    std::optional<Brackwyn::Common::ObjectPooler<AudioObjectScript>> AudioObjectsPooler;  // from Initialize
    engine::Ref<engine::SceneObject> VFXPoolerParent;  // where the effect pool holders go
    engine::Prefab AudioObjectPrefab;                  // the positional sound object

    // Builds the pools; the match calls it once, after its effects are registered and its player car
    // is spawned.
    virtual void Initialize();

    // Makes the pool of an effect template's id, unless that id has one already.
    void AddToVFXPoolWithPrefab(const engine::Prefab& effect);
    // An effect of that id, switched on; null when no effect is registered at all (quietly) or none
    // under that id (an error).
    VFXScript* RequestVFX(std::string_view VFXID);
};
