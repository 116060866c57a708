#pragma once
// What the benchmarks that step raw Bullet beside the engine share: the conversions, and the layer
// matrix as Bullet's pair filter, so that the raw world meets the pairs the engine's world meets.

#include <btBulletDynamicsCommon.h>

#include "engine/core/LayerTable.h"
#include "engine/math/Math.h"

namespace bench {

inline btVector3 ToBullet(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// Objects are paired when one of them moves and their layers collide; each carries its layer as its
// user index.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const engine::LayerTable& layers) : layers_(layers) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
        return (IsBody(*first) || IsBody(*second)) &&
               layers_.Collide(first->getUserIndex(), second->getUserIndex());
    }

private:
    static bool IsBody(const btCollisionObject& object) {
        return !object.isStaticObject() || object.isKinematicObject();
    }

    engine::LayerTable layers_;
};

}  // namespace bench
