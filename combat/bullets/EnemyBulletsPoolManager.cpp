/*
 * Keeps the bullets that enemies fire and launches one for a shot. The start step fills the pool;
 * after that ShootBullet asks RequestBullet for a free bullet, which grows the pool when there is
 * none, and starts it.
 */
#include "combat/bullets/EnemyBulletsPoolManager.h"

#include <algorithm>

#include "combat/scene/PoolingManager.h"
#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"

EnemyBulletsPoolManager* EnemyBulletsPoolManager::OfMatch() {
    // A cast of null gives null, so one test covers both no pooling manager and one of another
    // mode.
    const auto* pools = dynamic_cast<const PVEPoolingManager*>(PoolingManager::OfMatch());
    return pools != nullptr ? pools->enemyBulletsPooler.Get() : nullptr;
}

void EnemyBulletsPoolManager::StartStep() {
    Initialize();
}

void EnemyBulletsPoolManager::Initialize() {
    GenerateBullets(initialCount);
}

void EnemyBulletsPoolManager::GenerateBullets(int amountOfBullets) {
    GrowingPool::Grow(enemyBulletPool, enemyBulletPrefab, &Owner(), amountOfBullets);
}

BaseBulletScript* EnemyBulletsPoolManager::RequestBullet() {
    // Growth is measured from initialCount, not from the pool's present size: 20 adds 10 each
    // time, and 1 adds max(1, 0) = 1.
    return GrowingPool::FirstFree(enemyBulletPool, GrowingPool::IsInactive,
                                  [this] { GenerateBullets(std::max(1, initialCount / 2)); });
}

void EnemyBulletsPoolManager::ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction,
                                          float speed, float damage, const engine::Vec3& vehicleVelocity,
                                          float lifeTime, NewCarClass* enemyScript) {
    BaseBulletScript* bullet = RequestBullet();
    if (bullet == nullptr) {
        return;
    }
    // Placed first, because a homing bullet looks for its target from its own position inside
    // InitializeBullet.
    bullet->Launch(spawnPosition, direction);
    bullet->InitializeBullet(damage, speed, vehicleVelocity, lifeTime, enemyScript);
}

void EnemyBulletsPoolManager::Describe(engine::TypeBuilder<EnemyBulletsPoolManager>& type) {
    type.Field("enemyBulletPrefab", &EnemyBulletsPoolManager::enemyBulletPrefab, engine::Required)
        .Field("initialCount", &EnemyBulletsPoolManager::initialCount);
}
