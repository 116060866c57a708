#pragma once
// Every projectile a car fires is a pooled bullet: the player's from its weapon's pool
// (BulletManagerClass.h), the enemies' from the enemy bullet pools (EnemyBulletsPoolManager.h). A
// bullet flies under physics, hits what its owner targets, deals Bullet damage with its owner as the
// hitter, hands each hit to the power-ups it carries, and goes back to its pool by switching itself
// off: after a hit, on meeting an "Obstacle", or when its life runs out.
//
// Its cycle: made by its pool (off), launched (placed, switched on, turned) and initialised, flying,
// spent and switched off, its motion cleared, taken again.

#include <string>
#include <vector>

#include "combat/cars/CarTypes.h"
#include "combat/weapons/WeaponTypes.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "interfaces/common/PoolObjectBase.h"

class BulletMovementBehaviour;
class NewCarClass;
class PlayerBulletBehaviour;

class BaseBulletScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<BaseBulletScript>& type);

    // The name of the layer whose colliders end every bullet, whatever its owner targets.
    static constexpr const char* kObstacleLayer = "Obstacle";

    ::BulletType BulletType = BulletType::Normal;
    ::CarType OwnerType = CarType::Player;
    std::string BulletID;  // the type's name and the owner type's name ("ExplodeyEnemy"); nothing reads it
    engine::Ref<engine::RigidBody> rBody;
    engine::Vec3 speedVector{0.0f};         // units a second: the velocity it keeps
    engine::Vec3 targetPosition{0.0f};      // where the look-ahead ray hit this step; zero for nothing
    engine::Prefab hiteffectPrefab;         // an effect template with a VFXScript on its root
    float lifeTimeValue = 0.0f;             // seconds of life at launch
    float lifeTimeTimer = 0.0f;             // seconds of life left
    float speed = 0.0f;                     // units a second
    float movementMagnitudeSquared = 0.0f;  // the owner's velocity squared plus speed squared
    float damage = 0.0f;                    // of the next hit; piercing and bouncing lower it
    bool ded = false;                       // spent; cleared at launch
    std::vector<engine::Ref<PlayerBulletBehaviour>> collectedPowerups;  // on this object, in order
    engine::Ref<NewCarClass> bulletOwner;
    std::string HitVFXID;     // the hit effect's id; empty when its template has no effect
    float baseDamage = 0.0f;  // damage at launch; power-ups work from it
    engine::Ref<BulletMovementBehaviour> MovementBehaviour;  // takes the flight over when set
    engine::Event<> CallOnDisable;

    // After loading: BulletID.
    virtual void MakeBulletID();
    // The hit effect's id, and its pool when a match runs.
    void WakeStep() override;
    // The pool's part of a shot: moves the bullet to `position`, switches it on and turns it to
    // `direction`. InitializeBullet follows.
    void Launch(const engine::Vec3& position, const engine::Vec3& direction);
    virtual void InitializeBullet(float bulletDamage, float bulletSpeed, const engine::Vec3& velocity,
                                  float lifeTime, NewCarClass* owner);
    void TriggerEnterStep(engine::Collider& other) override;
    // Stops, shows the hit effect and is spent.
    virtual void NormalHit(NewCarClass& other);
    virtual void InitializePowerups();
    void DisableStep() override;
    virtual void KillBecauseOfTimeOut();
    virtual void KillBecauseOfObstacle();
    // Every power-up hears of the hit in order, then the highest priority (the earlier of equals)
    // picks the bullet's move; without power-ups the bullet's own NormalHit.
    void ActivateAllPowerUps(NewCarClass& target);
    void ChooseMovementBehaviour(NewCarClass& target);
    void AddBulletPowerup(PlayerBulletBehaviour& behaviourScript);
    // A hit effect from the match's pools at targetPosition, or at the bullet when that is zero;
    // with `reportMissing` a missing effect is an error.
    void PlaceHitEffect(bool reportMissing);
    // Flies on from now toward `direction` at its speed.
    void Redirect(const engine::Vec3& direction);

    // The look-ahead ray along the forward, as far as the bullet flies this step, against what its
    // owner targets: targetPosition becomes its hit point, or zero.
    void CastLookAhead();
    // Counts the life down by a physics step; true, after KillBecauseOfTimeOut, once it has run out.
    bool LifeRanOut();
    // Turns `from` toward `to` by the fraction `t` of the angle between them.
    static engine::Vec3 BlendDirection(const engine::Vec3& from, const engine::Vec3& to, float t);

protected:
    // A spent bullet, or one without an owner (a weapon's template), switches itself off: true then.
    bool SwitchedOffWhenIdle();
};

// The straight bullet.
class NormalBulletScript : public BaseBulletScript {
public:
    static void Describe(engine::TypeBuilder<NormalBulletScript>& type);

    void PhysicsStep() override;
    // Life, the look-ahead ray, a step toward what the ray hit, and the kept velocity.
    void InherentBehaviour();
};

// A bullet kind that flies by the components it is given.
class BoomerangBulletScript : public BaseBulletScript {
public:
    static void Describe(engine::TypeBuilder<BoomerangBulletScript>& type);
};
