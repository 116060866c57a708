/*
 * Keeps the bullets a player's weapon fires and makes more when none is free. Initialized binds
 * the pool to its car and has to run first, because the template bullet and the volley size are
 * both reached through that car's weapon. A shot passes from RequestBullet, which may call
 * GenerateBullets, to the bullet's own Launch and InitializeBullet.
 */
#include "combat/bullets/BulletManagerClass.h"

#include <algorithm>

#include "combat/cars/NewPlayerCar.h"
#include "combat/weapons/NormalWeaponScript.h"
#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace {

// A pool that runs dry grows by at least this many copies, whatever the weapon's volley.
constexpr int kSmallestGrowth = 2;

}  // namespace

template <class Bullet>
void PlayerBulletsPool<Bullet>::Initialized(NewPlayerCar& poolerOwner) {
    // Stored before the first copies are made, since GenerateBullets finds the template through
    // it.
    PoolerOwner = poolerOwner;
    GenerateBullets(initialCount);
}

template <class Bullet>
void PlayerBulletsPool<Bullet>::GenerateBullets(int amountOfBullets) {
    const NewPlayerCar* owner = PoolerOwner.Get();
    // The cast gives null for a weapon of another kind. That ends in the error below, with the
    // pool left as it was.
    const auto* weapon = owner != nullptr
                             ? dynamic_cast<const NormalWeaponScript*>(owner->playerStats.weaponScript.Get())
                             : nullptr;
    BaseBulletScript* original = weapon != nullptr ? weapon->currentBullet.Get() : nullptr;
    if (original == nullptr) {
        engine::Log::Error("A player bullet pool needs its owner's bullet weapon and its template bullet",
                           this);
        return;
    }
    GrowingPool::Grow<Bullet>(playerBulletPool, engine::Prefab(original->Owner()), &Owner(), amountOfBullets,
                              [](Bullet& copy) { copy.InitializePowerups(); });
}

template <class Bullet>
Bullet* PlayerBulletsPool<Bullet>::RequestBullet() {
    return GrowingPool::FirstFree(playerBulletPool, GrowingPool::IsInactive, [this] {
        // Below two thirds of a bullet a volley the rule alone would not grow the pool at all.
        const NewPlayerCar* owner = PoolerOwner.Get();
        const WeaponPrefabScripts* weapon =
            owner != nullptr ? owner->playerStats.weaponScript.Get() : nullptr;
        const float volley = weapon != nullptr ? weapon->currentBulletAmount : 1.0f;
        // A volley of 3 adds 8 copies. A volley of 0.5 gives 1 - 1 = 0 after truncation, so the
        // minimum of 2 applies.
        GenerateBullets(std::max(kSmallestGrowth, static_cast<int>(3.0f * volley) - 1));
    });
}

template <class Bullet>
void PlayerBulletsPool<Bullet>::ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction,
                                            float speed, float damage, const engine::Vec3& vehicleVelocity,
                                            float lifeTime, NewCarClass* playerScript, int layer) {
    Bullet* bullet = RequestBullet();
    // Without a bullet the shot is dropped.
    if (bullet == nullptr) {
        return;
    }
    // The layer is set while the copy is still off, because Launch switches it on and contacts are
    // judged by layer.
    bullet->Owner().SetLayer(layer);
    bullet->Launch(spawnPosition, direction);
    bullet->InitializeBullet(damage, speed, vehicleVelocity, lifeTime, playerScript);
}

// A pool that has grown from 10 to 18 copies falls back to an initialCount of 10. The list is
// emptied before refilling, so that it holds no references to destroyed bullets.
template <class Bullet>
void PlayerBulletsPool<Bullet>::UpdateSpawnedBullet() {
    for (auto copy = playerBulletPool.rbegin(); copy != playerBulletPool.rend(); ++copy) {
        if (Bullet* bullet = copy->Get()) {
            engine::Destroy(bullet->Owner());
        }
    }
    playerBulletPool.clear();
    GenerateBullets(initialCount);
}

// The template's bodies are in this source file, so other files can link only against the kinds
// instantiated here. A pool of a new bullet kind needs its own line.
template class PlayerBulletsPool<NormalBulletScript>;
template class PlayerBulletsPool<SmartBulletScript>;

// PlayerBulletsPool has no Describe, so each concrete pool registers the inherited initialCount
// itself.
void PlayerBulletsPoolManager::Describe(engine::TypeBuilder<PlayerBulletsPoolManager>& type) {
    type.Base<BulletManagerClass>().Field("initialCount", &PlayerBulletsPoolManager::initialCount);
}

void SmartPlayerBulletsPoolManager::Describe(engine::TypeBuilder<SmartPlayerBulletsPoolManager>& type) {
    type.Base<BulletManagerClass>().Field("initialCount", &SmartPlayerBulletsPoolManager::initialCount);
}

void BulletPooler::Describe(engine::TypeBuilder<BulletPooler>& type) {
    type.Field("BulletID", &BulletPooler::BulletID).Field("BulletPool", &BulletPooler::BulletPool);
}
