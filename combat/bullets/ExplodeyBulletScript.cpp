/*
 * Works out the small bullets when the large one is launched and fires them when its life runs
 * out. The short InitializeBullet derives their values and passes them to the long one, which
 * stores them and then does the common launch. KillBecauseOfTimeOut reads the stored values, so a
 * launch has to come before a burst.
 */
#include "combat/bullets/ExplodeyBulletScript.h"

#include <string>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/cars/NewCarClass.h"
#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"

namespace {

constexpr int kSpawnedBulletCount = 8;

}  // namespace

void ExplodeyBulletScript::InitializeBullet(float bulletDamage, float bulletSpeed,
                                            const engine::Vec3& velocity, float lifeTime,
                                            NewCarClass* owner) {
    // Damage 20 with a life of 4 s gives eight small bullets of damage 10 that live 3 s.
    InitializeBullet(bulletDamage, bulletSpeed, velocity, lifeTime, owner, bulletDamage * 0.5f,
                     lifeTime * 0.75f, bulletSpeed, kSpawnedBulletCount);
}

void ExplodeyBulletScript::InitializeBullet(float bulletDamage, float bulletSpeed,
                                            const engine::Vec3& velocity, float lifeTime, NewCarClass* owner,
                                            float spawnedBulletDamage, float spawnedBulletLifeTime,
                                            float spawnedBulletSpeed, int spawnedBulletCount) {
    SpawnedBulletDamage = spawnedBulletDamage;
    SpawnedBulletLifetime = spawnedBulletLifeTime;
    SpawnedBulletSpeed = spawnedBulletSpeed;
    SpawnedBulletCount = spawnedBulletCount;
    BaseBulletScript::InitializeBullet(bulletDamage, bulletSpeed, velocity, lifeTime, owner);
}

void ExplodeyBulletScript::KillBecauseOfTimeOut() {
    // A count below 1 would divide the ring by zero: the bullet dies without a burst.
    if (SpawnedBulletCount < 1) {
        engine::Log::Error(
            "A bursting bullet needs 1 or more small bullets, not " + std::to_string(SpawnedBulletCount),
            this);
        BaseBulletScript::KillBecauseOfTimeOut();
        return;
    }
    // Whole-number division: 8 bullets are 360 / 8 = 45 degrees apart, while 7 are 51 apart and
    // leave 54 degrees between the last and the first.
    const int step = 360 / SpawnedBulletCount;
    const engine::Vec3 position = Owner().Position();
    PoolingManager* pools = PoolingManager::OfMatch();
    if (pools != nullptr && pools->AudioObjectsPooler) {
        if (AudioObjectScript* sound = pools->AudioObjectsPooler->GetObject()) {
            sound->PlayPitchedAudio(AudioType::TrainMedBulletExplosion, position);
        }
    }
    // Outside a wave-mode match there is no pool, and the bullet ends without small ones.
    if (EnemyBulletsPoolManager* pool = EnemyBulletsPoolManager::OfMatch()) {
        const engine::Vec3 forward = Owner().Forward();
        for (int k = 0; k < SpawnedBulletCount; ++k) {
            const engine::Vec3 direction =
                engine::AngleAxis(static_cast<float>(k * step), engine::axis::Up) * forward;
            // Zero velocity: the small bullets take on nothing of the large one's motion. They get
            // its owner, so they hit the same targets.
            pool->ShootBullet(position, direction, SpawnedBulletSpeed, SpawnedBulletDamage,
                              engine::Vec3{0.0f}, SpawnedBulletLifetime, bulletOwner.Get());
        }
    }
    // Spent last, since the ring is fired from this bullet's place, forward and owner.
    BaseBulletScript::KillBecauseOfTimeOut();
}

void ExplodeyBulletScript::Describe(engine::TypeBuilder<ExplodeyBulletScript>& type) {
    type.Base<NormalBulletScript>().Field("SpawnedBulletCount", &ExplodeyBulletScript::SpawnedBulletCount,
                                          engine::Positive);
}
