#pragma once
// The pools a match draws from, one manager per match scene, reached through the match manager: a pool
// of copies for every effect id that has been registered, the pooled positional sound objects, and the
// in-run interface's marker and floating-number pools; the wave mode adds its enemy and drop pools,
// the versus mode its pickup, roulette and icon pools. Callers ask for an effect by id, place it and
// forget it; it goes back to its pool by switching itself off.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "combat/effects/VFXScript.h"
#include "combat/scene/AudioManager.h"
#include "common/ObjectPooler.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneObject.h"
#include "interfaces/enemies/IEnemyPooler.h"
#include "interfaces/hud/IDamageTextPooler.h"
#include "interfaces/hud/IEnemyMarkerPooler.h"
#include "interfaces/hud/ISmallPowerupIconScript.h"
#include "interfaces/modes/IGoldStack.h"
#include "interfaces/modes/IHealthDrop.h"
#include "interfaces/modes/IInGameItem.h"
#include "interfaces/modes/IPVPPickup.h"
#include "interfaces/modes/IPVPPowerupRoullette.h"
#include "interfaces/modes/StageScriptable.h"

class EnemyBulletsPoolManager;

class PoolingManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PoolingManager>& type);

    engine::Ref<IEnemyMarkerPooler> enemyMarkerPooler;  // the in-run interface's pools
    engine::Ref<IDamageTextPooler> damageTextPooler;
    std::map<std::string, engine::Ref<VFXPooler>, std::less<>> VFXPoolers;                // by effect id
    std::optional<Brackwyn::Common::ObjectPooler<AudioObjectScript>> AudioObjectsPooler;  // from Initialize
    engine::Ref<engine::SceneObject> VFXPoolerParent;  // where the effect pool holders go
    engine::Prefab AudioObjectPrefab;                  // the positional sound object

    // The pools of the running match; null outside a match, or when its manager holds none.
    static PoolingManager* OfMatch();

    // Builds the pools; the match calls it once, after its effects are registered and its player car
    // is spawned.
    virtual void Initialize();

    // Makes the pool of an effect template's id, unless that id has one already.
    void AddToVFXPoolWithPrefab(const engine::Prefab& effect);
    // An effect of that id, switched on; null when no effect is registered at all (quietly) or none
    // under that id (an error).
    VFXScript* RequestVFX(std::string_view VFXID);
};

// The wave mode's pools: one enemy pool for every enemy kind of the stage, the enemies' bullets, and
// the drops.
class PVEPoolingManager : public PoolingManager {
public:
    static void Describe(engine::TypeBuilder<PVEPoolingManager>& type);

    engine::Ref<EnemyBulletsPoolManager> enemyBulletsPooler;  // the bullets every enemy shares

    engine::Ref<engine::SceneObject> EnemyPoolerParent;                          // where the enemy pools go
    std::map<std::string, engine::Ref<IEnemyPooler>, std::less<>> EnemyPoolers;  // by enemy ID
    std::optional<Brackwyn::Common::ObjectPooler<IGoldStack>> GoldDropPooler;
    std::optional<Brackwyn::Common::ObjectPooler<IHealthDrop>> HealthDropPooler;
    std::optional<Brackwyn::Common::ObjectPooler<IInGameItem>> ItemDropPooler;
    engine::Prefab itemDropPrefab;
    engine::Prefab goldDropPrefab;
    engine::Prefab healthDropPrefab;
    engine::Prefab EnemyPoolerPrefab;  // its root carries the enemies library's pool of one kind

    // The enemy pools of every wave of the current stage, the drop pools, then the shared pools.
    void Initialize() override;
    // Makes sure every enemy kind of the formation has its pool; enemies that spawn others call it too.
    void AddToEnemyPool(const EnemyFormations& enemyToBePooled);

private:
    // A copy of the enemy pool template under EnemyPoolerParent, named after the kind; null with an
    // error when the template is missing or carries no pool.
    IEnemyPooler* MakeEnemyPool(const std::string& enemyID);
};

// The versus mode's pickup kinds.
enum class Pickups { Health = 0, Powerup = 1, Special = 2 };
constexpr auto NamesOf(Pickups) {
    return engine::EnumNames<Pickups>(
        {{Pickups::Health, "Health"}, {Pickups::Powerup, "Powerup"}, {Pickups::Special, "Special"}});
}

// The versus mode's pools: pickups of three kinds, power-up roulettes and small power-up icons.
class PVPPoolingManager : public PoolingManager {
public:
    static void Describe(engine::TypeBuilder<PVPPoolingManager>& type);

    std::optional<Brackwyn::Common::ObjectPooler<IPVPPickup>> HealthPickupPooler;
    engine::Prefab HealthPickupPrefab;
    std::optional<Brackwyn::Common::ObjectPooler<IPVPPickup>> PowerupPickupPooler;
    engine::Prefab PowerUpPickupPrefab;
    std::optional<Brackwyn::Common::ObjectPooler<IPVPPickup>> SpecialPickupPooler;
    engine::Prefab SpecialPickupPrefab;
    std::optional<Brackwyn::Common::ObjectPooler<ISmallPowerupIconScript>> SmallPowerupIconPooler;
    engine::Prefab SmallPowerupIconsPrefab;
    std::optional<Brackwyn::Common::ObjectPooler<IPVPPowerupRoullette>> PVPPowerupRoullettePooler;
    engine::Prefab PVPPowerupRoullettePrefab;
    float SpawnTime = 20.0f;  // game seconds a pickup spawner waits before it sets out its next pickup

    // The pickup, roulette and icon pools, then the shared pools.
    void Initialize() override;
    // The pickup pool of the kind; null before Initialize.
    Brackwyn::Common::ObjectPooler<IPVPPickup>* PickupPool(Pickups pickupType);
    // The nearest pickup of the kind that is out and not yet collected (of equally near ones the
    // earlier in its pool); null when there is none, or for another kind.
    IPVPPickup* GetClosestPickup(Pickups pickupType, const engine::Vec3& position);
};
