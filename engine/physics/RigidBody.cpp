/*
 * Passes a body's settings, speeds, forces and moves on to its Bullet object. Settings are stored
 * in the component first and then reported to the physics world, so they can change while the body
 * is not registered. Speeds and forces live in Bullet alone and need an actor, which is why those
 * methods test actor_ for null. A teleport writes the scene object and has the world take it over
 * at once, while a kinematic move leaves a target on the actor.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using detail::FromBullet;
using detail::ToBullet;

namespace {

// Bullet leaves sleeping bodies alone when given a force or a velocity; a body handed either wakes.
void WakeFor(btRigidBody& rigid, const Vec3& given) {
    // A zero force or velocity changes nothing worth waking for, so stopping a sleeping body
    // leaves it asleep.
    if (given != Vec3{0.0f}) {
        rigid.activate(true);
    }
}

}  // namespace

void RigidBody::SetMass(float mass) {
    // The negated comparison also refuses NaN, which a plain mass <= 0 would let through. The old
    // mass stays in force.
    if (!(mass > 0.0f)) {
        Log::Error("A rigid body's mass must be above 0", &Owner());
        return;
    }
    mass_ = mass;
    SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    SettingsChanged();
}

Vec3 RigidBody::Velocity() const {
    return actor_ != nullptr ? FromBullet(actor_->Rigid()->getLinearVelocity()) : Vec3{0.0f};
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    // Without an actor there is nowhere to keep a velocity, so the call is dropped, not remembered
    // for later.
    if (actor_ == nullptr || isKinematic_) {
        return;
    }
    actor_->Rigid()->setLinearVelocity(ToBullet(velocity));
    WakeFor(*actor_->Rigid(), velocity);
}

Vec3 RigidBody::AngularVelocity() const {
    return actor_ != nullptr ? FromBullet(actor_->Rigid()->getAngularVelocity()) : Vec3{0.0f};
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (actor_ == nullptr || isKinematic_) {
        return;
    }
    actor_->Rigid()->setAngularVelocity(ToBullet(angularVelocity));
    WakeFor(*actor_->Rigid(), angularVelocity);
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (actor_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& rigid = *actor_->Rigid();
    // Bullet gathers applyCentralForce until it steps, so Velocity() does not show it yet; the
    // last two modes change the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            rigid.applyCentralForce(ToBullet(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: 3 on a mass of
            // 2 goes in as 6 and comes out as 3.
            rigid.applyCentralForce(ToBullet(force * mass_));
            break;
        case ForceMode::Impulse:
            rigid.applyCentralImpulse(ToBullet(force));
            break;
        case ForceMode::VelocityChange:
            rigid.setLinearVelocity(rigid.getLinearVelocity() + ToBullet(force));
            break;
    }
    WakeFor(rigid, force);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (actor_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& rigid = *actor_->Rigid();
    // An angular acceleration times the inertia, taken in the body's own axes, is the torque it needs.
    const btMatrix3x3& basis = rigid.getWorldTransform().getBasis();
    // With local inertia (1, 2, 4) and the body turned 90 degrees about z, its x axis lies along
    // world y. An acceleration of 3 about world y becomes 3 about local x, is scaled by 1, and
    // returns as a torque of 3 about world y; skipping the turn would give 6.
    const btVector3 inertiaScaled =
        basis * (rigid.getLocalInertia() * (basis.transpose() * ToBullet(torque)));
    switch (mode) {
        case ForceMode::Force:
            rigid.applyTorque(ToBullet(torque));
            break;
        case ForceMode::Acceleration:
            rigid.applyTorque(inertiaScaled);
            break;
        case ForceMode::Impulse:
            rigid.applyTorqueImpulse(ToBullet(torque));
            break;
        case ForceMode::VelocityChange:
            rigid.setAngularVelocity(rigid.getAngularVelocity() + ToBullet(torque));
            break;
    }
    WakeFor(rigid, torque);
}

Vec3 RigidBody::Position() const {
    // This can differ from the object's own position after code moved the object and before the
    // world synced.
    return actor_ != nullptr ? FromBullet(actor_->object->getWorldTransform().getOrigin())
                             : Owner().Position();
}

Quat RigidBody::Rotation() const {
    return actor_ != nullptr ? FromBullet(actor_->object->getWorldTransform().getRotation())
                             : Owner().Rotation();
}

void RigidBody::SetPosition(const Vec3& position) {
    // The object is written first because SyncTransforms reads the pose from there.
    Owner().SetPosition(position);
    if (world_ != nullptr) {
        world_->SyncTransforms();
    }
}

void RigidBody::SetRotation(const Quat& rotation) {
    Owner().SetRotation(rotation);
    if (world_ != nullptr) {
        world_->SyncTransforms();
    }
}

void RigidBody::MovePosition(const Vec3& position) {
    if (actor_ == nullptr || !isKinematic_) {
        SetPosition(position);
        return;
    }
    // Starting from a target already pending lets MovePosition and MoveRotation before the same
    // step add up; starting from the object's pose each time would lose the earlier call.
    detail::Pose target = actor_->kinematicTarget.value_or(detail::Pose::Of(Owner()));
    target.position = position;
    actor_->kinematicTarget = target;
}

void RigidBody::MoveRotation(const Quat& rotation) {
    if (actor_ == nullptr || !isKinematic_) {
        SetRotation(rotation);
        return;
    }
    detail::Pose target = actor_->kinematicTarget.value_or(detail::Pose::Of(Owner()));
    target.rotation = glm::normalize(rotation);
    actor_->kinematicTarget = target;
}

void RigidBody::Sleep() {
    if (actor_ == nullptr || isKinematic_) {
        return;
    }
    btRigidBody& rigid = *actor_->Rigid();
    // The velocities are cleared first so that a later wake does not resume the old motion.
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (actor_ != nullptr) {
        actor_->Rigid()->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    return actor_ != nullptr && actor_->Rigid()->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::SettingsChanged() {
    if (world_ != nullptr) {
        world_->SettingsChanged(*this);
    }
}

void RigidBody::EnableStep() {
    PhysicsWorld::Get().Register(*this);
}

void RigidBody::DisableStep() {
    // Going through world_ and not PhysicsWorld::Get() avoids making a world just to leave it.
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void RigidBody::Describe(TypeBuilder<RigidBody>& type) {
    // These strings are the field names content uses, so renaming one breaks content that sets it.
    type.Field("mass", &RigidBody::mass_, Positive)
        .Field("drag", &RigidBody::drag_)
        .Field("angularDrag", &RigidBody::angularDrag_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("isKinematic", &RigidBody::isKinematic_);
}

}  // namespace engine
