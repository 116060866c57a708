#include "combat/bullets/EnemyBulletsPoolManager.h"

#include <algorithm>

#include "combat/bullets/ExplodeyBulletScript.h"
#include "combat/bullets/SmartBulletScript.h"
#include "combat/scene/PoolingManager.h"
#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

EnemyBulletsPoolManager* EnemyBulletsPoolManager::OfMatch() {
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
    return GrowingPool::FirstFree(enemyBulletPool, GrowingPool::IsInactive,
                                  [this] { GenerateBullets(std::max(1, initialCount / 2)); });
}

void EnemyBulletsPoolManager::ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction,
                                          float speed, float damage, const engine::Vec3& vehicleVelocity,
                                          float lifeTime, NewCarClass* enemyScript) {
    if (BaseBulletScript* bullet = LaunchAs<BaseBulletScript>(spawnPosition, direction, "bullet")) {
        bullet->InitializeBullet(damage, speed, vehicleVelocity, lifeTime, enemyScript);
    }
}

void EnemyBulletsPoolManager::ReportWrongBullet(const char* kind) {
    engine::Log::Error("The bullets of " + Owner().Name() + " are not " + std::string(kind) +
                           "s: its enemyBulletPrefab carries another kind",
                       this);
}

void EnemyExplodeyBulletsPoolManager::ShootBullet(const engine::Vec3& spawnPosition,
                                                  const engine::Vec3& direction, float speed, float damage,
                                                  const engine::Vec3& vehicleVelocity, float lifeTime,
                                                  NewCarClass* enemyScript, float spawnDamage,
                                                  float spawnLife, float spawnSpeed, int spawnCount) {
    if (auto* bullet = LaunchAs<ExplodeyBulletScript>(spawnPosition, direction, "bursting bullet")) {
        bullet->InitializeBullet(damage, speed, vehicleVelocity, lifeTime, enemyScript, spawnDamage,
                                 spawnLife, spawnSpeed, spawnCount);
    }
}

void EnemySpinnyShootyBulletsPoolManager::ShootBullet(
    const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed, float damage,
    const engine::Vec3& vehicleVelocity, float lifeTime, NewCarClass* enemyScript, float spawnedBulletDamage,
    float SpawnedBulletLifeTime, float spawnedBulletSpeed, float spawnedBulletDelay, float rotationSpeed) {
    if (auto* bullet = LaunchAs<SpinnyShootyBullet>(spawnPosition, direction, "spinning bullet")) {
        bullet->InitializeBullet(damage, speed, vehicleVelocity, lifeTime, enemyScript, spawnedBulletDamage,
                                 SpawnedBulletLifeTime, spawnedBulletSpeed, spawnedBulletDelay,
                                 rotationSpeed);
    }
}

void EnemyBulletsPoolManager::Describe(engine::TypeBuilder<EnemyBulletsPoolManager>& type) {
    type.Field("enemyBulletPrefab", &EnemyBulletsPoolManager::enemyBulletPrefab, engine::Required)
        .Field("initialCount", &EnemyBulletsPoolManager::initialCount);
}

void EnemyExplodeyBulletsPoolManager::Describe(engine::TypeBuilder<EnemyExplodeyBulletsPoolManager>& type) {
    type.Base<EnemyBulletsPoolManager>();
}

void EnemySpinnyShootyBulletsPoolManager::Describe(
    engine::TypeBuilder<EnemySpinnyShootyBulletsPoolManager>& type) {
    type.Base<EnemyBulletsPoolManager>();
}
