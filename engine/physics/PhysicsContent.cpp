#include "engine/physics/PhysicsContent.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void RegisterPhysicsContent(TypeRegistry& registry) {
    registry.RegisterComponent<RigidBody>()
        .Field("mass", &RigidBody::mass_, NonZero)
        .Field("drag", &RigidBody::drag_)
        .Field("angularDrag", &RigidBody::angularDrag_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("isKinematic", &RigidBody::isKinematic_);
    registry.RegisterComponent<Collider>()
        .Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
    registry.RegisterComponent<SphereCollider>().Base<Collider>().Field("radius", &SphereCollider::radius_);
    registry.RegisterComponent<BoxCollider>().Base<Collider>().Field("size", &BoxCollider::size_);
    registry.RegisterComponent<CapsuleCollider>()
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
}

}  // namespace engine
