/*
 * Mirrors registered bodies and colliders into a Bullet world, steps it, and answers ray and
 * sphere queries against it. Registering or changing a component marks the structure dirty; the
 * next query or sync then regroups colliders into actors and rebuilds those that changed. A step
 * drops destroyed components, takes over moves made by code, simulates, writes poses back to the
 * scene and delivers contact callbacks last. Components and actors point at each other, so each
 * path that retires one side also clears the other's pointer. Actors that leave are only marked,
 * and are freed later by a sweep.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsActor.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

using detail::FromBullet;
using detail::PhysicsActor;
using detail::Pose;
using detail::ToBullet;

// Initialised at program start for the call's effect, so that the routing is done before a world
// makes its first Bullet object. The value itself is not read.
[[maybe_unused]] const bool kBulletMemoryRouted = detail::RouteBulletMemory();

// Stays in force until SetGravity replaces it.
const Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
// Queries asked for an endless distance stop here, inside what float positions can tell apart.
constexpr float kLongestQuery = 1e6f;
// Sphere queries raise a smaller radius to this, so a radius of 0 still gives Bullet a sphere with
// some extent.
constexpr float kSmallestCastRadius = 1e-4f;

// Relies on user pointers in this world holding nothing but actors. An object without one, such as
// the probe of an overlap query, gives null, which callers must handle.
PhysicsActor* ActorOf(const btCollisionObject* object) {
    return object != nullptr ? static_cast<PhysicsActor*>(object->getUserPointer()) : nullptr;
}

// Bullet stores the collision object as the client of each proxy it makes for one, which is why
// the cast holds.
PhysicsActor* ActorOf(const btBroadphaseProxy* proxy) {
    return ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Which pairs meet: never two parts of one body, only layers the matrix lets collide, and only when
// something can move (a trigger needs a body on either side; a contact too, and only dynamic bodies
// are pushed).
class LayerFilter final : public btOverlapFilterCallback {
public:
    // Keeps a reference to the table, so a change to the matrix is seen by later pair tests, and
    // the table must outlive the world.
    explicit LayerFilter(const LayerTable& layers) : layers_(layers) {}

    // Bullet asks this when the bounds of two objects begin to overlap and remembers an accepted
    // pair. A changed answer therefore takes effect only once the object leaves the world and
    // enters it again.
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const PhysicsActor* a = ActorOf(proxy0);
        const PhysicsActor* b = ActorOf(proxy1);
        if (a == nullptr || b == nullptr) {
            return false;
        }
        // The null test matters: two static colliders both have no body, and must not count as
        // parts of the same one. A body and a trigger that moves with it do share one and are kept
        // apart.
        if (a->body != nullptr && a->body == b->body) {
            return false;
        }
        // A body without solid parts (a trigger's body) has nothing to touch with; Bullet would still
        // make and drop a collision algorithm for each pair its bounds meet.
        if (a->parts.empty() || b->parts.empty()) {
            return false;
        }
        // Two static colliders, or a static one and a trigger without a body, fail the second half
        // even when their layers match.
        return layers_.Collide(a->layer, b->layer) && (a->body != nullptr || b->body != nullptr);
    }

private:
    const LayerTable& layers_;
};

// What one query looks for: layers, and whether triggers count.
struct QueryFilter {
    // One bit for each layer, with layer 0 in the lowest bit.
    LayerMask mask;
    bool triggers;

    // A coarse test on the whole object, before any shape is looked at. With parts on layers 3 and
    // 5, partLayers is 8 + 32 = 40, so a mask of 32 lets the object through although one of its
    // parts does not match; Part sorts that out for each hit.
    bool Accepts(const btBroadphaseProxy* proxy) const {
        const PhysicsActor* actor = ActorOf(proxy);
        return actor != nullptr && (actor->partLayers & mask) != 0 &&
               (triggers || actor->kind != PhysicsActor::Kind::Trigger);
    }
    // The exact test for one hit. For a mask of 32, a part on layer 5 gives 32 >> 5 = 1 and
    // passes, while one on layer 3 gives 4, whose lowest bit is 0, and is refused. Parts that have
    // left or are destroyed count as no hit.
    Collider* Part(const btCollisionObject* object, int index) const {
        const PhysicsActor* actor = ActorOf(object);
        Collider* part = actor != nullptr ? actor->PartAt(index) : nullptr;
        if (part == nullptr || part->IsDestroyed() || (mask >> part->Owner().Layer() & 1u) == 0) {
            return nullptr;
        }
        return part;
    }
};

// Bullet reports the child of a compound in the triangle index. A hit without shape info gives -1,
// which suits an object with a single part, since PartAt takes any index there.
int SubShape(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Only the rotation is applied to a local normal: a direction must not pick up the object's
// position.
Vec3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject* object) {
    return FromBullet(inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal);
}

// Keeps the nearest accepted hit of a ray. The hit's point is left for Raycast to fill in from the
// distance.
class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
    ClosestRay(QueryFilter filter, float length) : filter_(filter), length_(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    // Bullet skips hits beyond m_closestHitFraction, so lowering it on each accepted hit leaves
    // the nearest one at the end.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* part = filter_.Part(result.m_collisionObject, SubShape(result.m_localShapeInfo));
        if (part == nullptr) {
            // The fraction stays as it was, so a refused part does not hide what lies behind it.
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        // The base class's hasHit looks at this pointer; without it Raycast would report a miss.
        m_collisionObject = result.m_collisionObject;
        hit.collider = part;
        hit.normal = WorldNormal(result.m_hitNormalLocal, normalInWorldSpace, result.m_collisionObject);
        // Fractions run from 0 to 1 along the ray: 0.25 of a ray 20 long is a distance of 5.
        hit.distance = result.m_hitFraction * length_;
        return result.m_hitFraction;
    }

    RaycastHit hit;

private:
    QueryFilter filter_;
    float length_;
};

// Every collider a swept sphere touches, each at its nearest hit; or only the nearest collider.
class SphereSweep final : public btCollisionWorld::ConvexResultCallback {
public:
    // Both vectors are held by reference and must outlive the sweep. The caller empties the output
    // first, since hits already in it would be merged with the new ones.
    SphereSweep(QueryFilter filter, float length, bool all, const std::vector<Collider*>& passOver,
                std::vector<RaycastHit>& into)
        : hits(into), filter_(filter), length_(length), all_(all), passOver_(passOver) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* part = filter_.Part(result.m_hitCollisionObject, SubShape(result.m_localShapeInfo));
        // The passed-over colliders are those the sphere already touches at its start. Leaving the
        // fraction alone lets the sweep go on to what lies beyond them.
        if (part == nullptr || std::find(passOver_.begin(), passOver_.end(), part) != passOver_.end()) {
            return m_closestHitFraction;
        }
        // Bullet gives the hit point of a convex sweep in world space despite the member's name,
        // so it is taken as it is; the normal may still need turning.
        const RaycastHit found{
            part, FromBullet(result.m_hitPointLocal),
            WorldNormal(result.m_hitNormalLocal, normalInWorldSpace, result.m_hitCollisionObject),
            result.m_hitFraction * length_};
        // For the nearest hit alone, the lowered fraction makes Bullet drop anything farther, and
        // each nearer hit replaces the one before.
        if (!all_) {
            m_closestHitFraction = result.m_hitFraction;
            hits.assign(1, found);
            return result.m_hitFraction;
        }
        // One collider can be hit several times, as a mesh is by its triangles. Hits at 4 and then
        // 3 leave a single entry at 3.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [part](const RaycastHit& hit) { return hit.collider == part; });
        if (same == hits.end()) {
            hits.push_back(found);
        } else if (found.distance < same->distance) {
            *same = found;
        }
        // The fraction is not lowered here, because that would cut off colliders farther along
        // that are wanted too.
        return m_closestHitFraction;
    }

    std::vector<RaycastHit>& hits;

private:
    QueryFilter filter_;
    float length_;
    bool all_;
    const std::vector<Collider*>& passOver_;
};

// Gathers each collider that has contact with a probe object once, however many contact points
// Bullet reports for it.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(QueryFilter filter, const btCollisionObject& probe, std::vector<Collider*>& into)
        : found(into), filter_(filter), probe_(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Accepts(proxy); }

    btScalar addSingleResult(btManifoldPoint& /*point*/, const btCollisionObjectWrapper* wrapper0,
                             int /*part0*/, int index0, const btCollisionObjectWrapper* wrapper1,
                             int /*part1*/, int index1) override {
        // Bullet may hand over the two objects in either order, so the probe is recognised by
        // address and the object and index are taken from the other side.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe_;
        Collider* part =
            filter_.Part(probeFirst ? wrapper1->getCollisionObject() : wrapper0->getCollisionObject(),
                         probeFirst ? index1 : index0);
        if (part != nullptr && std::find(found.begin(), found.end(), part) == found.end()) {
            found.push_back(part);
        }
        return 0.0f;
    }

    std::vector<Collider*>& found;

private:
    QueryFilter filter_;
    const btCollisionObject& probe_;
};

// Calls `step` on every active component of the object, skipping any that goes away meanwhile. A
// template rather than a std::function: a member pointer and its argument outgrow std::function's
// own buffer, and callbacks are delivered every step.
template <class Step>
void Notify(SceneObject& object, const Step& step) {
    // A callback may destroy the object. The reference then turns false and ends the loop before
    // the object is touched again.
    const Ref<SceneObject> alive(object);
    // Taken once, so components that a callback adds do not hear of the event being delivered.
    const std::size_t count = object.ComponentCount();
    for (std::size_t i = 0; i < count && alive; ++i) {
        Component& component = object.ComponentAt(i);
        // Asked just before each call, because an earlier callback may have switched this
        // component off.
        if (component.IsActiveAndEnabled()) {
            step(component);
        }
    }
}

// A collider's callbacks reach its own object and, when it is another, its body's object.
template <class Step>
void NotifyCollider(Collider& collider, const Step& step) {
    // Both objects are worked out before any callback runs, so a callback that detaches the
    // collider does not change who is told.
    SceneObject& own = collider.Owner();
    RigidBody* body = collider.AttachedRigidBody();
    SceneObject* bodyObject = body != nullptr ? &body->Owner() : nullptr;
    Notify(own, step);
    // With the collider on the body's own object, a second round would tell the same components
    // twice.
    if (bodyObject != nullptr && bodyObject != &own) {
        Notify(*bodyObject, step);
    }
}

}  // namespace

// Owns the Bullet world and the actors in it. Components hold plain pointers to actors, so
// whatever frees an actor here must first have cleared them.
struct PhysicsWorld::Impl {
    explicit Impl(const LayerTable& layers) : filter(layers) {
        // Replaces Bullet's own group and mask test for pairs, which is why Insert can pass values
        // that let everything through.
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Only bodies that move need their bounds refreshed each step; the rest are refreshed when moved.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBullet(kDefaultGravity));
    }

    // The world does not own its objects, and members are destroyed in reverse order, actors
    // before world. Without this, Bullet's destructor would walk objects that are already freed.
    ~Impl() {
        for (const std::unique_ptr<PhysicsActor>& actor : actors) {
            TakeOut(*actor);
        }
    }

    // Does nothing for an actor already in the world, so callers need not check. The actor's shape
    // and settings must be in place before it enters.
    void Insert(PhysicsActor& actor) {
        if (actor.inWorld) {
            return;
        }
        // Bodies need the rigid body call to be simulated; an object added the other way is only
        // tested for collisions.
        if (btRigidBody* rigid = actor.Rigid()) {
            world.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        } else {
            world.addCollisionObject(actor.object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        }
        actor.inWorld = true;
    }

    // Leaving also drops the object's proxy and the pairs found for it, so a later Insert has them
    // worked out afresh.
    void TakeOut(PhysicsActor& actor) {
        if (!actor.inWorld) {
            return;
        }
        if (btRigidBody* rigid = actor.Rigid()) {
            world.removeRigidBody(rigid);
        } else {
            world.removeCollisionObject(actor.object.get());
        }
        actor.inWorld = false;
    }

    // The actor leaves Bullet at once. One whose body or collider lives on is kept for it, Bullet
    // object and shapes and all, so that switching a pooled object back on builds and allocates
    // nothing; the others are freed by the next sweep, as loops over the actors may be running.
    void Destroy(PhysicsActor& actor) {
        TakeOut(actor);
        // Parts that are still attached must forget the actor now, since the next sweep may free
        // it. Null entries are parts that Detach has already taken out.
        for (Collider* part : actor.parts) {
            if (part != nullptr) {
                part->actor_ = nullptr;
            }
        }
        actor.parts.clear();
        actor.removed = true;
        // The keeper is the component the actor was made for, so its type follows from the kind: a
        // body for a body actor, a collider for the other two. That is what makes the cast below
        // hold.
        if (Component* keeper = actor.keeper.Get()) {
            actor.spare = true;
            if (actor.kind == PhysicsActor::Kind::Body) {
                actor.body->spare_ = &actor;
            } else {
                static_cast<Collider*>(keeper)->spare_ = &actor;
            }
        }
    }

    // The actor a component's last life left behind, revived; null when it left none of that kind.
    static PhysicsActor* Revive(PhysicsActor*& spare, PhysicsActor::Kind kind) {
        // The component's pointer is cleared whichever way this goes, so it cannot be left
        // pointing at an actor the sweep frees.
        PhysicsActor* actor = std::exchange(spare, nullptr);
        if (actor == nullptr) {
            return nullptr;
        }
        // A collider may come back different: one switched off as a trigger and back on as a solid
        // one finds a Trigger spare where a Static actor is needed.
        if (actor->kind != kind) {
            actor->spare = false;  // freed by the next sweep
            return nullptr;
        }
        actor->Revive();
        return actor;
    }

    // Shifts the vector's entries, so it must not be called from inside a loop over the actors.
    // Actors that stay keep their addresses.
    void SweepRemoved() {
        // A spare goes once its keeper is destroyed: nothing can switch that one on again.
        std::erase_if(actors, [](const std::unique_ptr<PhysicsActor>& actor) {
            return actor->removed && !(actor->spare && actor->keeper);
        });
    }

    // Takes the actor out of the world first because a shape may not change while Bullet holds the
    // object, and puts it back at the end.
    void Rebuild(PhysicsActor& actor) {
        TakeOut(actor);
        actor.Rebuild();
        // A static or trigger actor is nothing without its collider. A body without parts stays,
        // as it still falls and moves its object.
        if (actor.kind != PhysicsActor::Kind::Body && actor.parts.empty()) {
            Destroy(actor);
            return;
        }
        // Settings go in before the body enters, because they include whether it is kinematic and
        // Bullet sorts bodies by that on entry.
        if (actor.kind == PhysicsActor::Kind::Body) {
            actor.ApplyBodySettings(world.getGravity(), dragStep);
        }
        Insert(actor);
    }

    // The nearest registered body at or above the collider's object.
    static RigidBody* BodyAbove(const Collider& collider, const PhysicsWorld& owner) {
        // Starts at the collider's own object and climbs. For a wheel under a car that has the
        // body, the wheel's object yields nothing and its parent gives the car's body.
        for (const SceneObject* object = &collider.Owner(); object != nullptr; object = object->Parent()) {
            for (std::size_t i = 0; i < object->ComponentCount(); ++i) {
                auto* body = dynamic_cast<RigidBody*>(&object->ComponentAt(i));
                // A body that is not registered has no world and is passed over, so its colliders
                // go to the next body up, or become static.
                if (body != nullptr && body->world_ == &owner) {
                    return body;
                }
            }
        }
        return nullptr;
    }

    // Leaves attachedBody_ alone; Attach or the caller sets it. A collider without an actor, new
    // or refused, is left as it is.
    void Detach(Collider& collider) {
        PhysicsActor* actor = collider.actor_;
        if (actor == nullptr) {
            return;
        }
        collider.actor_ = nullptr;
        if (actor->kind == PhysicsActor::Kind::Body) {
            // The slot is emptied, not erased, because the other parts find theirs by index.
            // Taking the second of three leaves first, null, third, and the third's index 2 still
            // holds until the rebuild.
            actor->parts[static_cast<std::size_t>(collider.part_)] = nullptr;
            actor->needsRebuild = true;
        } else {
            // A static or trigger actor serves this one collider, so it goes too, possibly to be
            // kept as the collider's spare.
            Destroy(*actor);
        }
    }

    // Expects a collider that has no actor, so Detach comes first. Depending on the case, it gets
    // an actor of its own or joins the body's.
    void Attach(Collider& collider, RigidBody* body) {
        // Both fields are set before the mesh check below, so a refused mesh is not tried and
        // logged again at each settling, only after its body or shape changes.
        collider.attachedBody_ = body;
        collider.needsRebuild_ = false;
        if (body != nullptr && collider.Shape().kind == detail::ShapeSpec::Kind::Mesh) {
            Log::Error("A mesh collider cannot move with a rigid body; " + collider.Name() +
                           " is left out of physics",
                       &collider.Owner());
            return;
        }
        // A trigger gets its own actor even under a body, as it must report touches without
        // becoming a solid part of that body.
        if (body == nullptr || collider.IsTrigger()) {
            PhysicsActor* actor = Revive(collider.spare_, collider.IsTrigger() ? PhysicsActor::Kind::Trigger
                                                                               : PhysicsActor::Kind::Static);
            if (actor != nullptr) {
                // The collider may have come back under another body than in its last life, and
                // Destroy emptied the parts, so both are set anew.
                actor->body = body;
                actor->parts.assign(1, &collider);
            } else {
                actors.push_back(std::make_unique<PhysicsActor>(collider, body));
                actor = actors.back().get();
            }
            collider.actor_ = actor;
            collider.part_ = 0;
            Rebuild(*actor);
            return;
        }
        // BodyAbove returns only registered bodies, and Register gives each of those an actor, so
        // the pointer is set.
        PhysicsActor& bodyActor = *body->actor_;
        collider.actor_ = &bodyActor;
        // The index is the size before the push: a third part gets 2.
        collider.part_ = static_cast<int>(bodyActor.parts.size());
        bodyActor.parts.push_back(&collider);
        // The rebuild waits for the second pass of SettleStructure, so a body that gains five
        // colliders at once is rebuilt once.
        bodyActor.needsRebuild = true;
    }

    // Puts every collider into the Bullet object it belongs to now and rebuilds what changed.
    void SettleStructure(const PhysicsWorld& owner) {
        // A collider moved under a body, or out from under one, changes the body it belongs to.
        const std::uint64_t hierarchyChanges = Engine::Get().HierarchyChanges();
        if (hierarchyChanges != seenHierarchyChanges) {
            seenHierarchyChanges = hierarchyChanges;
            structureDirty = true;
        }
        // Queries come through here each time, so the common case with nothing changed must cost
        // no more than two comparisons.
        if (!structureDirty) {
            return;
        }
        structureDirty = false;
        // The first pass settles which collider belongs where, and the second rebuilds bodies. A
        // body rebuilt earlier could still gain or lose parts.
        for (Collider* collider : colliders) {
            RigidBody* body = BodyAbove(*collider, owner);
            // The flag covers new or reshaped colliders and those whose body left; the comparison
            // covers objects moved to another place in the hierarchy.
            if (collider->needsRebuild_ || body != collider->attachedBody_) {
                Detach(*collider);
                Attach(*collider, body);
            }
        }
        // Rebuild may retire an actor, which marks it but leaves the vector unchanged, so the
        // index stays good. The sweep follows once the loop is over.
        for (std::size_t i = 0; i < actors.size(); ++i) {
            if (actors[i]->needsRebuild && !actors[i]->removed) {
                Rebuild(*actors[i]);
            }
        }
        SweepRemoved();
    }

    // Takes over what code changed since the last step: moved objects, layers, moved child parts.
    void TakeOverMoves() {
        SweepRemoved();
        for (std::size_t i = 0; i < actors.size(); ++i) {
            PhysicsActor& actor = *actors[i];
            if (actor.removed) {
                continue;
            }
            const int layer = actor.layer;
            actor.RefreshLayers();
            Pose now = Pose::Of(*actor.owner);
            // The target stands in for the object's own place, so Bullet reaches it during the
            // step; WritePoses moves the object there afterwards. Scale still comes from the
            // object.
            if (actor.kinematicTarget) {
                now.position = actor.kinematicTarget->position;
                now.rotation = actor.kinematicTarget->rotation;
            }
            // Scale is built into the shapes, so a new one needs new shapes, and the rebuild also
            // places the object.
            if (now.scale != actor.pose.scale) {
                Rebuild(actor);
                continue;
            }
            if (actor.layer != layer) {
                // The pairs it meets depend on its layer: enter the world anew to have them found again.
                TakeOut(actor);
                Insert(actor);
            }
            // Child objects may move while the body stands still, so this comes before the check
            // that skips unmoved actors.
            if (actor.compound && actor.kind == PhysicsActor::Kind::Body) {
                FollowMovedParts(actor, now);
            }
            // WritePoses records the pose it gave the object, so motion from the simulation
            // compares equal here and is not fed back into Bullet.
            if (now == actor.pose) {
                continue;
            }
            actor.pose = now;
            btCollisionObject& object = *actor.object;
            if (actor.kind != PhysicsActor::Kind::Body) {
                // The default pose sits at the origin, unrotated, so the part's transform relative
                // to it is its transform in the world.
                object.setWorldTransform(actor.PartTransform(*actor.parts.front(), {}));
                // Bullet refreshes bounds by itself only for active objects here; without this,
                // queries and pairs would still use the old place.
                world.updateSingleAabb(&object);
            } else if (actor.IsDynamic()) {
                // A dynamic body moved by code jumps to its new place, and nothing here changes
                // its velocity. The interpolation transform is set too, so that no trace of the
                // old place remains, and the body is woken because a sleeping one would stay
                // hanging there.
                object.setWorldTransform(now.Transform());
                object.setInterpolationWorldTransform(now.Transform());
                object.activate(true);
                world.updateSingleAabb(&object);
            } else {
                // Bullet works out a kinematic body's velocity from where it was to where it is now.
                object.setWorldTransform(now.Transform());
            }
        }
    }

    // Parts on the body's own object are left out, as they move with it. The bounds need
    // refreshing only when a child has shifted.
    void FollowMovedParts(PhysicsActor& actor, const Pose& bodyPose) {
        if (actor.FollowParts(bodyPose, false)) {
            world.updateSingleAabb(actor.object.get());
        }
    }

    // Dynamic bodies hand their poses to their objects; kinematic ones reach their targets.
    void WritePoses() {
        for (const std::unique_ptr<PhysicsActor>& actor : actors) {
            if (actor->kind != PhysicsActor::Kind::Body || actor->removed) {
                continue;
            }
            // Clearing the target once it is reached hands control back to the object: from the
            // next step its own position counts again.
            if (actor->kinematicTarget) {
                actor->owner->SetPositionAndRotation(actor->kinematicTarget->position,
                                                     actor->kinematicTarget->rotation);
                actor->kinematicTarget.reset();
            } else if (!actor->IsDynamic() || !actor->object->isActive()) {
                // Kinematic bodies without a target follow their objects, and sleeping ones have
                // not moved, so neither has anything to write.
                continue;
            } else {
                const btTransform& transform = actor->object->getWorldTransform();
                actor->owner->SetPositionAndRotation(FromBullet(transform.getOrigin()),
                                                     FromBullet(transform.getRotation()));
            }
            // What the object reports back, so that only a move by code differs from it.
            actor->pose = Pose::Of(*actor->owner);
        }
    }

    // Damping depends on the length of the step, so a new length means working it out again for
    // each body in use. An equal step costs one comparison.
    void RefreshDrag(float stepSeconds) {
        if (stepSeconds == dragStep) {
            return;
        }
        dragStep = stepSeconds;
        for (const std::unique_ptr<PhysicsActor>& actor : actors) {
            if (actor->kind == PhysicsActor::Kind::Body && !actor->removed) {
                actor->ApplyBodySettings(world.getGravity(), dragStep);
            }
        }
    }

    // The colliders a sphere swept `length` along `unit` touches, passing over `passOver`: the nearest,
    // or with `all` each one at its nearest hit.
    // The hits go to `hits`, which is emptied first.
    void Sweep(const Vec3& origin, float radius, const Vec3& unit, float length, QueryFilter query, bool all,
               const std::vector<Collider*>& passOver, std::vector<RaycastHit>& hits) {
        // The direction must have length 1, because hit distances are the fraction times the
        // length. Both ends use the identity rotation, since turning a sphere changes nothing.
        hits.clear();
        btSphereShape sphere(std::max(radius, kSmallestCastRadius));
        SphereSweep sweep(query, length, all, passOver, hits);
        world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), ToBullet(origin)),
                              btTransform(btQuaternion::getIdentity(), ToBullet(origin + unit * length)),
                              sweep);
    }

    // The colliders touching or inside the sphere go to `found`, which is emptied first.
    void Overlap(const Vec3& center, float radius, QueryFilter query, std::vector<Collider*>& found) {
        found.clear();
        btSphereShape sphere(std::max(radius, kSmallestCastRadius));
        // The probe is never added to the world; it only lends its shape and place to this one
        // test, so it can live on the stack.
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
        OverlapCollector collector(query, probe, found);
        world.contactTest(&probe, collector);
    }

    // Kept between single sphere casts, which the cars ask every step, so that they cost no heap.
    std::vector<Collider*> castStart;
    std::vector<RaycastHit> castHits;

    void DeliverCallbacks() {
        // Each phase's callback, in the order of ContactTracker::Phase: enter, stay, exit.
        static constexpr void (Component::*kTriggerSteps[])(Collider&) = {
            &Component::TriggerEnterStep, &Component::TriggerStayStep, &Component::TriggerExitStep};
        static constexpr void (Component::*kContactSteps[])(const Collision&) = {
            &Component::ContactStep, &Component::ContactStayStep, &Component::ContactExitStep};
        // The phase is the index into the two tables: a stay event has 1 and picks the second
        // entry.
        for (const detail::ContactTracker::Event& event : contacts.Events()) {
            const auto phase = static_cast<std::size_t>(event.phase);
            // Each event is told from both sides, with self and other swapped on the second turn.
            for (const bool forA : {true, false}) {
                Collider* self = forA ? event.a.Get() : event.b.Get();
                Collider* other = forA ? event.b.Get() : event.a.Get();
                // The references are read again on each turn, because a callback on the first side
                // may destroy either collider. With one gone the other turn has no pair either,
                // hence a break.
                if (self == nullptr || other == nullptr) {
                    break;
                }
                if (event.trigger) {
                    const auto step = kTriggerSteps[phase];
                    NotifyCollider(*self, [step, other](Component& component) { (component.*step)(*other); });
                    continue;
                }
                // Built for each side, so that the contact points and the collider named as the
                // other fit the one being told.
                const Collision collision{other, other->AttachedRigidBody(), self,
                                          contacts.Points(event, forA)};
                const auto step = kContactSteps[phase];
                NotifyCollider(*self,
                               [step, &collision](Component& component) { (component.*step)(collision); });
            }
        }
    }

    // The order of these members matters: the dispatcher takes the configuration, and the world
    // takes all four, so each must exist before it and outlast it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    LayerFilter filter;

    std::vector<Collider*> colliders;  // registered, in registration order
    // Held by pointer, so that the addresses kept in components stay good when the vector grows.
    std::vector<std::unique_ptr<PhysicsActor>> actors;
    // Starts at 1, as 0 marks a collider that is not registered.
    std::uint64_t nextRegistration = 1;
    bool structureDirty = false;
    std::uint64_t seenHierarchyChanges = 0;  // the engine's count when the structure was last settled
    float dragStep = 0.0f;                   // the step the bodies' drag was turned into damping for
    detail::ContactTracker contacts;
};

// Needs a hit that names a collider, as those returned by the queries do.
SceneObject& RaycastHit::Object() const {
    return collider->Owner();
}

// Null when the collider belongs to no body.
RigidBody* RaycastHit::Body() const {
    return collider->AttachedRigidBody();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(Engine::Get().Layers())) {
    // Bodies registered before the first step get their damping from this, and a first step of the
    // same length then has nothing to redo.
    impl_->dragStep = Time::FixedDeltaTime();
}

// Components may outlive the world, so their pointers into it are cleared before the actors are
// freed.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : impl_->colliders) {
        collider->world_ = nullptr;
        collider->actor_ = nullptr;
        collider->attachedBody_ = nullptr;
    }
    for (const std::unique_ptr<PhysicsActor>& actor : impl_->actors) {
        // A retired body actor is left out, because its body may be gone by now.
        if (actor->kind == PhysicsActor::Kind::Body && !actor->removed) {
            actor->body->world_ = nullptr;
            actor->body->actor_ = nullptr;
        }
        // The keeper is checked before the spare pointer behind it is cleared, since a spare's
        // component may have been destroyed in the meantime.
        if (actor->spare && actor->keeper) {
            (actor->kind == PhysicsActor::Kind::Body ? actor->body->spare_
                                                     : static_cast<Collider&>(*actor->keeper).spare_) =
                nullptr;
        }
    }
}

PhysicsWorld& PhysicsWorld::Get() {
    return Engine::Get().OwnedSystem<PhysicsWorld>();
}

Vec3 PhysicsWorld::Gravity() const {
    return FromBullet(impl_->world.getGravity());
}

// Later rebuilds read gravity from the world, while present bodies carry their own copy and are
// updated one by one. Bodies that do not use gravity keep what they have.
void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->world.setGravity(ToBullet(gravity));
    for (const std::unique_ptr<PhysicsActor>& actor : impl_->actors) {
        if (actor->kind == PhysicsActor::Kind::Body && !actor->removed && actor->body->UseGravity()) {
            actor->Rigid()->setGravity(ToBullet(gravity));
        }
    }
}

// An explicit choice in the query wins over the world's setting.
bool PhysicsWorld::HitsTriggers(TriggerQuery triggers) const {
    return triggers == TriggerQuery::UseGlobal ? queriesHitTriggers_ : triggers == TriggerQuery::Collide;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, TriggerQuery triggers) {
    const Vec3 unit = Normalize(direction);
    const float length = std::min(maxDistance, kLongestQuery);
    // Written as a negation so that a distance that is not a number is refused as well. An
    // infinite one has already been cut to kLongestQuery.
    if (unit == Vec3{0.0f} || !(length > 0.0f)) {
        return std::nullopt;
    }
    // Brings in colliders registered or changed since the last step. It does not take over moves,
    // so an object moved by code is found at its old place until SyncTransforms runs.
    impl_->SettleStructure(*this);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * length);
    ClosestRay ray(QueryFilter{mask, HitsTriggers(triggers)}, length);
    impl_->world.rayTest(from, to, ray);
    if (!ray.hasHit()) {
        return std::nullopt;
    }
    // From (0, 1, 0) along (0, 0, 1), a distance of 5 gives the point (0, 1, 5).
    ray.hit.point = origin + unit * ray.hit.distance;
    return ray.hit;
}

// Colliders the sphere already touches at its start are passed over, so the result is the first
// new one on its way. SphereCastAll reports them instead.
std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, LayerMask mask, TriggerQuery triggers) {
    const Vec3 unit = Normalize(direction);
    const float length = std::min(maxDistance, kLongestQuery);
    if (unit == Vec3{0.0f} || !(length > 0.0f)) {
        return std::nullopt;
    }
    impl_->SettleStructure(*this);
    const QueryFilter query{mask, HitsTriggers(triggers)};
    // The overlap must come before the sweep, which reads castStart as its list of colliders to
    // skip.
    impl_->Overlap(origin, radius, query, impl_->castStart);
    impl_->Sweep(origin, radius, unit, length, query, false, impl_->castStart, impl_->castHits);
    if (impl_->castHits.empty()) {
        return std::nullopt;
    }
    return impl_->castHits.front();
}

// Returns the colliders touched at the start first, then the swept ones from near to far, each
// collider once.
std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                                    float maxDistance, LayerMask mask,
                                                    TriggerQuery triggers) {
    std::vector<RaycastHit> hits;
    const Vec3 unit = Normalize(direction);
    const std::vector<Collider*> atStart = OverlapSphere(origin, radius, mask, triggers);
    for (Collider* collider : atStart) {
        // There is no surface point for a collider the sphere starts in, so the hit takes the
        // origin, distance 0 and a normal facing back along the cast.
        hits.push_back(RaycastHit{collider, origin, -unit, 0.0f});
    }
    const float length = std::min(maxDistance, kLongestQuery);
    // Without a direction or length there is no sweep, but the colliders at the start still count.
    if (unit == Vec3{0.0f} || !(length > 0.0f)) {
        return hits;
    }
    std::vector<RaycastHit> swept;
    impl_->Sweep(origin, radius, unit, length, QueryFilter{mask, HitsTriggers(triggers)}, true, atStart,
                 swept);
    // Bullet reports hits in no useful order. Only the swept ones need sorting, as those at the
    // start stand at 0 and go in front.
    std::stable_sort(swept.begin(), swept.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    hits.insert(hits.end(), swept.begin(), swept.end());
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   TriggerQuery triggers) {
    impl_->SettleStructure(*this);
    std::vector<Collider*> found;
    impl_->Overlap(center, radius, QueryFilter{mask, HitsTriggers(triggers)}, found);
    return found;
}

// Structure comes first, so that moves are applied to the actors the colliders belong to now.
void PhysicsWorld::SyncTransforms() {
    impl_->SettleStructure(*this);
    impl_->TakeOverMoves();
}

// The order matters: damping and moves must be in Bullet before the step, and poses back in the
// scene before the callbacks, so that handlers see where the objects ended up.
void PhysicsWorld::SimulatePhysics(float stepSeconds) {
    DropDestroyed();
    impl_->RefreshDrag(stepSeconds);
    SyncTransforms();
    // With no substeps allowed, Bullet advances by exactly the given time in a single step and
    // keeps no remainder for the next call.
    impl_->world.stepSimulation(stepSeconds, 0, stepSeconds);
    impl_->WritePoses();
    impl_->contacts.Collect(impl_->dispatcher);
    impl_->DeliverCallbacks();
}

void PhysicsWorld::DropDestroyed() {
    // Destroyed components leave the world with their disable step at the end of the frame; until
    // then they must not take part.
    std::vector<Collider*> colliders;
    // Collected first, because Unregister erases from the list being walked.
    std::copy_if(impl_->colliders.begin(), impl_->colliders.end(), std::back_inserter(colliders),
                 [](const Collider* collider) { return collider->IsDestroyed(); });
    for (Collider* collider : colliders) {
        Unregister(*collider);
    }
    std::vector<RigidBody*> bodies;
    for (const std::unique_ptr<PhysicsActor>& actor : impl_->actors) {
        if (actor->kind == PhysicsActor::Kind::Body && !actor->removed && actor->body->IsDestroyed()) {
            bodies.push_back(actor->body);
        }
    }
    for (RigidBody* body : bodies) {
        Unregister(*body);
    }
}

// Creates nothing in Bullet yet: the collider joins an actor at the next settling, when the bodies
// above it are known.
void PhysicsWorld::Register(Collider& collider) {
    collider.world_ = this;
    collider.registration_ = impl_->nextRegistration++;
    collider.needsRebuild_ = true;
    impl_->colliders.push_back(&collider);
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(Collider& collider) {
    // Comes first because it finds the actor through the collider. Until this is done, a body's
    // actor could still hand the collider out as one of its parts.
    impl_->Detach(collider);
    std::erase(impl_->colliders, &collider);
    collider.world_ = nullptr;
    collider.attachedBody_ = nullptr;
    collider.registration_ = 0;
    impl_->structureDirty = true;
}

// The old shape stays in use until the next query or sync settles the structure.
void PhysicsWorld::ShapeChanged(Collider& collider) {
    collider.needsRebuild_ = true;
    impl_->structureDirty = true;
}

void PhysicsWorld::Register(RigidBody& body) {
    body.world_ = this;
    // Unlike a collider, a body gets its actor at once, since Attach and SettingsChanged use it
    // without a check.
    body.actor_ = Impl::Revive(body.spare_, PhysicsActor::Kind::Body);
    if (body.actor_ == nullptr) {
        impl_->actors.push_back(std::make_unique<PhysicsActor>(body));
        body.actor_ = impl_->actors.back().get();
    }
    impl_->Rebuild(*body.actor_);
    // Colliders already standing under the new body are static or belong to a higher one until the
    // next settling moves them over.
    impl_->structureDirty = true;
}

void PhysicsWorld::Unregister(RigidBody& body) {
    // Covers solid parts and triggers alike, so that no collider keeps a pointer to the body. The
    // flag sends each through Attach again, where it finds a higher body or becomes static.
    for (Collider* collider : impl_->colliders) {
        if (collider->attachedBody_ == &body) {
            impl_->Detach(*collider);
            collider->attachedBody_ = nullptr;
            collider->needsRebuild_ = true;
        }
    }
    impl_->Destroy(*body.actor_);
    body.actor_ = nullptr;
    body.world_ = nullptr;
    impl_->structureDirty = true;
}

// Needs a registered body, as it uses the actor without a check.
void PhysicsWorld::SettingsChanged(RigidBody& body) {
    PhysicsActor& actor = *body.actor_;
    // Bullet's flag still shows the kind from the last settings applied, so comparing it with the
    // component tells whether the kind has changed.
    const bool wasKinematic = actor.Rigid()->isKinematicObject();
    if (wasKinematic != body.IsKinematic()) {
        // Bullet files bodies by kind when they enter the world.
        impl_->TakeOut(actor);
        actor.ApplyBodySettings(impl_->world.getGravity(), impl_->dragStep);
        impl_->Insert(actor);
    } else {
        actor.ApplyBodySettings(impl_->world.getGravity(), impl_->dragStep);
    }
}

}  // namespace engine
