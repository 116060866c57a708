/*
 * Steers a bullet in place of its straight flight, working directly on the bullet's speed, life
 * and body. CustomAwake must have found the bullet before the boomerang is initialised or updated,
 * since both dereference it unchecked. The boomerang has two phases, told apart by Returning:
 * outward until the life timer runs out, then homing on the owner until it is close enough to be
 * caught.
 */
#include "combat/bullets/BulletMovementBehaviour.h"

#include "combat/bullets/BaseBulletScript.h"
#include "combat/cars/NewCarClass.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void BulletMovementBehaviour::CustomAwake() {
    BulletScript = GetComponent<BaseBulletScript>();
}

void BulletMovementBehaviour::InitializeBehaviour() {
    Initialized = true;
}

void BulletMovementBehaviour::BehaviourUpdate() {
    engine::Log::Info("No movement behaviour implemented for bullet", this);
}

void BulletMovementBehaviour::DisableStep() {
    Initialized = false;
}

void BoomerangMovementBehaviour::InitializeBehaviour() {
    BulletMovementBehaviour::InitializeBehaviour();
    BaseBulletScript& bullet = *BulletScript;
    // The velocity it flies out with was worked out from the weapon's speed already.
    bullet.speed = kSpeed;
    // A Distance of 30 gives 30 / 20 = 1.5 seconds.
    bullet.lifeTimeValue = Distance / kSpeed;
    bullet.lifeTimeTimer = bullet.lifeTimeValue;
    DistanceToCompare = 1.0f;
}

void BoomerangMovementBehaviour::BehaviourUpdate() {
    BaseBulletScript& bullet = *BulletScript;
    engine::RigidBody& body = *bullet.rBody;
    const float step = engine::Time::FixedDeltaTime();
    bullet.CastLookAhead();
    if (!Returning) {
        if (bullet.lifeTimeTimer <= 0.0f) {
            // Only marks the turn. This step still ends in the outward branch, at a velocity of
            // about zero, and the homing starts with the next one.
            ReturnBullet();
        }
        // It slows down as its time out runs out.
        body.SetVelocity(bullet.speedVector * bullet.lifeTimeTimer);
        bullet.lifeTimeTimer -= step;
        return;
    }
    if (const NewCarClass* target = Target.Get()) {
        engine::SceneObject& object = bullet.Owner();
        const engine::Vec3 toTarget = target->Owner().Position() - object.Position();
        // The fraction turned grows with the angle, so it swings round hard when facing away and
        // corrects gently once nearly aligned.
        object.SetForward(BaseBulletScript::BlendDirection(object.Forward(), toTarget,
                                                           engine::Angle(toTarget, object.Forward()) * step));
        bullet.speedVector = object.Forward() * bullet.speed;
        body.SetVelocity(bullet.speedVector);
        if (engine::SqrMagnitude(toTarget) < DistanceToCompare) {
            bullet.KillBecauseOfTimeOut();
        }
    } else {
        engine::Log::Error("Returning bullet has no direction", this);
        body.SetVelocity(bullet.speedVector * bullet.lifeTimeTimer);
        bullet.KillBecauseOfTimeOut();
    }
    // Speeds up the way back by 2 units a second every second: from 20 to 22 after one second. The
    // next launch sets it back.
    bullet.speed += 2.0f * step;
}

void BoomerangMovementBehaviour::ReturnBullet() {
    if (Returning) {
        return;
    }
    BaseBulletScript& bullet = *BulletScript;
    Returning = true;
    Target = bullet.bulletOwner;
    if (const NewCarClass* owner = Target.Get()) {
        bullet.Owner().SetForward(owner->Owner().Position() - bullet.Owner().Position());
    }
    // The guard above keeps this from halving twice. The damage field isn't touched here, but
    // power-ups cap it by the base: with damage 40 and base now 20, a bounce works out 40 - 10 =
    // 30 and clamps it to 20.
    bullet.baseDamage *= 0.5f;
}

void BoomerangMovementBehaviour::DisableStep() {
    BulletMovementBehaviour::DisableStep();
    // Without this a reused bullet would start its next flight in the homing phase.
    Returning = false;
}

void BulletMovementBehaviour::Describe(engine::TypeBuilder<BulletMovementBehaviour>& type) {
    type.Field("BulletScript", &BulletMovementBehaviour::BulletScript);
}

void BoomerangMovementBehaviour::Describe(engine::TypeBuilder<BoomerangMovementBehaviour>& type) {
    type.Base<BulletMovementBehaviour>().Field("Distance", &BoomerangMovementBehaviour::Distance);
}
