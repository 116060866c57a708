/*
 * Turns the sizes set on a collider into the sizes physics uses, and measures the collider's
 * bounds in the world from the same numbers. A setter stores its value and then calls
 * ShapeChanged, which passes the news to the physics world only while the collider is registered
 * there. Shape gives the unscaled description, and ScaleShape applies the object's world scale to
 * it. WorldBounds and the physics actor both go through ScaleShape, so the bounds use the same
 * radius and half sizes as the Bullet shapes.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace detail {
namespace {

// Shapes thinner than this confuse Bullet's collision margins.
constexpr float kMinimumSize = 1e-3f;

float Largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

}  // namespace

// A mirrored object has a negative scale, so sizes use its absolute value. A mesh leaves the
// result at zero, because its scale goes straight onto its vertices.
ScaledShape ScaleShape(const ShapeSpec& shape, const Vec3& scale) {
    const Vec3 size = glm::abs(scale);
    ScaledShape scaled;
    switch (shape.kind) {
        case ShapeSpec::Kind::Sphere:
            scaled.radius = std::max(shape.radius * std::max({size.x, size.y, size.z}), kMinimumSize);
            break;
        case ShapeSpec::Kind::Box:
            scaled.halfSize = glm::max(shape.size * size * 0.5f, Vec3{kMinimumSize});
            break;
        case ShapeSpec::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const float across = axis == 0 ? Largest(size.y, size.z)
                                           : (axis == 1 ? Largest(size.x, size.z) : Largest(size.x, size.y));
            scaled.radius = std::max(shape.radius * across, kMinimumSize);
            // The height grows with the capsule's own axis, then both caps come off it. Radius
            // 0.5, height 2 and direction 1 at scale (1, 2, 3) give a radius of 1.5 and (4 - 3) /
            // 2 = 0.5 here. When the caps use up the whole height this is 0 and the capsule is a
            // sphere.
            scaled.halfBetween = std::max(shape.height * size[axis] - 2.0f * scaled.radius, 0.0f) * 0.5f;
            break;
        }
        case ShapeSpec::Kind::Mesh:
            break;
    }
    return scaled;
}

}  // namespace detail

SceneObject& Collision::Object() const {
    return collider->Owner();
}

void Collider::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    friction_ = std::max(friction, 0.0f);
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    ShapeChanged();
}

Bounds Collider::WorldBounds() const {
    const SceneObject& object = Owner();
    const Vec3 scale = object.LossyScale();
    const Quat rotation = object.Rotation();
    // The offset is scaled along the object's own axes before it is turned; the other way round,
    // an uneven scale would stretch it along the world's axes.
    const Vec3 middle = object.Position() + rotation * (center_ * scale);
    const detail::ShapeSpec shape = Shape();
    const detail::ScaledShape scaled = detail::ScaleShape(shape, scale);
    switch (shape.kind) {
        case detail::ShapeSpec::Kind::Sphere:
            return {middle, Vec3{scaled.radius}};
        case detail::ShapeSpec::Kind::Box:
            // The half size already holds the scale, so the matrix carries only place and
            // rotation.
            return TransformBounds(glm::translate(Mat4{1.0f}, middle) * glm::mat4_cast(rotation),
                                   Bounds{Vec3{0.0f}, scaled.halfSize});
        case detail::ShapeSpec::Kind::Capsule: {
            Vec3 along{0.0f};
            along[std::clamp(shape.direction, 0, 2)] = scaled.halfBetween;
            // The cap centres lie opposite each other about the middle, so the absolute value of
            // one covers both. A half distance of 0.5 along y, turned a quarter about z, reaches
            // 0.5 along x.
            const Vec3 reach = glm::abs(rotation * along);
            return {middle, reach + Vec3{scaled.radius}};
        }
        case detail::ShapeSpec::Kind::Mesh:
            break;
    }
    if (shape.mesh == nullptr || shape.mesh->vertices.empty()) {
        return {middle, Vec3{0.0f}};
    }
    // The corners start inside out so that the first vertex sets both; the return above keeps an
    // empty mesh from leaving them infinite.
    Vec3 low{INFINITY};
    Vec3 high{-INFINITY};
    for (const Vec3& vertex : shape.mesh->vertices) {
        const Vec3 world = object.Position() + rotation * (vertex * scale);
        low = glm::min(low, world);
        high = glm::max(high, world);
    }
    return Bounds::FromMinMax(low, high);
}

Vec3 Collider::ClosestPointOnBounds(const Vec3& point) const {
    const Bounds bounds = WorldBounds();
    return glm::clamp(point, bounds.Min(), bounds.Max());
}

void Collider::EnableStep() {
    PhysicsWorld::Get().Register(*this);
}

void Collider::DisableStep() {
    if (world_ != nullptr) {
        world_->Unregister(*this);
    }
}

void Collider::ShapeChanged() {
    if (world_ != nullptr) {
        world_->ShapeChanged(*this);
    }
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

detail::ShapeSpec SphereCollider::Shape() const {
    return {.kind = detail::ShapeSpec::Kind::Sphere, .radius = radius_};
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

detail::ShapeSpec BoxCollider::Shape() const {
    return {.kind = detail::ShapeSpec::Kind::Box, .size = size_};
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

detail::ShapeSpec CapsuleCollider::Shape() const {
    return {.kind = detail::ShapeSpec::Kind::Capsule,
            .radius = radius_,
            .height = height_,
            .direction = direction_};
}

void MeshCollider::SetMesh(std::shared_ptr<const TriangleMeshData> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

detail::ShapeSpec MeshCollider::Shape() const {
    // The pointer is borrowed: it holds only while this collider keeps the mesh. Two descriptions
    // compare equal by this address, not by the triangles behind it.
    return {.kind = detail::ShapeSpec::Kind::Mesh, .mesh = mesh_.get()};
}

void Collider::Describe(TypeBuilder<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
}

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius_, Positive);
}

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    type.Base<Collider>().Field("size", &BoxCollider::size_, Positive);
}

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    // Direction has no range check here, unlike in SetDirection, which is why ScaleShape and
    // WorldBounds clamp it again before using it as an index.
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_, Positive)
        .Field("height", &CapsuleCollider::height_, Positive)
        .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
