#pragma once
// The Bullet side of the physics world: one Bullet object for each rigid body, static collider and
// trigger, with the colliders it is made of. Only the physics library includes this header; game
// code sees the components and the world.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine::detail {

inline btVector3 ToBullet(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBullet(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}

// Where an object stands in the world, as physics last saw it.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};

    static Pose Of(const SceneObject& object);
    btTransform Transform() const;
    bool operator==(const Pose&) const = default;
};

struct PhysicsActor {
    enum class Kind { Static, Trigger, Body };

    // An actor for a rigid body: no parts until the world rebuilds it.
    explicit PhysicsActor(RigidBody& rigidBody);
    // An actor for one static or trigger collider, moving with `body` when it has one.
    PhysicsActor(Collider& collider, RigidBody* body);
    PhysicsActor(const PhysicsActor&) = delete;
    PhysicsActor& operator=(const PhysicsActor&) = delete;
    ~PhysicsActor();

    // The collider a Bullet sub-shape index names (compound child; any index otherwise); null for a
    // part that has left since the last rebuild.
    Collider* PartAt(int index) const;
    btRigidBody* Rigid() const {
        return kind == Kind::Body ? static_cast<btRigidBody*>(object.get()) : nullptr;
    }
    bool IsDynamic() const { return kind == Kind::Body && !body->IsKinematic(); }

    // Builds the shape from the parts as they stand now and places the Bullet object at `object`'s
    // pose. Shapes already built for the same parts, shapes and scales are kept. The actor must be
    // out of the Bullet world.
    void Rebuild();
    // Readies an actor kept since its component was switched off for a new life: still, awake, and
    // due for a rebuild.
    void Revive();
    // Moves the compound's children to where their parts stand relative to `bodyPose` (the parts on
    // the owner itself only with `ownToo`); true when any moved.
    bool FollowParts(const Pose& bodyPose, bool ownToo);
    // Gives the Bullet body the component's mass, drag and gravity; `stepSeconds` turns drag into
    // Bullet's damping.
    void ApplyBodySettings(const btVector3& gravity, float stepSeconds);
    // The pose of a part relative to the body's object.
    btTransform PartTransform(const Collider& part, const Pose& bodyPose) const;
    void RefreshLayers();

    Kind kind;
    Ref<Component> keeper;         // the body or collider it was made for
    RigidBody* body = nullptr;     // Body: the owner; Trigger: the body it moves with; Static: none
    SceneObject* owner = nullptr;  // the object the Bullet object follows
    std::vector<Collider*> parts;  // by sub-shape index
    int layer = 0;                 // the owner's layer, which decides the pairs it meets
    LayerMask partLayers = 0;      // every part's layer, for queries
    bool compound = false;
    bool needsRebuild = true;
    bool inWorld = false;
    bool removed = false;                     // out of Bullet, waiting to be freed or kept
    bool spare = false;                       // removed, and kept for its keeper's next life
    Pose pose;                                // the owner's pose when physics last matched it
    std::vector<btTransform> partTransforms;  // compound children, relative to the body
    std::optional<Pose> kinematicTarget;      // where MovePosition/MoveRotation asked it to be
    std::unique_ptr<btCollisionObject> object;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the parts' shapes, the compound last
    std::vector<std::unique_ptr<btTriangleMesh>> meshes;

private:
    // What a part's shape was built from.
    struct BuiltPart {
        const Collider* part;
        ShapeSpec shape;
        Vec3 scale;
    };

    bool Single() const;
    bool ShapesFit() const;
    void BuildShapes(const Pose& reference);

    std::vector<BuiltPart> built_;  // the parts `shapes` were built from, by sub-shape index
    bool builtSingle_ = false;      // whether the object's shape is the one part's own
};

}  // namespace engine::detail
