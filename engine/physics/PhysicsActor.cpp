/*
 * Builds and maintains the Bullet object that stands for a rigid body with its colliders, or for
 * one collider without a body or acting as a trigger. Rebuild is the centre: it drops emptied part
 * slots, makes new shapes only if the old ones no longer fit, then places the object and refreshes
 * surface values and layers. A lone centred shape is used directly; otherwise the parts become
 * children of a compound, whose child order matches the parts list so that PartAt can turn a
 * contact index into a collider. ApplyBodySettings needs shapes from Rebuild first, since inertia
 * comes from them.
 */
#include "engine/physics/PhysicsActor.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::detail {
namespace {

// Bodies slower than these (metres and radians per second) for two seconds fall asleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

std::unique_ptr<btTriangleMesh> MakeTriangles(const TriangleMeshData& mesh, const Vec3& scale,
                                              const Object& owner) {
    const std::size_t count = mesh.indices.size();
    const bool indicesValid =
        std::all_of(mesh.indices.begin(), mesh.indices.end(),
                    [&mesh](std::uint32_t index) { return index < mesh.vertices.size(); });
    // The loop below reads three indices at a time without checks, so an empty list, a broken
    // triangle or an index past the vertices must be turned away here.
    if (count == 0 || count % 3 != 0 || !indicesValid) {
        Log::Error("A mesh collider needs whole triangles whose indices name its vertices; " + owner.Name() +
                       " is left out of physics",
                   &owner);
        return nullptr;
    }
    auto triangles = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i < count; i += 3) {
        triangles->addTriangle(ToBullet(mesh.vertices[mesh.indices[i]] * scale),
                               ToBullet(mesh.vertices[mesh.indices[i + 1]] * scale),
                               ToBullet(mesh.vertices[mesh.indices[i + 2]] * scale));
    }
    return triangles;
}

// Null when the shape cannot be built (the reason is logged).
std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, const Vec3& scale,
                                            std::vector<std::unique_ptr<btTriangleMesh>>& meshes) {
    const ShapeSpec described = collider.Shape();
    const ScaledShape scaled = ScaleShape(described, scale);
    switch (described.kind) {
        case ShapeSpec::Kind::Sphere:
            return std::make_unique<btSphereShape>(scaled.radius);
        case ShapeSpec::Kind::Box:
            return std::make_unique<btBoxShape>(ToBullet(scaled.halfSize));
        case ShapeSpec::Kind::Capsule: {
            // Bullet's capsules take the distance between the cap centres, not the full height: a
            // half distance of 0.5 is passed as 1.
            const float between = 2.0f * scaled.halfBetween;
            // Directions below 0 count as x and those above 2 as z, matching the clamp in
            // ScaleShape.
            if (described.direction <= 0) {
                return std::make_unique<btCapsuleShapeX>(scaled.radius, between);
            }
            if (described.direction == 1) {
                return std::make_unique<btCapsuleShape>(scaled.radius, between);
            }
            return std::make_unique<btCapsuleShapeZ>(scaled.radius, between);
        }
        case ShapeSpec::Kind::Mesh: {
            if (described.mesh == nullptr) {
                Log::Error("A mesh collider has no mesh; " + collider.Name() + " is left out of physics",
                           &collider.Owner());
                return nullptr;
            }
            std::unique_ptr<btTriangleMesh> triangles =
                MakeTriangles(*described.mesh, scale, collider.Owner());
            if (triangles == nullptr) {
                return nullptr;
            }
            auto shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
            // The Bullet shape only points at its triangles, so they go to the caller, who must
            // keep them as long as the shape.
            meshes.push_back(std::move(triangles));
            return shape;
        }
    }
    return nullptr;
}

// Bullet scales velocity by (1 - damping) ^ step; drag is meant as a loss of drag x step each step.
float DampingFor(float drag, float stepSeconds) {
    if (drag <= 0.0f || stepSeconds <= 0.0f) {
        return 0.0f;
    }
    // Drag 2 at a step of 0.02 s should keep 0.96 of the speed. Damping becomes 1 - 0.96 ^ 50,
    // about 0.87, and Bullet's 0.13 ^ 0.02 gives 0.96 again. Drag x step of 1 or more stops the
    // body within one step.
    const float kept = 1.0f - drag * stepSeconds;
    return kept <= 0.0f ? 1.0f : 1.0f - std::pow(kept, 1.0f / stepSeconds);
}

}  // namespace

Pose Pose::Of(const SceneObject& object) {
    return Pose{object.Position(), object.Rotation(), object.LossyScale()};
}

btTransform Pose::Transform() const {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// The mass of 1 and the null shape are placeholders until Rebuild and ApplyBodySettings fill them
// in. The user pointer leads from a Bullet object back to its actor, as the contact tracker needs,
// so an actor must keep its address.
PhysicsActor::PhysicsActor(RigidBody& rigidBody)
    : kind(Kind::Body),
      keeper(rigidBody),
      body(&rigidBody),
      owner(&rigidBody.Owner()),
      object(std::make_unique<btRigidBody>(1.0f, nullptr, nullptr, btVector3(0, 0, 0))) {
    object->setUserPointer(this);
}

PhysicsActor::PhysicsActor(Collider& collider, RigidBody* movesWith)
    : kind(collider.IsTrigger() ? Kind::Trigger : Kind::Static),
      keeper(collider),
      body(movesWith),
      owner(&collider.Owner()),
      parts{&collider},
      object(std::make_unique<btCollisionObject>()) {
    object->setUserPointer(this);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (kind == Kind::Trigger) {
        // A trigger still gets contact points but pushes nothing; the contact tracker reads this
        // flag to clear its old points after each step.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
}

PhysicsActor::~PhysicsActor() = default;

Collider* PhysicsActor::PartAt(int index) const {
    if (!compound) {
        // Without a compound the index is no child number (on a mesh it may name a triangle), so
        // the only part answers for any index.
        return parts.empty() ? nullptr : parts.front();
    }
    return index >= 0 && static_cast<std::size_t>(index) < parts.size()
               ? parts[static_cast<std::size_t>(index)]
               : nullptr;
}

// Gives the part's place as seen from the reference, whose scale plays no role because positions
// are already in world units. For a body at (10, 0, 0) turned 90 degrees about y, a part at (12,
// 0, 0) lies at (0, 0, 2).
btTransform PhysicsActor::PartTransform(const Collider& part, const Pose& reference) const {
    const Pose partPose = Pose::Of(part.Owner());
    const Vec3 world = partPose.position + partPose.rotation * (part.Center() * partPose.scale);
    const Quat inverse = glm::inverse(reference.rotation);
    return btTransform(ToBullet(inverse * partPose.rotation),
                       ToBullet(inverse * (world - reference.position)));
}

void PhysicsActor::Rebuild() {
    // Emptied slots keep later indices steady between rebuilds. Closing them here changes the
    // count, so ShapesFit fails and BuildShapes numbers the parts anew.
    std::erase(parts, nullptr);
    pose = Pose::Of(*owner);
    const Pose reference = kind == Kind::Body ? pose : Pose{};
    if (!ShapesFit()) {
        BuildShapes(reference);
    } else if (compound) {
        // ShapesFit does not look at offsets, so a changed centre or a moved child is caught here,
        // parts on the body's own object included.
        FollowParts(reference, true);
    }
    // The compound test also covers a collider whose shape could not be built: it has no parts
    // left, and front() would read an empty list.
    const btTransform placed =
        kind == Kind::Body || compound ? pose.Transform() : PartTransform(*parts.front(), {});
    object->setWorldTransform(placed);
    // Bullet works out a kinematic body's velocity from the gap between these two transforms, so
    // setting only one would look like a sudden move.
    object->setInterpolationWorldTransform(placed);
    if (!parts.empty()) {
        object->setFriction(parts.front()->Friction());
        object->setRestitution(parts.front()->Bounciness());
    }
    RefreshLayers();
    needsRebuild = false;
}

// A body's shape must sit at the body's origin to be used without a compound: a centre of (0, 1,
// 0) already needs one. A collider without a body can take its offset into the object's own
// transform instead.
bool PhysicsActor::Single() const {
    return parts.size() == 1 && (kind != Kind::Body ||
                                 (&parts.front()->Owner() == owner && parts.front()->Center() == Vec3{0.0f}));
}

bool PhysicsActor::ShapesFit() const {
    if (object->getCollisionShape() == nullptr || built_.size() != parts.size() || builtSingle_ != Single()) {
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Collider& part = *parts[i];
        const BuiltPart& made = built_[i];
        if (made.part != &part || !(made.shape == part.Shape()) || made.scale != part.Owner().LossyScale()) {
            return false;
        }
    }
    return true;
}

void PhysicsActor::BuildShapes(const Pose& reference) {
    std::vector<std::unique_ptr<btCollisionShape>> made;
    std::vector<std::unique_ptr<btTriangleMesh>> madeMeshes;
    std::vector<Collider*> kept;
    for (Collider* part : parts) {
        std::unique_ptr<btCollisionShape> shape = MakeShape(*part, part->Owner().LossyScale(), madeMeshes);
        if (shape == nullptr) {
            // A refused collider leaves the parts list, so it must not go on pointing at this
            // actor.
            part->actor_ = nullptr;
            continue;
        }
        part->part_ = static_cast<int>(kept.size());
        kept.push_back(part);
        made.push_back(std::move(shape));
    }
    parts = std::move(kept);

    // Asked only after refused parts are gone, since their number decides it. With none left the
    // answer is false and an empty compound is made.
    const bool single = Single();
    partTransforms.clear();
    btCollisionShape* shape = nullptr;
    if (single) {
        shape = made.front().get();
        compound = false;
    } else {
        auto children = std::make_unique<btCompoundShape>();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            partTransforms.push_back(PartTransform(*parts[i], reference));
            children->addChildShape(partTransforms.back(), made[i].get());
        }
        shape = children.get();
        made.push_back(std::move(children));
        compound = true;
    }
    // The object switches to the new shape before the old ones are freed below, so it never points
    // at a dead one. Old shapes go before old meshes because mesh shapes point into them.
    object->setCollisionShape(shape);
    shapes = std::move(made);
    meshes = std::move(madeMeshes);
    built_.clear();
    for (const Collider* part : parts) {
        built_.push_back(BuiltPart{part, part->Shape(), part->Owner().LossyScale()});
    }
    builtSingle_ = single;
}

// Works only on a compound, as the cast assumes. Parts on the body's own object move rigidly with
// it, so they are skipped unless `ownToo` asks for them. True tells the caller that the compound's
// bounds changed.
bool PhysicsActor::FollowParts(const Pose& bodyPose, bool ownToo) {
    auto& shape = static_cast<btCompoundShape&>(*object->getCollisionShape());
    bool moved = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Collider* part = parts[i];
        if (part == nullptr || (!ownToo && &part->Owner() == owner)) {
            continue;
        }
        const btTransform relative = PartTransform(*part, bodyPose);
        if (!(relative == partTransforms[i])) {
            partTransforms[i] = relative;
            // False puts off the bounds, which are then worked out once after the loop rather than
            // for each moved child.
            shape.updateChildTransform(static_cast<int>(i), relative, false);
            moved = true;
        }
    }
    if (moved) {
        shape.recalculateLocalAabb();
    }
    return moved;
}

void PhysicsActor::Revive() {
    removed = false;
    spare = false;
    // The collider's size, scale or offset may have changed while the actor was set aside; the
    // next Rebuild compares them and keeps the shapes that still fit.
    needsRebuild = true;
    kinematicTarget.reset();
    // As a new Bullet object would start: still, without forces, awake.
    if (btRigidBody* rigid = Rigid()) {
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
        rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        rigid->clearForces();
    }
    // The plain setter would leave a body marked as never sleeping in that state; forcing it
    // clears the mark.
    object->forceActivationState(ACTIVE_TAG);
    object->setDeactivationTime(0.0f);
    object->setHitFraction(1.0f);
}

// Only for actors of a body: both `body` and the rigid object are used unchecked.
void PhysicsActor::ApplyBodySettings(const btVector3& gravity, float stepSeconds) {
    btRigidBody* rigid = Rigid();
    const int flags = rigid->getCollisionFlags() &
                      ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (body->IsKinematic()) {
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
        // A mass of zero makes Bullet mark the body static, so the flags are written after it to
        // leave it kinematic only.
        rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Without parts the inertia stays zero, which Bullet treats as a body that cannot be
        // turned.
        if (!parts.empty()) {
            rigid->getCollisionShape()->calculateLocalInertia(body->Mass(), inertia);
        }
        rigid->setCollisionFlags(flags);
        rigid->setMassProps(body->Mass(), inertia);
        // Undoes the never-sleep state left from being kinematic; a dynamic body already asleep is
        // not woken.
        if (rigid->getActivationState() == DISABLE_DEACTIVATION) {
            rigid->forceActivationState(ACTIVE_TAG);
        }
    }
    rigid->updateInertiaTensor();
    // Without this flag, adding the body to the world would replace its own gravity with the
    // world's.
    rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force using the current mass, so the mass must be set
    // first.
    rigid->setGravity(body->UseGravity() ? gravity : btVector3(0, 0, 0));
    rigid->setDamping(DampingFor(body->Drag(), stepSeconds), DampingFor(body->AngularDrag(), stepSeconds));
    rigid->setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
}

// Collects the parts' layers as one bit each: parts on layers 0 and 3 give 1 + 8 = 9. Emptied
// slots are skipped, so this can run between rebuilds.
void PhysicsActor::RefreshLayers() {
    layer = owner->Layer();
    partLayers = 0;
    for (const Collider* part : parts) {
        if (part != nullptr) {
            partLayers |= LayerMask{1} << part->Owner().Layer();
        }
    }
}

}  // namespace engine::detail
