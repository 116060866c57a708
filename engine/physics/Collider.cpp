#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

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
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_, Positive)
        .Field("height", &CapsuleCollider::height_, Positive)
        .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
