#pragma once
// An axis-aligned box: a centre and the half size along each axis.

#include "engine/math/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size along each axis, 0 or more

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& point) const {
        const Vec3 offset = glm::abs(point - center);
        return offset.x <= extents.x && offset.y <= extents.y && offset.z <= extents.z;
    }
    bool operator==(const Bounds& other) const = default;
};

// The axis-aligned box around `local` carried through `transform` (a box turned 45 degrees grows).
inline Bounds TransformBounds(const Mat4& transform, const Bounds& local) {
    const Vec3 center{transform * Vec4{local.center, 1.0f}};
    Vec3 extents{0.0f};
    for (int column = 0; column < 3; ++column) {
        extents += glm::abs(Vec3{transform[column]}) * local.extents[column];
    }
    return {center, extents};
}

}  // namespace engine
