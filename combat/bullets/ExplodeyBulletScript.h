#pragma once
// The enemies' bursting bullet: it flies as a straight bullet and, when its life runs out (not when it
// hits), bursts into a ring of small bullets through the wave mode's enemy bullet pool.

#include "combat/bullets/BaseBulletScript.h"
#include "engine/content/Describe.h"

class ExplodeyBulletScript : public NormalBulletScript {
public:
    static void Describe(engine::TypeBuilder<ExplodeyBulletScript>& type);

    float SpawnedBulletDamage = 0.0f;
    float SpawnedBulletLifetime = 0.0f;
    float SpawnedBulletSpeed = 0.0f;
    int SpawnedBulletCount = 1;  // small bullets of a burst; 1 or more

    // Eight small bullets of half the damage, three quarters of the life and the same speed.
    void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity, float lifeTime,
                          NewCarClass* owner) override;
    void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity, float lifeTime,
                          NewCarClass* owner, float spawnedBulletDamage, float spawnedBulletLifeTime,
                          float spawnedBulletSpeed, int spawnedBulletCount);
    // The burst: small bullets evenly round the forward, whole degrees apart, then the bullet is spent.
    void KillBecauseOfTimeOut() override;
};
