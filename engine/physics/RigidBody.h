#pragma once
// A rigid body: moves its object by forces, gravity and contacts, with the colliders on its object
// and its children as its shape.
//
// After each physics step the body's pose is written to its object. An object moved by code between
// steps is taken over as it stands before the next step (a teleport); a kinematic body follows its
// object, so moving the object or calling MovePosition moves it, pushing dynamic bodies aside.

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

namespace detail {
struct PhysicsActor;
}

enum class ForceMode {
    Force,           // mass-scaled, spread over the step (newtons)
    Acceleration,    // like Force, mass ignored
    Impulse,         // mass-scaled, at once
    VelocityChange,  // mass ignored, at once
};

class RigidBody final : public Component {
public:
    static void Describe(TypeBuilder<RigidBody>& type);

    float Mass() const { return mass_; }
    void SetMass(float mass);  // above 0
    // Each step the velocity loses drag x step of itself (none at 0).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& angularVelocity);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The body's pose as physics holds it.
    Vec3 Position() const;
    Quat Rotation() const;
    // Teleports the body and its object.
    void SetPosition(const Vec3& position);
    void SetRotation(const Quat& rotation);
    // Moves a kinematic body there during the next step, pushing what is in the way; a dynamic one
    // is teleported.
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // A sleeping body stays still until something touches it, a force or velocity is given to it, or
    // it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void EnableStep() override;
    void DisableStep() override;

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsActor;

    // Hands a changed mass, drag, gravity or kinematic switch to physics.
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;

    // Kept by the physics world while the body is registered with it.
    PhysicsWorld* world_ = nullptr;
    detail::PhysicsActor* actor_ = nullptr;
    detail::PhysicsActor* spare_ = nullptr;  // its Bullet object, kept while it is switched off
};

}  // namespace engine
