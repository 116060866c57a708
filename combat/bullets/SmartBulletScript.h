#pragma once
// The homing bullet, and the enemies' spinning bullet that homes on the user's car while it keeps
// firing small bullets around itself through the wave mode's enemy bullet pool.

#include <vector>

#include "combat/bullets/BaseBulletScript.h"
#include "engine/content/Describe.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sequence.h"

class SmartBulletScript : public BaseBulletScript {
public:
    static void Describe(engine::TypeBuilder<SmartBulletScript>& type);

    static constexpr float kSearchRadius = 20.0f;  // units around the bullet in which it finds a target

    float FollowChance = 0.0f;        // percent of shots that look for a target
    engine::Ref<NewCarClass> target;  // the car it turns toward

    // The launch, then a chance to look for a target.
    void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity, float lifeTime,
                          NewCarClass* owner) override;
    void PhysicsStep() override;
    void DisableStep() override;
    // Looks for a target when a gameplay roll of 0 to 99 is below FollowChance.
    virtual void AttemptFollow();
    // The car nearest the bullet within the search radius on what its owner targets, dead or not.
    void FindTarget();
    // FindTarget after 0.075 s of game time.
    engine::Sequence DelayFindTarget();
};

class SpinnyShootyBullet : public SmartBulletScript {
public:
    static void Describe(engine::TypeBuilder<SpinnyShootyBullet>& type);

    engine::Ref<engine::SceneObject> SpawnTransformsHolder;  // turns, carrying the spawn points
    float LargeBulletRotationSpeed = 0.0f;                   // degrees a second
    std::vector<engine::Ref<engine::SceneObject>> LargeBulletSpawntransforms;  // a small bullet each
    float SpawnedBulletDamage = 0.0f;
    float SpawnedBulletLifetime = 0.0f;
    float SpawnedBulletSpeed = 0.0f;
    float SpawnedBulletDelay = 0.0f;       // seconds between two rounds of small bullets
    float SpawnedBulletDelayTimer = 0.0f;  // game seconds: the next round

    // Small bullets of half the damage, three quarters of the life and the same speed, every half
    // second, the spawn points turning at 10 degrees a second.
    void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity, float lifeTime,
                          NewCarClass* owner) override;
    void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity, float lifeTime,
                          NewCarClass* owner, float spawnedBulletDamage, float spawnedBulletLifeTime,
                          float spawnedBulletSpeed, float spawnedBulletDelay, float rotationSpeed);
    void PhysicsStep() override;
    // Its target is the user's car, without a roll.
    void AttemptFollow() override;
    void RotateAndShoot();
};
