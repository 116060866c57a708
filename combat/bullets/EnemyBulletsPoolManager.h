#pragma once
// The bullets enemies fire. The wave mode's pooling manager holds the shared one, which serves the
// shooting enemies, the bosses and the small bullets that bursting and spinning bullets release. It
// makes initialCount bullets at its first frame, hands out the first one that is switched off, and
// grows by half its first size when every bullet flies. Two variants hold the bursting and the
// spinning bullets that the gun train makes for itself, with a longer shot that also sets what the
// bullet releases.

#include <vector>

#include <string>

#include "combat/bullets/BaseBulletScript.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class NewCarClass;

class EnemyBulletsPoolManager : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EnemyBulletsPoolManager>& type);

    engine::Prefab enemyBulletPrefab;                            // its root carries a BaseBulletScript
    std::vector<engine::Ref<BaseBulletScript>> enemyBulletPool;  // in creation order
    int initialCount = 0;

    // The wave-mode match's shared pool; null outside a wave-mode match or when it has none.
    static EnemyBulletsPoolManager* OfMatch();

    void StartStep() override;
    void Initialize();
    void GenerateBullets(int amountOfBullets);
    // The first bullet that is switched off; when every one flies, half the first size more are made
    // (one at the least, so that a small pool grows too). Null only when the template is broken.
    BaseBulletScript* RequestBullet();
    // Launches a bullet of the pool with the shooter as its owner, whose targets it hits.
    virtual void ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed,
                             float damage, const engine::Vec3& vehicleVelocity, float lifeTime,
                             NewCarClass* enemyScript);

protected:
    // A free bullet of the pool launched from `position` along `direction` when it is a T; null, with
    // the error naming `kind`, when the pool's template carries another kind of bullet.
    template <class T>
    T* LaunchAs(const engine::Vec3& position, const engine::Vec3& direction, const char* kind);

private:
    void ReportWrongBullet(const char* kind);
};

// The gun train's bursting bullets.
class EnemyExplodeyBulletsPoolManager : public EnemyBulletsPoolManager {
public:
    static void Describe(engine::TypeBuilder<EnemyExplodeyBulletsPoolManager>& type);

    using EnemyBulletsPoolManager::ShootBullet;
    // The shot of the shared pool that also gives the bullet exactly these four values for its burst,
    // in place of its own defaults.
    void ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed,
                     float damage, const engine::Vec3& vehicleVelocity, float lifeTime,
                     NewCarClass* enemyScript, float spawnDamage, float spawnLife, float spawnSpeed,
                     int spawnCount);
};

// The gun train's spinning bullets.
class EnemySpinnyShootyBulletsPoolManager : public EnemyBulletsPoolManager {
public:
    static void Describe(engine::TypeBuilder<EnemySpinnyShootyBulletsPoolManager>& type);

    using EnemyBulletsPoolManager::ShootBullet;
    // The shot of the shared pool that also gives the bullet what it fires as it spins.
    void ShootBullet(const engine::Vec3& spawnPosition, const engine::Vec3& direction, float speed,
                     float damage, const engine::Vec3& vehicleVelocity, float lifeTime,
                     NewCarClass* enemyScript, float spawnedBulletDamage, float SpawnedBulletLifeTime,
                     float spawnedBulletSpeed, float spawnedBulletDelay, float rotationSpeed);
};

template <class T>
T* EnemyBulletsPoolManager::LaunchAs(const engine::Vec3& position, const engine::Vec3& direction,
                                     const char* kind) {
    BaseBulletScript* bullet = RequestBullet();
    if (bullet == nullptr) {
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(bullet);
    if (typed == nullptr) {
        ReportWrongBullet(kind);
        return nullptr;
    }
    typed->Launch(position, direction);
    return typed;
}
