#pragma once
// Colliders: the shapes physics sees on a scene object, and what contact callbacks are told.
//
// A collider belongs to the nearest rigid body on its own object or above it; colliders of one body
// (on the body's object and its children) move and collide as one compound body. A collider with no
// body above it is static. Sizes follow the object's world scale; `Center` is an offset in the
// object's own axes.
//
// A trigger collider takes no part in collisions: it reports other colliders entering, staying in
// and leaving it (TriggerEnterStep, TriggerStayStep, TriggerExitStep). Solid colliders report
// contacts (ContactStep, ContactStayStep, ContactExitStep); only dynamic bodies are pushed, but a
// kinematic body touching a wall reports the contact too, as the game's cars need. Either kind of
// pair meets only when at least one of the two has a rigid body. Callbacks reach the active
// components of each collider's object and of its body's object, once per pair and physics step. A
// collider that is switched off or destroyed leaves its pairs without an exit callback.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

// Triangles of a static mesh collider: vertices in the object's own space, three indices a triangle.
struct TriangleMeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
};

namespace detail {
struct PhysicsActor;
class ContactTracker;

// What a collider asks physics to build, before the object's scale is applied.
struct ShapeSpec {
    enum class Kind { Sphere, Box, Capsule, Mesh };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;  // sphere, capsule
    Vec3 size{1.0f};      // box: full edge lengths
    float height = 2.0f;  // capsule: end to end, caps included
    int direction = 1;    // capsule axis: 0 x, 1 y, 2 z
    const TriangleMeshData* mesh = nullptr;

    bool operator==(const ShapeSpec&) const = default;
};

// A shape's sizes in the world, as physics builds it for an object of scale `scale`: a sphere takes
// the largest axis, a capsule's radius the larger of its two cross axes.
struct ScaledShape {
    float radius = 0.0f;       // sphere, capsule
    Vec3 halfSize{0.0f};       // box
    float halfBetween = 0.0f;  // capsule: from its middle to the centre of either cap
};
ScaledShape ScaleShape(const ShapeSpec& shape, const Vec3& scale);
}  // namespace detail

struct ContactPoint {
    Vec3 point{0.0f};         // world position, midway between the two surfaces
    Vec3 normal{0.0f};        // world direction from the other collider toward this one
    float separation = 0.0f;  // distance between the surfaces; negative while they overlap
};

// What a contact callback is told. Valid for the duration of the callback only.
struct Collision {
    Collider* collider = nullptr;            // the other collider
    RigidBody* rigidBody = nullptr;          // the other collider's body; null when it is static
    Collider* thisCollider = nullptr;        // the receiving side's collider of the pair
    std::span<const ContactPoint> contacts;  // empty in ContactExitStep

    SceneObject& Object() const;  // the other collider's object
};

class Collider : public Component {
public:
    static void Describe(TypeBuilder<Collider>& type);

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    // Surface grip, 0 (ice) and up; two touching colliders grip with the product of theirs.
    float Friction() const { return friction_; }
    void SetFriction(float friction);
    // 0 keeps nothing of an impact's speed, 1 keeps all of it.
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The rigid body this collider moves with; null for a static collider.
    RigidBody* AttachedRigidBody() const { return attachedBody_; }

    // What physics builds for it.
    virtual detail::ShapeSpec Shape() const = 0;

    // The axis-aligned box around the shape where its object stands now.
    Bounds WorldBounds() const;
    // The point of those bounds nearest `point`; `point` itself when it lies inside.
    Vec3 ClosestPointOnBounds(const Vec3& point) const;

    void EnableStep() override;
    void DisableStep() override;

protected:
    Collider() = default;
    // Tells physics to rebuild the shape before it next steps or answers a query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct detail::PhysicsActor;
    friend class detail::ContactTracker;

    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    float friction_ = 0.5f;
    float bounciness_ = 0.0f;

    // Kept by the physics world while the collider is registered with it.
    PhysicsWorld* world_ = nullptr;
    RigidBody* attachedBody_ = nullptr;
    detail::PhysicsActor* actor_ = nullptr;  // the Bullet object it is part of
    detail::PhysicsActor* spare_ = nullptr;  // its own Bullet object, kept while it is switched off
    int part_ = 0;                           // its index among the actor's parts
    std::uint64_t registration_ = 0;         // fresh each time it registers; orders pairs
    bool needsRebuild_ = false;
};

class SphereCollider final : public Collider {
public:
    static void Describe(TypeBuilder<SphereCollider>& type);

    float Radius() const { return radius_; }
    void SetRadius(float radius);

    detail::ShapeSpec Shape() const override;

private:
    float radius_ = 0.5f;
};

class BoxCollider final : public Collider {
public:
    static void Describe(TypeBuilder<BoxCollider>& type);

    // Full edge lengths along the object's own axes.
    Vec3 Size() const { return size_; }
    void SetSize(const Vec3& size);

    detail::ShapeSpec Shape() const override;

private:
    Vec3 size_{1.0f};
};

class CapsuleCollider final : public Collider {
public:
    static void Describe(TypeBuilder<CapsuleCollider>& type);

    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // End to end, the round caps included.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The axis it stands along: 0 x, 1 y, 2 z.
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    detail::ShapeSpec Shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A static triangle mesh (ground, ramps, walls). It never moves with a rigid body: on an object
// under one it is refused with an error.
class MeshCollider final : public Collider {
public:
    const std::shared_ptr<const TriangleMeshData>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const TriangleMeshData> mesh);

    detail::ShapeSpec Shape() const override;

private:
    std::shared_ptr<const TriangleMeshData> mesh_;
};

}  // namespace engine
