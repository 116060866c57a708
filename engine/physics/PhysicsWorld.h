#pragma once
// The physics world of the running engine: rigid bodies and colliders on Bullet, stepped at the
// fixed step, with ray, sphere and overlap queries.
//
// One physics step, inside the engine's step (after every PhysicsStep):
//   1. Colliders and bodies added, removed, changed or moved to another body since the last step are
//      rebuilt; objects moved by code are taken over; kinematic bodies take their objects' poses.
//   2. Bullet advances one fixed step.
//   3. Dynamic bodies write their poses to their objects.
//   4. Touching pairs are collected once per pair, compared with the last step's, and the enter,
//      stay and exit callbacks are delivered in one pass, ordered by when the colliders registered.
//      A callback may destroy or switch off anything; later callbacks of the pass skip what is gone.
// Layers decide which pairs meet (the engine's LayerTable) and which colliders a query sees.
//
// Queries see the world as of the last step, plus colliders added since. An object moved by code
// is seen where it is once SyncTransforms ran (the next step does it anyway).

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class RigidBody;

// Whether a query sees trigger colliders.
enum class TriggerQuery {
    UseGlobal,  // as PhysicsWorld::QueriesHitTriggers says
    Ignore,
    Collide,
};

struct RaycastHit {
    Collider* collider = nullptr;  // valid until the collider is switched off or destroyed
    Vec3 point{0.0f};              // world position of the hit
    Vec3 normal{0.0f};             // surface normal there, facing the query
    float distance = 0.0f;         // from the query's origin along its direction

    RigidBody* Body() const;
    SceneObject& Object() const;
};

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The running engine's world, made when first asked for.
    static PhysicsWorld& Get();

    Vec3 Gravity() const;
    void SetGravity(const Vec3& gravity);
    // Whether queries asked with TriggerQuery::UseGlobal see triggers; on by default.
    bool QueriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    // The first collider on `mask` along the ray. A collider the ray starts inside is not hit.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask mask = kAllLayers,
                                      TriggerQuery triggers = TriggerQuery::UseGlobal);
    // The first collider that a sphere swept along the ray touches. Colliders the sphere overlaps
    // where it starts are not hit.
    std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance, LayerMask mask = kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Every collider the swept sphere touches, nearest first, once each. Colliders it overlaps where
    // it starts come first, at distance 0, with the origin as point and the normal against the
    // sweep.
    std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance, LayerMask mask = kAllLayers,
                                          TriggerQuery triggers = TriggerQuery::UseGlobal);
    // Every collider touching or inside the sphere, once each, in the order physics finds them.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                         TriggerQuery triggers = TriggerQuery::UseGlobal);

    // Takes over objects moved by code now instead of at the next step, so queries see them.
    void SyncTransforms();

    void SimulatePhysics(float stepSeconds) override;

private:
    friend class Collider;
    friend class RigidBody;
    struct Impl;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    // A body's mass, drag, gravity or kinematic switch changed.
    void SettingsChanged(RigidBody& body);
    void ShapeChanged(Collider& collider);
    bool HitsTriggers(TriggerQuery triggers) const;
    void DropDestroyed();

    std::unique_ptr<Impl> impl_;
    bool queriesHitTriggers_ = true;
};

}  // namespace engine
