/*
 * Steers bullets toward a car by turning their forward a little in each physics step and flying
 * along it. InitializeBullet launches the bullet and then calls AttemptFollow, which chooses the
 * target: by a roll and a search for the homing bullet, the user's car for the spinning one.
 * PhysicsStep follows that target while it exists, and DisableStep clears it for the next flight.
 * The spinning bullet adds its rounds of small bullets after the shared step.
 */
#include "combat/bullets/SmartBulletScript.h"

#include <algorithm>

#include "combat/bullets/EnemyBulletsPoolManager.h"
#include "combat/cars/NewPlayerCar.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/profile/IGameStatics.h"

namespace {

constexpr float kSearchDelaySeconds = 0.075f;
// Turn rate of a homing bullet: the angle to its target in degrees / 12 + 15, within these.
constexpr float kSlowestTurn = 15.0f;
constexpr float kFastestTurn = 40.0f;

constexpr float kSpawnedBulletDelay = 0.5f;
constexpr float kSpawnRotationSpeed = 10.0f;

}  // namespace

void SmartBulletScript::InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity,
                                         float lifeTime, NewCarClass* owner) {
    BaseBulletScript::InitializeBullet(bulletDamage, bulletSpeed, velocity, lifeTime, owner);
    // Comes after the launch, since FindTarget reads the target layer of the bullet's owner. The
    // call is virtual, so a spinning bullet runs its own AttemptFollow here.
    AttemptFollow();
}

void SmartBulletScript::AttemptFollow() {
    // A chance of 30 passes for rolls 0 to 29, so 30 in 100; a chance of 0 fails on every roll.
    if (FollowChance > static_cast<float>(IGameStatics::GameplayRandom().Next(0, 100))) {
        FindTarget();
    }
}

void SmartBulletScript::FindTarget() {
    const NewCarClass* owner = bulletOwner.Get();
    const engine::Vec3 position = Owner().Position();
    NewCarClass* nearest = nullptr;
    float nearestDistance = 0.0f;
    // With no owner the layer mask is 0 and nothing is found.
    for (engine::Collider* collider : engine::PhysicsWorld::Get().OverlapSphere(
             position, kSearchRadius, owner != nullptr ? owner->TargetLayer : 0)) {
        NewCarClass* car = collider->Owner().GetComponent<NewCarClass>();
        if (car == nullptr) {
            continue;
        }
        // Squared distances order the same way as plain ones and save a square root.
        const float distance = engine::SqrMagnitude(collider->Owner().Position() - position);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = car;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr) {
        target = nearest;
    }
}

engine::Sequence SmartBulletScript::DelayFindTarget() {
    co_await engine::WaitSeconds(kSearchDelaySeconds);
    FindTarget();
}

void SmartBulletScript::PhysicsStep() {
    if (SwitchedOffWhenIdle() || LifeRanOut()) {
        return;
    }
    CastLookAhead();
    engine::RigidBody& body = *rBody;
    const NewCarClass* followed = target.Get();
    // Without a target, or once it is gone, the bullet keeps its last direction, which speedVector
    // holds.
    if (followed == nullptr) {
        body.SetVelocity(speedVector);
        return;
    }
    engine::SceneObject& object = Owner();
    const engine::Vec3 toTarget = followed->Owner().Position() - object.Position();
    // A wider angle turns faster: straight ahead gives 0 / 12 + 15 = 15, 60 degrees gives 20, and
    // right behind gives 180 / 12 + 15 = 30.
    const float turnRate = std::clamp(engine::Angle(toTarget, object.Forward()) / 12.0f + kSlowestTurn,
                                      kSlowestTurn, kFastestTurn);
    object.SetForward(BlendDirection(object.Forward(), toTarget, turnRate * engine::Time::FixedDeltaTime()));
    speedVector = object.Forward() * speed;
    body.SetVelocity(speedVector);
}

// The bullet object is used again; a target left here would be followed by a later flight whose
// roll fails.
void SmartBulletScript::DisableStep() {
    BaseBulletScript::DisableStep();
    target.Reset();
}

void SpinnyShootyBullet::InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity,
                                          float lifeTime, NewCarClass* owner) {
    InitializeBullet(bulletDamage, bulletSpeed, velocity, lifeTime, owner, bulletDamage * 0.5f,
                     lifeTime * 0.75f, bulletSpeed, kSpawnedBulletDelay, kSpawnRotationSpeed);
}

void SpinnyShootyBullet::InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity,
                                          float lifeTime, NewCarClass* owner, float spawnedBulletDamage,
                                          float spawnedBulletLifeTime, float spawnedBulletSpeed,
                                          float spawnedBulletDelay, float rotationSpeed) {
    SpawnedBulletDamage = spawnedBulletDamage;
    SpawnedBulletLifetime = spawnedBulletLifeTime;
    SpawnedBulletSpeed = spawnedBulletSpeed;
    SpawnedBulletDelay = spawnedBulletDelay;
    LargeBulletRotationSpeed = rotationSpeed;
    // The first round comes one delay after the launch, not at once.
    SpawnedBulletDelayTimer = engine::Time::GameTime() + SpawnedBulletDelay;
    SmartBulletScript::InitializeBullet(bulletDamage, bulletSpeed, velocity, lifeTime, owner);
}

void SpinnyShootyBullet::AttemptFollow() {
    const IGameManager* match = IGameManager::Instance();
    // Outside a match the target is null and the bullet flies straight.
    target = match != nullptr ? match->UserCar.Get() : nullptr;
}

void SpinnyShootyBullet::PhysicsStep() {
    SmartBulletScript::PhysicsStep();
    // The shared step may have ended the bullet, and a spent one must not fire.
    if (Owner().ActiveSelf()) {
        RotateAndShoot();
    }
}

void SpinnyShootyBullet::RotateAndShoot() {
    if (engine::SceneObject* holder = SpawnTransformsHolder.Get()) {
        // At 10 degrees a second the points turn 5 degrees between rounds half a second apart, so
        // successive rounds leave in shifted directions.
        holder->Rotate({0.0f, LargeBulletRotationSpeed * engine::Time::FixedDeltaTime(), 0.0f});
    }
    if (!GameTimeReached(SpawnedBulletDelayTimer)) {
        return;
    }
    // Restarted before the pool is looked up, so that without a pool the next try waits a full
    // delay too.
    SpawnedBulletDelayTimer = engine::Time::GameTime() + SpawnedBulletDelay;
    EnemyBulletsPoolManager* pool = EnemyBulletsPoolManager::OfMatch();
    if (pool == nullptr) {
        return;
    }
    const engine::Vec3 velocity = rBody->Velocity();
    for (const engine::Ref<engine::SceneObject>& entry : LargeBulletSpawntransforms) {
        if (const engine::SceneObject* spawn = entry.Get()) {
            pool->ShootBullet(spawn->Position(), spawn->Forward(), SpawnedBulletSpeed, SpawnedBulletDamage,
                              velocity, SpawnedBulletLifetime, bulletOwner.Get());
        }
    }
}

void SmartBulletScript::Describe(engine::TypeBuilder<SmartBulletScript>& type) {
    type.Base<BaseBulletScript>().Field("FollowChance", &SmartBulletScript::FollowChance);
}

void SpinnyShootyBullet::Describe(engine::TypeBuilder<SpinnyShootyBullet>& type) {
    type.Base<SmartBulletScript>()
        .Field("SpawnTransformsHolder", &SpinnyShootyBullet::SpawnTransformsHolder, engine::Required)
        .Field("LargeBulletSpawntransforms", &SpinnyShootyBullet::LargeBulletSpawntransforms,
               engine::NonZero);
}
