/*
 * Builds the object pools of a match and hands out copies from them. The base manager pools sound
 * objects and effects, the PVE manager adds drops and one pool per enemy kind in the current
 * stage, and the PVP manager adds pickups and power-up icons. Each derived Initialize fills its
 * own pools and then calls the base one. Effect pools are added one by one through
 * AddToVFXPoolWithPrefab and must exist before RequestVFX can serve their id.
 */
#include "combat/scene/PoolingManager.h"

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "interfaces/hud/IUIManager.h"
#include "interfaces/modes/IGameManager.h"

namespace {

constexpr int kPrePooledCopies = 5;

// A pool of `copies` copies of `prefab` under a new holder object named `holder` below `owner`.
template <class T>
void PoolUnderHolder(std::optional<Brackwyn::Common::ObjectPooler<T>>& pool, const engine::Prefab& prefab,
                     int copies, const char* holder, engine::SceneObject& owner) {
    engine::SceneObject& object = engine::SceneObject::Create(holder, &owner);
    // emplace replaces a pool that is already there, but the holder object made for it earlier
    // stays below `owner`.
    pool.emplace(prefab, copies, &object, false);
}

// Where the versus mode's small power-up icons go: the in-run interface's marker area.
engine::SceneObject* MarkerArea() {
    // Either the interface or its marker transform may be absent; both cases give null, and the
    // caller reports it.
    const IUIManager* hud = IUIManager::OfMatch();
    const engine::RectTransform* area = hud != nullptr ? hud->EnemyMarkerTransform.Get() : nullptr;
    return area != nullptr ? &area->Owner() : nullptr;
}

}  // namespace

PoolingManager* PoolingManager::OfMatch() {
    const IGameManager* match = IGameManager::Instance();
    return match != nullptr ? match->PoolingManager.Get() : nullptr;
}

void PoolingManager::Initialize() {
    PoolUnderHolder(AudioObjectsPooler, AudioObjectPrefab, kPrePooledCopies, "AudioObjectPooler", Owner());
    // The marker and damage text poolers are optional; an unset reference is skipped without a
    // message.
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
    // Templates with the same kind and number share one id, so only the first gets a pool and
    // later ones are served by its copies.
    if (VFXPoolers.contains(id)) {
        return;
    }
    // For the id "BulletHit1" the holder is called "BulletHit1Pooler", while the map is keyed by
    // the bare id that RequestVFX looks up.
    engine::SceneObject& holder = engine::SceneObject::Create(id + "Pooler", VFXPoolerParent.Get());
    VFXPooler& pooler = holder.AddComponent<VFXPooler>();
    pooler.VFXPoolList.emplace(effect, kPrePooledCopies, &holder, false);
    VFXPoolers.emplace(id, pooler);
}

VFXScript* PoolingManager::RequestVFX(std::string_view VFXID) {
    // While no effect is pooled at all, a request quietly gives null; once there is at least one
    // pool, an unknown id is an error. Callers have to expect null in both cases.
    if (VFXPoolers.empty()) {
        return nullptr;
    }
    const auto found = VFXPoolers.find(VFXID);
    // The map holds references, so a pooler destroyed since it was filed also comes out null here
    // and is reported like an unknown id.
    VFXPooler* pooler = found != VFXPoolers.end() ? found->second.Get() : nullptr;
    if (pooler == nullptr || !pooler->VFXPoolList) {
        engine::Log::Error("VFX is not pooled please check your vfxpooling initialization", this);
        return nullptr;
    }
    return pooler->VFXPoolList->GetObject();
}

void PVEPoolingManager::Initialize() {
    const IGameManager* match = IGameManager::Instance();
    // Without a match or a current stage no enemy pools are made, but the drop pools and the base
    // pools still are.
    if (const StageScriptable* stage = match != nullptr ? match->CurrentStage() : nullptr) {
        for (const RoundFormations& round : stage->StageRounds) {
            for (const engine::AssetRef<EnemyFormations>& wave : round.waves) {
                if (wave) {
                    AddToEnemyPool(*wave);
                }
            }
        }
    }
    PoolUnderHolder(GoldDropPooler, goldDropPrefab, kPrePooledCopies, "GoldDropPooler", Owner());
    PoolUnderHolder(HealthDropPooler, healthDropPrefab, kPrePooledCopies, "HealthDropPooler", Owner());
    PoolUnderHolder(ItemDropPooler, itemDropPrefab, kPrePooledCopies, "ItemDropPooler", Owner());
    PoolingManager::Initialize();
}

void PVEPoolingManager::AddToEnemyPool(const EnemyFormations& enemyToBePooled) {
    for (const engine::AssetRef<NormalEnemyScriptable>& enemy : enemyToBePooled.enemyScriptables) {
        // The map covers the whole stage: a kind that appears in three waves is pooled at the
        // first and skipped at the other two.
        if (!enemy || EnemyPoolers.contains(enemy->ID)) {
            continue;
        }
        IEnemyPooler* pooler = MakeEnemyPool(enemy->ID);
        if (pooler == nullptr) {
            // Gives up on the rest of this wave only; Initialize still goes on to the next wave,
            // which tries again for its own enemies.
            return;
        }
        // Set before Initialize, so the pooler already knows its kind when it makes its enemies.
        pooler->EnemyID = enemy->ID;
        // Filed before its enemies are made: an enemy that brings its own kind along as it is set up
        // then finds the pool instead of asking for another one.
        EnemyPoolers.emplace(enemy->ID, *pooler);
        pooler->Initialize();
    }
}

IEnemyPooler* PVEPoolingManager::MakeEnemyPool(const std::string& enemyID) {
    if (!EnemyPoolerPrefab) {
        engine::Log::Error("No enemy pool can be made: the pooling manager has no EnemyPoolerPrefab", this);
        return nullptr;
    }
    engine::SceneObject* holder = engine::Instantiate(EnemyPoolerPrefab, EnemyPoolerParent.Get(), false);
    if (holder == nullptr) {
        return nullptr;
    }
    IEnemyPooler* pooler = holder->GetComponent<IEnemyPooler>();
    if (pooler == nullptr) {
        engine::Log::Error("The enemy pool template '" + holder->Name() + "' has no IEnemyPooler on its root",
                           this);
        // The holder has already been instantiated, so it is destroyed here to keep a useless
        // object out of the scene.
        engine::Destroy(*holder);
        return nullptr;
    }
    holder->SetName(enemyID + "Pooler");
    return pooler;
}

void PVPPoolingManager::Initialize() {
    PoolUnderHolder(HealthPickupPooler, HealthPickupPrefab, 7, "HealthPickups", Owner());
    PoolUnderHolder(PowerupPickupPooler, PowerUpPickupPrefab, 7, "PowerupPickups", Owner());
    PoolUnderHolder(SpecialPickupPooler, SpecialPickupPrefab, 8, "SpecialPickups", Owner());
    PoolUnderHolder(PVPPowerupRoullettePooler, PVPPowerupRoullettePrefab, 8, "PowerupRoullette", Owner());
    engine::SceneObject* markerArea = MarkerArea();
    if (markerArea == nullptr) {
        engine::Log::Error("The versus mode's power-up icons need the in-run interface's marker area", this);
    }
    // The icon pool is made even after the error above, with null in place of the marker area.
    SmallPowerupIconPooler.emplace(SmallPowerupIconsPrefab, 10, markerArea, false);
    PoolingManager::Initialize();
}

Brackwyn::Common::ObjectPooler<IPVPPickup>* PVPPoolingManager::PickupPool(Pickups pickupType) {
    std::optional<Brackwyn::Common::ObjectPooler<IPVPPickup>>* pool = nullptr;
    switch (pickupType) {
        case Pickups::Health:
            pool = &HealthPickupPooler;
            break;
        case Pickups::Powerup:
            pool = &PowerupPickupPooler;
            break;
        case Pickups::Special:
            pool = &SpecialPickupPooler;
            break;
    }
    // Null for a pool that Initialize hasn't filled yet or a value outside the three kinds.
    // Otherwise the address of the pooler inside the optional, which holds only until that
    // optional is filled anew.
    return pool != nullptr && *pool ? &**pool : nullptr;
}

IPVPPickup* PVPPoolingManager::GetClosestPickup(Pickups pickupType, const engine::Vec3& position) {
    Brackwyn::Common::ObjectPooler<IPVPPickup>* pool = PickupPool(pickupType);
    if (pool == nullptr) {
        return nullptr;
    }
    IPVPPickup* closest = nullptr;
    float closestDistance = 0.0f;
    for (const engine::Ref<IPVPPickup>& copy : pool->PooledObjects) {
        IPVPPickup* pickup = copy.Get();
        // Only pickups lying ready count: destroyed copies, collected ones and those switched off
        // in the pool are passed over. If none remain, the result is null.
        if (pickup == nullptr || pickup->Collected || !pickup->Owner().ActiveSelf()) {
            continue;
        }
        // Squared distances order pickups just as true ones do and save the root: offsets (3, 0,
        // 4) and (0, 0, 6) give 25 and 36, so the first is closer.
        const float distance = engine::SqrMagnitude(pickup->Owner().Position() - position);
        // The null test lets the first candidate in, since no distance is below the starting 0. On
        // a tie the earlier copy in the pool stays.
        if (closest == nullptr || distance < closestDistance) {
            closest = pickup;
            closestDistance = distance;
        }
    }
    return closest;
}

// Only the content references are described; the pools are built at run time by Initialize and
// AddToVFXPoolWithPrefab.
void PoolingManager::Describe(engine::TypeBuilder<PoolingManager>& type) {
    type.Field("enemyMarkerPooler", &PoolingManager::enemyMarkerPooler)
        .Field("damageTextPooler", &PoolingManager::damageTextPooler)
        .Field("VFXPoolerParent", &PoolingManager::VFXPoolerParent)
        .Field("AudioObjectPrefab", &PoolingManager::AudioObjectPrefab);
}

void PVEPoolingManager::Describe(engine::TypeBuilder<PVEPoolingManager>& type) {
    // Takes in the base manager's fields, so content can set them on this type as well; the PVP
    // manager does the same.
    type.Base<PoolingManager>()
        .Field("enemyBulletsPooler", &PVEPoolingManager::enemyBulletsPooler)
        .Field("EnemyPoolerParent", &PVEPoolingManager::EnemyPoolerParent)
        .Field("EnemyPoolerPrefab", &PVEPoolingManager::EnemyPoolerPrefab)
        .Field("itemDropPrefab", &PVEPoolingManager::itemDropPrefab)
        .Field("goldDropPrefab", &PVEPoolingManager::goldDropPrefab)
        .Field("healthDropPrefab", &PVEPoolingManager::healthDropPrefab);
}

void PVPPoolingManager::Describe(engine::TypeBuilder<PVPPoolingManager>& type) {
    type.Base<PoolingManager>()
        .Field("HealthPickupPrefab", &PVPPoolingManager::HealthPickupPrefab)
        .Field("PowerUpPickupPrefab", &PVPPoolingManager::PowerUpPickupPrefab)
        .Field("SpecialPickupPrefab", &PVPPoolingManager::SpecialPickupPrefab)
        .Field("SmallPowerupIconsPrefab", &PVPPoolingManager::SmallPowerupIconsPrefab)
        .Field("PVPPowerupRoullettePrefab", &PVPPoolingManager::PVPPowerupRoullettePrefab)
        .Field("SpawnTime", &PVPPoolingManager::SpawnTime);
}
